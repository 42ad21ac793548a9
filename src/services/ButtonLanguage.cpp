#include "services/ButtonLanguage.h"

#include <string>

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
                                  "Unknown",
                                  "Hindi"});
    v.Field("button", button);
    v.Field("text", text);
    v.Field("current", current);
}

void ButtonLanguage::Awake() {
    if (!button) button = GetComponent<engine::Button>();
}

void ButtonLanguage::OnEnable() {
    if (button && !listener.Connected()) listener = button->onClick.Add([this] { OnPress(); });
    if (current && !languageListener.Connected())
        languageListener = Localization::OnLanguageChanged.Add([this](const std::string&) { MarkCurrent(); });
    MarkCurrent();
}

void ButtonLanguage::OnDisable() {
    listener.Reset();
    languageListener.Reset();
}

void ButtonLanguage::MarkCurrent() {
    if (!current) return;
    // The culture's English name starts with the language's ("Portuguese (Brazil)").
    const std::string now = Localization::CurrentLanguage();
    current->SetActive(now.rfind(std::string(SystemLanguageName(language)), 0) == 0);
}

void ButtonLanguage::OnPress() {
    OnChangeLanguage.Raise(language);
    Localization::ChangeLanguage(language);
    Vars::NotificationsScheduled.SetValue(false);
}
