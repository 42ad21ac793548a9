// LanguagesCheck: every language the game offers (the cultures of data/lang/languages.json as
// the game reads them) is complete: each
// English key has a text, with the same "*" and "+" fill-ins, no text is left over from a
// removed key, and every language file under data/lang is offered. The summary counts the
// texts per language so a short file shows at a glance.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace languages_check {

struct Inputs {
    const nlohmann::json* english = nullptr;  // data/lang/en.json
    std::vector<std::string> codes;           // the offered cultures' codes, in their order
    bool listRead = false;                    // false when languages.json could not be read
    // Reads data/lang/<code>.json (reporting a missing or broken file itself).
    std::function<std::optional<nlohmann::json>(const std::string& code)> load;
    std::vector<std::string> files;  // the language files found, as "lang/<code>"
};

struct Result {
    std::size_t languages = 0;
    std::vector<std::pair<std::string, nlohmann::json>> translations;  // file label, texts (not English)
    std::string summary;                                               // "en 640, ru 640, ..."
};

// Appends one line per problem, "data/lang/<file>: <json path>: <what>".
Result Check(const Inputs& in, std::vector<std::string>& problems);

}  // namespace languages_check
