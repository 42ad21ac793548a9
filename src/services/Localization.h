// Localization: the game's facade over the localisation package. It picks the language at
// first use (the saved choice, else the device's language, else English), switches it on
// request, remembers the request in Vars::Language and announces every change. Every text
// the player sees goes through LocalizeAsKey, which falls back to the key itself.
#pragma once

#include <string>

#include "engine/platform/Event.h"
#include "services/SystemLanguage.h"

class Localization {
public:
    // The text of `key` in the current language; the key itself (and a warning) when there is none.
    static std::string LocalizeAsKey(const std::string& key);
    // Switches by the platform's language value; Unknown switches to the package's default language.
    static void ChangeLanguage(SystemLanguage language);
    // Switches to the first culture whose English name starts with `shortName` (else the default
    // language), raises OnLanguageChanged and stores `shortName` as requested.
    static void ChangeLanguage(const std::string& shortName);
    // Runs once, on first use of the facade.
    static void Init();
    // The English name of the current culture ("English", "Russian").
    static std::string CurrentLanguage();
    // Whether the game has texts for `language` (a culture in languages.json starts with its name).
    static bool Offers(SystemLanguage language);

    // Raised after every language change with the culture's first English word.
    static inline engine::Event<const std::string&> OnLanguageChanged;

    // Forgets the chosen language and the loaded texts, so the next use runs Init again
    // (a full reset of the game, tests). Handlers stay subscribed.
    static void Reset();

private:
    static void EnsureInit();
    static inline bool isInited = false;
    static inline const void* initedFor = nullptr;  // the resource store Init read from
};
