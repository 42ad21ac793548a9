#include "FactsCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "ContentCheck.h"

using nlohmann::json;

namespace {

TEST(FactsCheckNumbers, SeparatorsBetweenDigitGroupsAreDropped) {
    struct Case {
        const char* text;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {
        {"at 8,849 m", {"8849"}},
        {"8 849 м", {"8849"}},
        {"8\xC2\xA0"
         "849 м",
         {"8849"}},  // no-break space
        {"8\xE2\x80\xAF"
         "849 m",
         {"8849"}},  // narrow no-break space
        {"about 1.5 m", {"15"}},
        {"около 1,5 м", {"15"}},
        {"from 1936 to 1941", {"1936", "1941"}},
        {"1936\xE2\x80\x93"
         "1941",
         {"1936", "1941"}},                     // a dash separates two numbers
        {"14 countries, 5 seas", {"14", "5"}},  // comma then blank: two numbers
        {"in 1995.", {"1995"}},
        {"K2 and 70%", {"2", "70"}},
        {"2011 then 1847", {"1847", "2011"}},  // sorted: word order may change in translation
        {"no figures at all", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(facts_check::NumbersIn(c.text), c.numbers) << c.text;
}

TEST(FactsCheckNumbers, TranslationMustCarryTheEnglishNumbers) {
    json en = {{"News_001", "Everest is 8,849 m high."},
               {"News_002", "Independent in 1847; a member since 2011."},
               {"News_003", "About 55 km apart."},
               {"News_004", "Over 400 m below the sea."},
               {"LEVEL 5", "LEVEL 5"}};
    json ru = {{"News_001", "Высота Эвереста 8849 м."},
               {"News_002", "С 2011 года член, независима с 1847 года."},
               {"News_003", "Около 60 км."},
               {"News_004", "Ниже уровня моря."},
               {"LEVEL 5", "УРОВЕНЬ 6"}};  // not a fact: left to the general check
    std::vector<std::string> problems;
    facts_check::Check(en, {{"data/lang/ru.json", &ru}}, {}, problems);
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "data/lang/ru.json: /News_003: numbers 60 where English has 55",
                            "data/lang/ru.json: /News_004: numbers none where English has 400",
                        }));
}

class FactsTableTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("mappora-facts-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const std::string& text) {
        auto p = dir / "facts-sources.csv";
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::vector<std::string> Check(const std::filesystem::path& table) {
        json en = {{"News_001", "One."}, {"News_002", "Two."}, {"News_003", "Three."}, {"Play", "Play"}};
        std::vector<std::string> problems;
        facts_check::Check(en, {}, table, problems);
        for (auto& p : problems) p = p.substr(p.find(": ") + 2);  // drop the temporary path
        return problems;
    }
};

TEST_F(FactsTableTest, EveryFactNeedsOneCompleteRow) {
    auto table = Write(
        "key,claim,source,figures,status,checked\n"
        // Quoted fields may hold commas, doubled quotes and line breaks.
        "News_001,\"one, first\",\"World Factbook, \"\"Geography - note\"\"\",\"8,849 m\nrounded\","
        "checked,2026-12-24\r\n"
        "News_001,again,a source,,checked,2026-12-24\n"
        "\n"
        "News_002,two,,,sure,24.12.2026\n"
        "News_150,not a fact,a source,,checked,2026-12-24\n"
        "Play,a text,a source,,checked,2026-12-24\n"
        "News_003,too few fields\n");
    EXPECT_EQ(Check(table), (std::vector<std::string>{
                                "line 4: News_001 has a row already, on line 2",
                                "line 6: News_002: the source is empty",
                                "line 6: News_002: status \"sure\" is not one of checked, catalogue, "
                                "not-verified-here",
                                "line 6: News_002: checked \"24.12.2026\" is not a date (YYYY-MM-DD)",
                                "line 7: \"News_150\" is not a fact of data/lang/en.json",
                                "line 8: \"Play\" is not a fact of data/lang/en.json",
                                "line 9: 2 fields where the header has 6",
                                "News_003: no row; every fact needs its source",
                            }));
}

TEST_F(FactsTableTest, UnreadableTablesAreProblems) {
    EXPECT_EQ(Check(dir / "absent.csv"), (std::vector<std::string>{"/: missing"}));
    EXPECT_EQ(Check(Write(
                  "key,claim,source,figures,status,checked\nNews_001,\"open quote,x,y,checked,2026-12-24\n")),
              (std::vector<std::string>{"line 2: a quoted field is never closed"}));
    EXPECT_EQ(Check(Write("key,claim,source,status,checked\n")),
              (std::vector<std::string>{"line 1: no column \"figures\""}));
}

// The general content check runs the facts check on the texts it loaded.
TEST_F(FactsTableTest, ContentCheckReportsFactProblems) {
    std::filesystem::create_directories(dir / "lang");
    std::ofstream(dir / "lang/en.json") << R"({"News_001":"About 55 km."})";
    std::ofstream(dir / "lang/ru.json") << R"({"News_001":"Около 60 км."})";
    std::ofstream(dir / "lang/languages.json") << R"([{"code":"en","name":"English","nativeName":"English"},{"code":"ru","name":"Russian","nativeName":"Русский"}])";
    auto r = ContentCheck::Run({dir}, dir / "absent.csv");
    const std::string expected[] = {"data/lang/ru.json: /News_001: numbers 60 where English has 55",
                                    (dir / "absent.csv").generic_string() + ": /: missing"};
    for (const auto& line : expected)
        EXPECT_NE(std::find(r.problems.begin(), r.problems.end(), line), r.problems.end()) << line;
}

}  // namespace
