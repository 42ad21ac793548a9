// ButtonSubMenu: a button that opens a panel with a fade and a close button that fades it
// out again. The panel takes no input until its fade-in has ended.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

class ButtonSubMenu : public engine::ComponentT<ButtonSubMenu> {
public:
    static constexpr const char* kTypeName = "ButtonSubMenu";
    engine::GameObject* panel = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    float animationTime = 0.25f;
    engine::Button* closeButton = nullptr;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("panel", panel);
        v.Field("canvasGroup", canvasGroup);
        v.Field("animationTime", animationTime);
        v.Field("closeButton", closeButton);
    }
    void Awake() override;
    void OnOpenClick();
    void OnCloseClick();

private:
    engine::Connections connections;
};
