// ButtonLanguage: a button of the settings screen that switches the game to its language.
// A press announces the choice, switches the language and marks the notifications as not
// scheduled, so the notification service schedules them again with texts in the new
// language (it listens to OnChangeLanguage). Its `current` marker shows while the game is in
// its language.
#pragma once

#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/SystemLanguage.h"

class ButtonLanguage : public engine::ComponentT<ButtonLanguage> {
public:
    static constexpr const char* kTypeName = "ButtonLanguage";

    // Raised with the button's language before the switch.
    static inline engine::Event<SystemLanguage> OnChangeLanguage;

    SystemLanguage language = SystemLanguage::English;
    engine::Button* button = nullptr;  // own Button when not set
    engine::Text* text = nullptr;
    engine::GameObject* current = nullptr;  // optional: shown while this is the game's language

    ButtonLanguage() = default;
    // A scene torn down while the button is on never disables it: the language listener
    // must not outlive the button.

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPress();
    // Shows or hides the marker for the language the game is in now.
    void MarkCurrent();

private:
    engine::Connection listener, languageListener;
};
