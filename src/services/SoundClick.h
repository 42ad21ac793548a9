// SoundClick: plays a click when its button is pressed: its own clip, or the sound
// manager's ButtonClick when it has none. Every button clicks anyway (the sound manager
// listens to all of them); this component gives one button a click of its own instead.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/platform/Event.h"
#include "engine/ui/Button.h"

class SoundClick : public engine::ComponentT<SoundClick> {
public:
    static constexpr const char* kTypeName = "SoundClick";

    const engine::AudioClip* clip = nullptr;
    engine::Button* button = nullptr;  // found on the same object at creation

    SoundClick() = default;

    void Reflect(engine::FieldVisitor& v) override { v.Field("clip", clip); }
    void Awake() override {
        button = GetComponent<engine::Button>();
        if (button) button->clickSound = false;  // this component plays the click, not the shared one
    }
    void OnEnable() override;
    void OnDisable() override;
    void OnPress();

private:
    engine::Connection listener;
};
