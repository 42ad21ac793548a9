#include "FactsCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using nlohmann::json;

namespace facts_check {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of a digit-group separator starting at `at`, or 0.
std::size_t SeparatorAt(std::string_view s, std::size_t at) {
    const std::string_view seps[] = {" ", ",", ".", "'", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};
    for (auto sep : seps)
        if (s.substr(at, sep.size()) == sep) return sep.size();
    return 0;
}

std::string Joined(const std::vector<std::string>& v) {
    if (v.empty()) return "none";
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

struct Row {
    int line = 0;
    std::vector<std::string> fields;
};

// RFC 4180 fields: quoted fields may hold commas, doubled quotes and line breaks.
std::optional<std::vector<Row>> ParseCsv(const std::string& text, std::string& error) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false, fieldStarted = false;
    int line = 1;
    row.line = 1;
    auto endField = [&] {
        row.fields.push_back(field);
        field.clear();
        fieldStarted = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == '"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == ',') {
            endField();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endField();
            if (!(row.fields.size() == 1 && row.fields[0].empty())) rows.push_back(row);
            row = Row{};
            row.line = ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        error = "line " + std::to_string(row.line) + ": a quoted field is never closed";
        return std::nullopt;
    }
    endField();
    if (!(row.fields.size() == 1 && row.fields[0].empty())) rows.push_back(row);
    return rows;
}

bool IsDate(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!IsDigit(s[i])) return false;
    return true;
}

}  // namespace

bool IsFactKey(std::string_view key) {
    if (key.substr(0, 5) != "News_" || key.size() < 8) return false;
    return std::all_of(key.begin() + 5, key.end(), IsDigit);
}

std::vector<std::string> NumbersIn(std::string_view text) {
    std::vector<std::string> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        std::string digits;
        while (i < text.size()) {
            if (IsDigit(text[i])) {
                digits += text[i++];
                continue;
            }
            std::size_t sep = SeparatorAt(text, i);
            if (sep && i + sep < text.size() && IsDigit(text[i + sep])) {
                i += sep;
                continue;
            }
            break;
        }
        numbers.push_back(digits);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::string Check(const json& en, const std::vector<Translation>& translations,
                  const std::filesystem::path& table, std::vector<std::string>& problems) {
    std::vector<std::string> facts;
    for (auto it = en.begin(); it != en.end(); ++it)
        if (IsFactKey(it.key()) && it->is_string()) facts.push_back(it.key());

    // Translations carry exactly the English numbers, whatever their order and separators.
    for (const auto& tr : translations) {
        if (!tr.texts || !tr.texts->is_object()) continue;
        for (const auto& key : facts) {
            auto t = tr.texts->find(key);
            if (t == tr.texts->end() || !t->is_string()) continue;  // reported as untranslated
            auto want = NumbersIn(en[key].get<std::string>());
            auto got = NumbersIn(t->get<std::string>());
            if (got != want)
                problems.push_back(tr.file + ": /" + key + ": numbers " + Joined(got) +
                                   " where English has " + Joined(want));
        }
    }

    if (table.empty()) return std::to_string(facts.size()) + " facts compared, sources table not checked";

    const std::string file = table.generic_string();
    auto problem = [&](const std::string& what) { problems.push_back(file + ": " + what); };
    std::ifstream in(table, std::ios::binary);
    if (!in) {
        problem("/: missing");
        return "sources table missing";
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto rows = ParseCsv(text.str(), error);
    if (!rows) {
        problem(error);
        return "sources table unreadable";
    }
    if (rows->empty()) {
        problem("/: empty, expected a header row");
        return "sources table empty";
    }

    const char* required[] = {"key", "claim", "source", "figures", "status", "checked"};
    std::map<std::string, std::size_t> column;
    const auto& header = rows->front().fields;
    for (std::size_t i = 0; i < header.size(); ++i) column[header[i]] = i;
    bool headerOk = true;
    for (const char* name : required)
        if (!column.count(name)) {
            problem("line 1: no column \"" + std::string(name) + "\"");
            headerOk = false;
        }
    if (!headerOk) return "sources table has no usable header";

    std::map<std::string, int> rowOf;  // fact key -> line
    for (std::size_t r = 1; r < rows->size(); ++r) {
        const Row& row = (*rows)[r];
        const std::string at = "line " + std::to_string(row.line) + ": ";
        if (row.fields.size() != header.size()) {
            problem(at + std::to_string(row.fields.size()) + " fields where the header has " +
                    std::to_string(header.size()));
            continue;
        }
        auto field = [&](const char* name) { return row.fields[column[name]]; };
        const std::string key = field("key");
        if (!IsFactKey(key) || !en.contains(key)) {
            problem(at + "\"" + key + "\" is not a fact of data/lang/en.json");
            continue;
        }
        if (auto [it, fresh] = rowOf.emplace(key, row.line); !fresh) {
            problem(at + key + " has a row already, on line " + std::to_string(it->second));
            continue;
        }
        for (const char* name : {"claim", "source"})
            if (field(name).empty()) problem(at + key + ": the " + name + " is empty");
        const std::string status = field("status");
        if (status != "checked" && status != "catalogue" && status != "not-verified-here")
            problem(at + key + ": status \"" + status +
                    "\" is not one of checked, catalogue, not-verified-here");
        if (!IsDate(field("checked")))
            problem(at + key + ": checked \"" + field("checked") + "\" is not a date (YYYY-MM-DD)");
    }
    std::size_t missing = 0;
    for (const auto& key : facts)
        if (!rowOf.count(key)) {
            problem(key + ": no row; every fact needs its source");
            ++missing;
        }
    return std::to_string(facts.size()) + " facts, " + std::to_string(facts.size() - missing) +
           " with a source row";
}

}  // namespace facts_check
