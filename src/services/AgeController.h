// AgeController: the age gate of the first start (and of the start after a reset). The player
// turns a wheel of ages, 99 at the top down to 1, which snaps to a row 0.9 s of game time after
// a drag, or taps a row; OK confirms and stores the age once in Vars::AgePlayer. The opening
// sequence waits for Init(); with an age already stored the gate is skipped. Without a touch
// screen the mouse wheel and the arrow keys (Page Up/Down: ten rows) turn the wheel and select
// at once, and Enter confirms. The age decides
// the advertising network's child flags, applied again here when the network already runs.
#pragma once

#include <vector>

#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "services/AgeDigit.h"

class AgeController : public engine::ComponentT<AgeController> {
public:
    static constexpr const char* kTypeName = "AgeController";
    static constexpr int kOldest = 99;
    static constexpr int kStartAge = 50;
    static constexpr double kSnapSeconds = 0.9;
    static constexpr int kPageRows = 10;

    struct RectAndScr {
        engine::GameObject* RectTransform = nullptr;
        AgeDigit* Digit = nullptr;  // the row
    };

    engine::ScrollRect* scroll = nullptr;
    engine::Button* btnOk = nullptr;
    AgeDigit* ageDigit = nullptr;               // template row with a number
    engine::GameObject* ageDigitOff = nullptr;  // template blank row
    engine::GameObject* ageWindow = nullptr;
    engine::VerticalLayoutGroup* vlg = nullptr;

    AgeController() = default;

    ~AgeController() override {
        if (instance == this) instance = nullptr;
    }

    static AgeController* Instance() { return instance; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    double NextUpdateDue() const override;

    // Builds and runs the gate; ends when the player confirmed, or at once with an age stored.
    engine::Routine Init();
    // Bound to the end of a drag on the list: the snap starts again.
    void EndDrag();
    // Whether the last Init has ended (the opening sequence waits for it).
    bool Finished() const { return finished; }
    int CurrentAge() const { return _currentAge; }
    int RowCount() const { return static_cast<int>(_listRects.size()); }
    const std::vector<RectAndScr>& Rows() const { return _listRects; }
    bool SnapPending() const { return static_cast<bool>(cor); }

private:
    void Clic(int num);
    void Ok();
    // The row under the band (the nearest one to the content's offset).
    std::size_t NearestRow() const;
    // Moves the wheel `rows` rows (negative: towards the top, the older ages) from the row under
    // the band, clamped to the list, and selects the row it lands on.
    void Turn(int rows);
    void OnWheel();
    engine::Routine SetCurrecnt();
    float Step() const { return _height + _spacing; }
    void SetOffset(float offset);
    void ClearRows();

    static inline AgeController* instance = nullptr;
    int _currentAge = 0;
    bool confirmed = false;
    bool finished = false;
    float _height = 0;
    float _spacing = 0;
    float _lastValue = 0;
    engine::GameObject* _rectLastItem = nullptr;
    std::vector<RectAndScr> _listRects;
    std::vector<engine::GameObject*> _listRects2;
    engine::RoutineHandle cor;
    engine::Connection valueListener, dragListener, scrollListener, okClick;
};
