// LocalizationPackage: the language files behind Localization. It knows the supported
// cultures (data/lang/languages.json: code and English name), the default language, the
// device's language (from the locale the platform gives the process), which culture is
// current and the texts of every key in it (data/lang/<code>.json, one hash table per
// language, loaded once). Only Localization and tests use it directly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/platform/Event.h"

namespace engine {
class Resources;
}

class LocalizationPackage {
public:
    struct Culture {
        std::string code;         // "en"
        std::string englishName;  // "English", maybe followed by a region
        std::string nativeName;   // "English", "Русский"
        // How the language writes numbers (CLDR's symbols): "1,234.5" in English, "1.234,5" in
        // German. A group is only set off in numbers of at least minimumGrouping + 3 digits
        // (Spanish writes "8515" but "10.000").
        std::string decimal = ".";
        std::string group = ",";
        int minimumGrouping = 1;
        int secondaryGrouping = 0;  // digits per group after the first three (Hindi: 2); 0 = 3
        // How the language is written: right to left ("direction": "rtl"), its script
        // (ISO 15924, "Arab"; empty: Latin or Cyrillic) and the font families tried before
        // the default Noto Sans for each character.
        bool rightToLeft = false;
        std::string script;
        std::vector<std::string> fonts;
    };

    static LocalizationPackage& Instance();

    // The cultures of languages.json, in file order; loaded from the current engine's data.
    const std::vector<Culture>& SupportedCultures();
    // The configured default language name.
    static constexpr const char* DefaultLanguage = "English";
    // The English name of the device's language ("Russian"); "Unknown" when the locale names
    // none the platform knows (the C locale).
    static std::string DeviceLanguage();

    // Makes `culture` current and raises OnChanged; false when its texts cannot be read (the
    // culture is still current, every key then falls back).
    bool SetCulture(const Culture& culture);
    const Culture* CurrentCulture() const { return current ? &*current : nullptr; }
    // The text of `key` in the current language, or nullptr when there is none.
    const std::string* Text(const std::string& key) const {
        if (!texts) return nullptr;
        auto it = texts->find(key);
        return it == texts->end() ? nullptr : &it->second;
    }

    // The package's own notification, after every SetCulture, with the culture's code.
    engine::Event<const std::string&> OnChanged;

    // Drops the cultures, the texts and the current culture.
    void Unload();

    using Table = std::unordered_map<std::string, std::string>;
    // The readers behind the files, for any parsed document (tests, fuzzing): each problem is
    // recorded in `reader` with its JSON path, and what is good is kept.
    static std::vector<Culture> ReadCultures(const nlohmann::json& list, engine::JsonReader& reader);
    static void ReadTexts(const nlohmann::json& doc, engine::JsonReader& reader, Table& out);

private:
    engine::Resources* LoadedFrom();
    const Table* LoadTexts(const std::string& code);

    engine::Resources* source = nullptr;
    bool culturesLoaded = false;
    std::vector<Culture> cultures;
    std::unordered_map<std::string, std::unique_ptr<Table>> tables;
    std::unique_ptr<Culture> current;
    const Table* texts = nullptr;
};
