#include "LanguagesCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using nlohmann::json;

namespace {

// One small set of languages with one fault of each kind.
TEST(LanguagesCheckTest, ReportsEveryIncompleteLanguageAndCountsTexts) {
    const json en =
        json::parse(R"({"Play":"Play","LEVEL *":"LEVEL *","Independence of * from + year":"* since +",
        "News_001":"A fact","News_002":"Another fact"})");
    std::map<std::string, json> files = {
        // Russian repeats "*" inside a choice: the same fill-ins as English, no problem.
        {"ru",
         json::parse(
             R"({"Play":"Играть","LEVEL *":"{*|one:УРОВЕНЬ *|УРОВЕНЬ *}","Independence of * from + year":"* с +",
            "News_001":"Факт","News_002":"Ещё факт"})")},
        // French drops a "+", lacks a fact and keeps the text of a removed key.
        {"fr", json::parse(R"({"Play":"Jouer","LEVEL *":"NIVEAU *","Independence of * from + year":"* depuis",
            "News_001":"Un fait","Old key":"Vieux"})")},
        // German leaves a choice open and puts the default branch first.
        {"de",
         json::parse(
             R"({"Play":"Spielen","LEVEL *":"{*|LEVEL *|one:LEVEL *}","Independence of * from + year":"{*.Def seit +",
            "News_001":"Fakt","News_002":""})")},
    };
    languages_check::Inputs in;
    in.english = &en;
    in.codes = {"en", "ru", "fr", "de", "fr"};
    in.listRead = true;
    in.load = [&](const std::string& code) -> std::optional<json> {
        auto it = files.find(code);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    in.files = {"lang/en", "lang/ru", "lang/fr", "lang/de", "lang/it", "lang/languages"};
    std::vector<std::string> problems;
    auto r = languages_check::Check(in, problems);

    const std::vector<std::string> expected = {
        "data/lang/fr.json: /Independence of * from + year: uses the fill-ins * where English uses the "
        "fill-ins *+",
        "data/lang/fr.json: /News_002: no translation of this fact",
        "data/lang/fr.json: /Old key: no such English key (left from a removed text?)",
        "data/lang/de.json: /LEVEL *: {*|LEVEL *|one:LEVEL *}: only the last branch may go without a "
        "selector",
        "data/lang/de.json: /Independence of * from + year: a \"{\" without its \"}\"",
        "data/lang/de.json: /News_002: no translation of this fact",  // an empty text is no text
        "data/lang/languages.json: /4: \"fr\" is offered twice",
        "data/lang/it.json: /: not offered in data/lang/languages.json",
    };
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    for (const auto& line : expected)
        EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end()) << line << "\n" << all;
    EXPECT_EQ(problems.size(), expected.size()) << all;
    EXPECT_EQ(r.languages, 4u);  // the second "fr" is not counted
    EXPECT_EQ(r.summary,
              "en 5, ru 5, fr 4 (0 texts and 1 facts missing), de 4 (0 texts and 1 facts missing)");
    EXPECT_EQ(r.translations.size(), 3u);  // ru, fr, de go on to the numbers check of the facts
}

// A reading for the letter mode ("<name>#spell") belongs to a name English has.
TEST(LanguagesCheckTest, SpellingsBelongToNames) {
    const json en = json::parse(R"({"Japan":"Japan","Chad":"Chad"})");
    languages_check::Inputs in;
    in.english = &en;
    in.codes = {"en", "ja"};
    in.listRead = true;
    in.load = [](const std::string&) {
        return std::optional<json>(json::parse(
            R"({"Japan":"日本","Chad":"チャド","Japan#spell":"ニホン","Atlantis#spell":"アトランティス","Chad#spell":""})"));
    };
    std::vector<std::string> problems;
    languages_check::Check(in, problems);
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "data/lang/ja.json: /Atlantis#spell: no such English key (left from a removed text?)",
                  "data/lang/ja.json: /Chad#spell: an empty reading spells nothing",
              }));
}

TEST(LanguagesCheckTest, EnglishMustBeOffered) {
    const json en = json::parse(R"({"Play":"Play"})");
    auto run = [&](bool listRead) {
        languages_check::Inputs in;
        in.english = &en;
        in.codes = {"ru"};
        in.listRead = listRead;
        in.load = [](const std::string&) { return std::optional<json>(json::parse(R"({"Play":"Играть"})")); };
        std::vector<std::string> problems;
        languages_check::Check(in, problems);
        return problems;
    };
    EXPECT_EQ(run(true),
              std::vector<std::string>{"data/lang/languages.json: /: English (\"en\") is not offered"});
    EXPECT_TRUE(run(false).empty());  // an unreadable list is reported where it is read
}

}  // namespace
