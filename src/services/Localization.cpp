#include "services/Localization.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "services/LocalizationPackage.h"
#include "state/Vars.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

const LocalizationPackage::Culture* FirstStartingWith(const std::string& prefix) {
    for (const auto& c : LocalizationPackage::Instance().SupportedCultures())
        if (StartsWith(c.englishName, prefix)) return &c;
    return nullptr;
}

const void* CurrentResources() {
    return engine::Engine::Exists() ? &engine::Engine::Current().GetResources() : nullptr;
}

}  // namespace

void Localization::EnsureInit() {
    // A new engine (restart, next test) brings its own data: start over with it.
    if (!isInited || initedFor != CurrentResources()) Init();
}

void Localization::Init() {
    isInited = true;
    initedFor = CurrentResources();
    std::string language = Vars::Language.Value();
    if (language.empty()) {
        const auto* culture = FirstStartingWith(LocalizationPackage::DeviceLanguage());
        if (!culture) culture = FirstStartingWith("English");
        language = culture ? culture->englishName : LocalizationPackage::DefaultLanguage;
    }
    ChangeLanguage(language);
}

void Localization::Reset() {
    isInited = false;
    initedFor = nullptr;
    LocalizationPackage::Instance().Unload();
}

bool Localization::Offers(SystemLanguage language) {
    return language != SystemLanguage::Unknown &&
           FirstStartingWith(std::string(SystemLanguageName(language)));
}

std::string Localization::LocalizeAsKey(const std::string& key) {
    EnsureInit();
    const std::string* text = LocalizationPackage::Instance().Text(key);
    if (!text || text->empty()) {
        engine::Log::Warning("Key [" + key + "] not found in localization");
        return key;
    }
    return *text;
}

void Localization::ChangeLanguage(SystemLanguage language) {
    if (language == SystemLanguage::Unknown)
        ChangeLanguage(std::string(LocalizationPackage::DefaultLanguage));
    else
        ChangeLanguage(std::string(SystemLanguageName(language)));
}

void Localization::ChangeLanguage(const std::string& shortName) {
    if (!isInited || initedFor != CurrentResources()) {
        // Switching counts as the first use: no separate start-up choice after it.
        isInited = true;
        initedFor = CurrentResources();
    }
    auto& package = LocalizationPackage::Instance();
    const auto* culture = FirstStartingWith(shortName);
    if (!culture) culture = FirstStartingWith(LocalizationPackage::DefaultLanguage);
    if (culture) {
        package.SetCulture(*culture);
        const std::string& name = culture->englishName;
        OnLanguageChanged.Raise(name.substr(0, name.find(' ')));
    } else {
        engine::Log::Warning("no language files: texts show as their keys");
    }
    Vars::Language.SetValue(shortName);
}

std::string Localization::CurrentLanguage() {
    EnsureInit();
    const auto* c = LocalizationPackage::Instance().CurrentCulture();
    return c ? c->englishName : std::string();
}
