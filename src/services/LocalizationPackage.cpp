#include "services/LocalizationPackage.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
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
            "data/lang/languages.json: missing or not a list of cultures; only keys will be shown");
        return cultures;
    }
    engine::JsonReader reader("data/lang/languages.json");
    cultures = ReadCultures(*list, reader);
    for (const auto& e : reader.Errors()) engine::Log::Warning(e);
    return cultures;
}

std::vector<LocalizationPackage::Culture> LocalizationPackage::ReadCultures(const nlohmann::json& list,
                                                                            engine::JsonReader& reader) {
    std::vector<Culture> out;
    if (!list.is_array()) {
        reader.Fail("", "expected a list of cultures");
        return out;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& c = list[i];
        const std::string at = engine::JsonReader::Step("", i);
        Culture culture;
        if (!c.is_object() || !reader.String(c, at, "code", culture.code) ||
            !reader.String(c, at, "name", culture.englishName) || culture.code.empty() ||
            culture.englishName.empty()) {
            reader.Fail(at, "needs the texts \"code\" and \"name\"; left out");
            continue;
        }
        if (!engine::Resources::IsSafeName(culture.code)) {
            reader.Fail(engine::JsonReader::Step(at, "code"), "not a plain language code; left out");
            continue;
        }
        // A bad native name falls back to the English one; the culture still works.
        culture.nativeName = culture.englishName;
        reader.String(c, at, "nativeName", culture.nativeName);
        // Number symbols are optional: a culture without them writes numbers as English does.
        reader.String(c, at, "decimal", culture.decimal);
        reader.String(c, at, "group", culture.group);
        reader.Int(c, at, "minimumGrouping", culture.minimumGrouping, 1, 4);
        reader.Int(c, at, "secondaryGrouping", culture.secondaryGrouping, 0, 4);
        std::string direction = "ltr";
        reader.String(c, at, "direction", direction);
        if (direction != "ltr" && direction != "rtl")
            reader.Fail(engine::JsonReader::Step(at, "direction"),
                        "expected \"ltr\" or \"rtl\"; left to right");
        culture.rightToLeft = direction == "rtl";
        reader.String(c, at, "script", culture.script);
        if (auto fonts = c.find("fonts"); fonts != c.end()) {
            const std::string fat = engine::JsonReader::Step(at, "fonts");
            if (!fonts->is_array() || fonts->size() > 8) {
                reader.Fail(fat, "expected a list of at most 8 font family names; none used");
            } else {
                for (std::size_t k = 0; k < fonts->size(); ++k) {
                    const auto& f = (*fonts)[k];
                    if (f.is_string() && engine::Resources::IsSafeName("fonts/" + f.get<std::string>()) &&
                        f.get<std::string>().find('/') == std::string::npos)
                        culture.fonts.push_back(f.get<std::string>());
                    else
                        reader.Fail(engine::JsonReader::Step(fat, k),
                                    "not a plain font family name; left out");
                }
            }
        }
        out.push_back(std::move(culture));
    }
    return out;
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
            engine::JsonReader reader("data/lang/" + code + ".json");
            ReadTexts(*doc, reader, *table);
            // A broken file could hold thousands; the first few name the fault.
            const std::size_t shown = std::min<std::size_t>(reader.Errors().size(), 5);
            for (std::size_t i = 0; i < shown; ++i) engine::Log::Warning(reader.Errors()[i]);
            if (reader.Errors().size() > shown)
                engine::Log::Warning("data/lang/" + code +
                                     ".json: " + std::to_string(reader.Errors().size() - shown) +
                                     " more values are not texts");
        } else {
            engine::Log::Warning("data/lang/" + code + ".json: missing or not an object of texts");
        }
    }
    const Table* result = ok ? table.get() : nullptr;
    // A file that failed stays failed for this engine: one warning, not one per switch.
    tables.emplace(code, ok ? std::move(table) : nullptr);
    return result;
}

void LocalizationPackage::ReadTexts(const nlohmann::json& doc, engine::JsonReader& reader, Table& out) {
    if (!doc.is_object()) {
        reader.Fail("", "expected an object of texts");
        return;
    }
    out.reserve(doc.size());
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.value().is_string())
            out.emplace(it.key(), it.value().get<std::string>());
        else
            reader.Fail(engine::JsonReader::Step("", it.key()), "expected a text; the key shows as itself");
    }
}

bool LocalizationPackage::SetCulture(const Culture& culture) {
    current = std::make_unique<Culture>(culture);
    texts = LoadTexts(culture.code);
    if (engine::Engine::Exists()) {
        engine::Engine& e = engine::Engine::Current();
        std::vector<std::string> others;
        for (const Culture& c : cultures)
            if (c.code != culture.code) others.insert(others.end(), c.fonts.begin(), c.fonts.end());
        engine::Text::SetLanguage(e.GetBackend(), e.GetResources(), culture.rightToLeft, culture.code,
                                  culture.fonts, others);
    }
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
