// ButtonActivePassive: a button with two looks, one shown while it can be pressed and one
// while it cannot (the menu's previous and next mode buttons, the settings switches).
#pragma once

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

class ButtonActivePassive : public engine::ComponentT<ButtonActivePassive> {
public:
    static constexpr const char* kTypeName = "ButtonActivePassive";
    engine::Button* button = nullptr;
    engine::GameObject* goActive = nullptr;
    engine::GameObject* goPassive = nullptr;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("button", button);
        v.Field("goActive", goActive);
        v.Field("goPassive", goPassive);
    }
    bool Interactible() const { return button && button->interactable; }
    void SetInteractible(bool v) {
        if (button) button->interactable = v;
        if (goActive) goActive->SetActive(v);
        if (goPassive) goPassive->SetActive(!v);
    }
    [[nodiscard]] engine::Connection AddListener(std::function<void()> action) {
        if (!button) return {};
        return button->onClick.Add(std::move(action));
    }
    void RemoveAllListeners() {
        if (button) button->RemoveAllListeners();
    }
};
