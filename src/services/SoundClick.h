// SoundClick: plays a click when its button is pressed: its own clip, or the sound
// manager's ButtonClick when it has none.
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
    SoundClick(const SoundClick& other) : ComponentT(other), clip(other.clip) {}

    void Reflect(engine::FieldVisitor& v) override { v.Field("clip", clip); }
    void Awake() override { button = GetComponent<engine::Button>(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnPress();

private:
    engine::Event<>::Id listener = 0;
};
