// ScreenStack: the flow controller's stack of shown views. A view shown goes on top, a view
// hidden leaves from wherever it is; what is asked for during a frame takes effect between
// frames, so the frame that showed a pop-up never hands it a key meant for the screen under
// it. Only the top view gets the keys: the back key through OnBackButton, the rest through
// OnKeys. The topmost modal view swallows the pointer for everything drawn under it.
// CanvasMain and CanvasMainInstant put one on their object; it holds every view below it.
#pragma once

#include <vector>

#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "ui/ViewBase.h"

class ScreenStack : public engine::ComponentT<ScreenStack>, public ViewHolder {
public:
    static constexpr const char* kTypeName = "ScreenStack";

    ScreenStack() = default;
    ~ScreenStack() override;

    // Holds every view below its own object, also those not yet switched on.
    void TakeViewsBelow();
    void Take(ViewBase& view);
    void Forget(ViewBase& view) override;

    // The shown views as of the start of this frame, the bottom one first.
    const std::vector<ViewBase*>& Shown() const { return shown; }
    ViewBase* Top() const { return shown.empty() ? nullptr : shown.back(); }
    // Brings the stack in line with what was shown and hidden since it last ran (the engine
    // runs it between frames). A view shown goes on top, below any view already there that the
    // scene draws over it, so the top is always the view the player sees in front.
    void Apply();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // Keys are input: the stack never needs a frame of its own.
    double NextUpdateDue() const override { return kNever; }

private:
    void Release();
    void SetBarrier();

    std::vector<ViewBase*> views;  // every view held, in the scene's order
    std::vector<ViewBase*> shown;
    engine::Connection frameStart;
};
