#include "services/LocalizationPackage.h"

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "services/SystemLanguage.h"

LocalizationPackage& LocalizationPackage::Instance() {
    static LocalizationPackage package;
    return package;
}

engine::Resources* LocalizationPackage::LoadedFrom() {
    engine::Resources* now = engine::Engine::Exists() ? &engine::Engine::Current().GetResources() : nullptr;
    if (now != source) {
        // Another engine (a restart, the next test) may hold other data folders.
        Unload();
        source = now;
    }
    return source;
}

const std::vector<LocalizationPackage::Culture>& LocalizationPackage::SupportedCultures() {
    engine::Resources* res = LoadedFrom();
    if (culturesLoaded || !res) return cultures;
    culturesLoaded = true;
    const nlohmann::json* list = res->LoadJson("lang/languages");
    if (!list || !list->is_array()) {
        engine::Log::Warning(
            "lang/languages.json: missing or not a list of cultures; only keys will be shown");
        return cultures;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& c = (*list)[i];
        if (!c.is_object() || !c.contains("code") || !c["code"].is_string() || !c.contains("name") ||
            !c["name"].is_string()) {
            engine::Log::Warning("lang/languages.json: entry " + std::to_string(i) +
                                 " needs the texts \"code\" and \"name\"; left out");
            continue;
        }
        Culture culture{c["code"].get<std::string>(), c["name"].get<std::string>(),
                        c.value("nativeName", c["name"].get<std::string>())};
        if (!engine::Resources::IsSafeName(culture.code)) {
            engine::Log::Warning("lang/languages.json: entry " + std::to_string(i) +
                                 " has a bad code; left out");
            continue;
        }
        cultures.push_back(std::move(culture));
    }
    return cultures;
}

std::string LocalizationPackage::DeviceLanguage() {
    // The order gettext reads them in: the first that is set and names a language wins.
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view v = value;
        v = v.substr(0, v.find(':'));  // LANGUAGE is a list
        std::string_view code = v.substr(0, v.find_first_of("_.@-"));
        if (code == "C" || code == "POSIX") continue;
        std::string lower(code);
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        return std::string(SystemLanguageName(SystemLanguageFromCode(lower)));
    }
    return "Unknown";
}

const LocalizationPackage::Table* LocalizationPackage::LoadTexts(const std::string& code) {
    if (auto it = tables.find(code); it != tables.end()) return it->second.get();
    engine::Resources* res = LoadedFrom();
    auto table = std::make_unique<Table>();
    bool ok = false;
    if (res) {
        const nlohmann::json* doc = res->LoadJson("lang/" + code);
        if (doc && doc->is_object()) {
            ok = true;
            table->reserve(doc->size());
            int skipped = 0;
            for (auto it = doc->begin(); it != doc->end(); ++it) {
                if (it.value().is_string())
                    table->emplace(it.key(), it.value().get<std::string>());
                else
                    ++skipped;
            }
            if (skipped > 0)
                engine::Log::Warning("lang/" + code + ".json: " + std::to_string(skipped) +
                                     " values are not texts; those keys show as keys");
        } else {
            engine::Log::Warning("lang/" + code + ".json: missing or not an object of texts");
        }
    }
    const Table* result = ok ? table.get() : nullptr;
    // A file that failed stays failed for this engine: one warning, not one per switch.
    tables.emplace(code, ok ? std::move(table) : nullptr);
    return result;
}

bool LocalizationPackage::SetCulture(const Culture& culture) {
    current = std::make_unique<Culture>(culture);
    texts = LoadTexts(culture.code);
    OnChanged.Raise(culture.code);
    return texts != nullptr;
}

void LocalizationPackage::Unload() {
    source = nullptr;
    culturesLoaded = false;
    cultures.clear();
    tables.clear();
    current.reset();
    texts = nullptr;
}
