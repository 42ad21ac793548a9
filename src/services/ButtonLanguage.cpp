#include "services/ButtonLanguage.h"

#include "services/Localization.h"
#include "state/Vars.h"

void ButtonLanguage::Reflect(engine::FieldVisitor& v) {
    v.Enum("language", language, {"Afrikaans",
                                  "Arabic",
                                  "Basque",
                                  "Belarusian",
                                  "Bulgarian",
                                  "Catalan",
                                  "Chinese",
                                  "Czech",
                                  "Danish",
                                  "Dutch",
                                  "English",
                                  "Estonian",
                                  "Faroese",
                                  "Finnish",
                                  "French",
                                  "German",
                                  "Greek",
                                  "Hebrew",
                                  "Hungarian",
                                  "Icelandic",
                                  "Indonesian",
                                  "Italian",
                                  "Japanese",
                                  "Korean",
                                  "Latvian",
                                  "Lithuanian",
                                  "Norwegian",
                                  "Polish",
                                  "Portuguese",
                                  "Romanian",
                                  "Russian",
                                  "SerboCroatian",
                                  "Slovak",
                                  "Slovenian",
                                  "Spanish",
                                  "Swedish",
                                  "Thai",
                                  "Turkish",
                                  "Ukrainian",
                                  "Vietnamese",
                                  "ChineseSimplified",
                                  "ChineseTraditional",
                                  "Unknown"});
    v.Field("button", button);
    v.Field("text", text);
}

void ButtonLanguage::Awake() {
    if (!button) button = GetComponent<engine::Button>();
}

void ButtonLanguage::OnEnable() {
    if (button && !listener) listener = button->onClick.Add([this] { OnPress(); });
}

void ButtonLanguage::OnDisable() {
    if (button && listener) button->onClick.Remove(listener);
    listener = 0;
}

void ButtonLanguage::OnPress() {
    OnChangeLanguage.Raise(language);
    Localization::ChangeLanguage(language);
    Vars::NotificationsScheduled.SetValue(false);
}
