// FactsCheck: the geography facts (English keys News_NNN) are shared by players, so each one
// has a row in the sources table (tools/content/facts-sources.csv) saying where its claim and
// figures were checked, and no translation may carry other numbers than the English text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace facts_check {

struct Translation {
    std::string file;  // label used in problems, e.g. "data/lang/ru.json"
    const nlohmann::json* texts;
};

// Appends one line per problem. An empty `table` skips the sources table (only the numbers of
// the translations are compared). Returns a short summary for the check's last line.
std::string Check(const nlohmann::json& en, const std::vector<Translation>& translations,
                  const std::filesystem::path& table, std::vector<std::string>& problems);

// The numbers written in a text, sorted, each as its digits alone: separators between digit
// groups (space, no-break and thin spaces, comma, point, apostrophe) are dropped, so "8,849",
// "8 849" and "8849" are the same number, as are "1.5" and "1,5".
std::vector<std::string> NumbersIn(std::string_view text);

// True for the keys of facts: "News_" and at least three digits.
bool IsFactKey(std::string_view key);

}  // namespace facts_check
