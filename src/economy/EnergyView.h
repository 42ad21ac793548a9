// EnergyView: the energy bar: fill and "stock / cap", and below the cap a countdown to the
// next unit (minutes:seconds). Its button opens the energy panel. The most recently enabled
// bar receives the controller's change notifications through actInfo; others refresh when
// they are next enabled.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EnergyView : public engine::ComponentT<EnergyView> {
public:
    static constexpr const char* kTypeName = "EnergyView";

    engine::Image* imgFill = nullptr;
    engine::Text* textProgress = nullptr;
    engine::Text* textTimer = nullptr;
    engine::Button* btn = nullptr;
    // The refresh of the most recently enabled bar.
    static inline std::function<void()> actInfo;

    EnergyView() = default;
    ~EnergyView() override;

    void Reflect(engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;
    double NextUpdateDue() const override;
    void SetInfo();

private:
    engine::Routine Bind();
    static inline const EnergyView* actInfoOwner = nullptr;
    int _maxEnergy = 30;
    engine::RoutineHandle binding;
    int shownSeconds = -1;  // the countdown last written
    engine::Connection click;
};
