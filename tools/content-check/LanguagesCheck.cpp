#include "LanguagesCheck.h"

#include <algorithm>
#include <set>

#include "FactsCheck.h"
#include "content/ContentReader.h"
#include "services/TextTemplate.h"

using nlohmann::json;

namespace languages_check {

namespace {

std::string MarksNamed(const std::string& marks) {
    return marks.empty() ? "no fill-in" : "the fill-ins " + marks;
}

bool IsText(const json& v) {
    return v.is_string() && !v.get<std::string>().empty();
}

}  // namespace

Result Check(const Inputs& in, std::vector<std::string>& problems) {
    Result result;
    const std::string listFile = "data/lang/languages.json";
    auto problem = [&](const std::string& file, const std::string& path, const std::string& what) {
        problems.push_back(file + ": " + (path.empty() ? "/" : path) + ": " + what);
    };
    const json empty = json::object();
    const json& en = in.english && in.english->is_object() ? *in.english : empty;
    std::size_t englishTexts = 0;
    for (auto it = en.begin(); it != en.end(); ++it) {
        if (!IsText(*it)) continue;
        ++englishTexts;
        const std::string why = TextTemplate::Problem(it->get<std::string>());
        if (!why.empty()) problem("data/lang/en.json", ContentReader::Step("", it.key()), why);
    }

    std::set<std::string> offered;
    std::vector<std::string> counts;
    for (std::size_t i = 0; i < in.codes.size(); ++i) {
        const std::string& code = in.codes[i];
        if (!offered.insert(code).second) {
            problem(listFile, ContentReader::Step("", i), "\"" + code + "\" is offered twice");
            continue;
        }
        ++result.languages;
        if (code == "en") {
            counts.push_back("en " + std::to_string(englishTexts));
            continue;
        }
        const std::string file = "data/lang/" + code + ".json";
        auto texts = in.load ? in.load(code) : std::nullopt;
        if (!texts || !texts->is_object()) {
            counts.push_back(code + " unreadable");
            continue;
        }
        std::size_t have = 0, missingFacts = 0, missingOther = 0;
        for (auto it = en.begin(); it != en.end(); ++it) {
            if (!IsText(*it)) continue;
            const std::string at2 = ContentReader::Step("", it.key());
            auto t = texts->find(it.key());
            if (t == texts->end() || !IsText(*t)) {
                const bool fact = facts_check::IsFactKey(it.key());
                problem(file, at2, fact ? "no translation of this fact" : "no translation");
                ++(fact ? missingFacts : missingOther);
                continue;
            }
            ++have;
            const std::string source = it->get<std::string>(), text = t->get<std::string>();
            // A translation may repeat a fill-in or choose by it, but uses the same ones as English.
            const std::string marks = TextTemplate::Marks(text), englishMarks = TextTemplate::Marks(source);
            if (marks != englishMarks)
                problem(file, at2,
                        "uses " + MarksNamed(marks) + " where English uses " + MarksNamed(englishMarks));
            if (const std::string why = TextTemplate::Problem(text); !why.empty()) problem(file, at2, why);
        }
        for (auto it = texts->begin(); it != texts->end(); ++it) {
            // The letter mode's reading of a name not written in its tiles' script (日本 -> ニホン).
            const std::string& key = it.key();
            constexpr std::string_view kSpell = "#spell";
            const bool spell = key.size() > kSpell.size() && key.ends_with(kSpell);
            const std::string name = spell ? key.substr(0, key.size() - kSpell.size()) : key;
            if (!en.contains(name))
                problem(file, ContentReader::Step("", key),
                        "no such English key (left from a removed text?)");
            else if (spell && !IsText(*it))
                problem(file, ContentReader::Step("", key), "an empty reading spells nothing");
        }
        std::string count = code + " " + std::to_string(have);
        if (missingFacts + missingOther > 0)
            count += " (" + std::to_string(missingOther) + " texts and " + std::to_string(missingFacts) +
                     " facts missing)";
        counts.push_back(count);
        result.translations.emplace_back(file, std::move(*texts));
    }
    if (in.listRead && !offered.count("en")) problem(listFile, "", "English (\"en\") is not offered");
    for (const auto& name : in.files) {
        const std::string code = name.substr(name.find('/') + 1);
        if (code != "languages" && !offered.count(code))
            problem("data/" + name + ".json", "", "not offered in data/lang/languages.json");
    }
    for (const auto& c : counts) result.summary += (result.summary.empty() ? "" : ", ") + c;
    if (result.summary.empty()) result.summary = "none";
    return result;
}

}  // namespace languages_check
