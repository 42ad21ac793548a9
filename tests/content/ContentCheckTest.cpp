#include "ContentCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A tiny data folder with one fault of each kind; pictures come from the build's flags.
class ContentCheckTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("mappora-content-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        for (const char* sub : {"assets", "lang", "layouts"}) std::filesystem::create_directories(dir / sub);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    ContentCheck::Result Run() { return ContentCheck::Run({dir, MAPPORA_BUILD_DATA_DIR}); }
};

bool Has(const ContentCheck::Result& r, const std::string& line) {
    return std::find(r.problems.begin(), r.problems.end(), line) != r.problems.end();
}

TEST_F(ContentCheckTest, ReportsEachFaultWithFileAndPath) {
    Write("assets/Geography.json", R"({"Countries":[
        {"Continent":"Europe","Country":"France","Capital":"Paris","Flag":"flags/FR","Birth":"486"},
        {"Continent":"Europe","Country":"Germany","Capital":"Berlin","Flag":"flags/DE","Birth":"1871"},
        {"Continent":"Europe","Country":"Italy","Capital":"Rome","Flag":"flags/XX","Birth":"18x"}]})");
    Write("assets/Levels.json", R"({"itemsInLevel":5,
        "list":[{"Country":"France"},{"Country":"Germany"},{"Country":"France"},{"Country":"Italy"}],
        "listCatagoryTitle":[{"Country":"none"},{"Country":"Atlantis"}],
        "listLogoLetters":[{"Country":"France"},{"Country":"France"},{"Country":"Germany"},{"Country":"Italy"},{"Country":"Italy"}]})");
    Write("assets/Groups.json", R"({"images":[{"duplicatesNeeded":false,"sprites":["flags/FR","flags/BE"]}],
                                    "texts":[{"values":["France","Gaul"]}]})");
    Write("assets/QuizValues.json",
          R"({"TotalNews":1,"heroPrices":[{"heroName":"Postman_default","coinPrice":0}]})");
    Write("assets/PlayerXP.json",
          R"({"settings":[10],"gameTypeOpening":[{"levelType":"Flags","openInXpLevel":1,"coinsPrice":-1}],
                                      "gameLevelTypeProgresses":[]})");
    Write("assets/DailyTasks.json",
          R"({"TasksPerDay":3,"QuestionsInTasks":6,"TasksRefreshHours":8,"TasksStartDayHour":10,
                                        "RewardPerTask":20,"RewardForAll":"20","StartPercents":[1,1,1,1,1]})");
    Write("assets/config.json",
          R"({"CoinsRewardForLevel":5,"VideoCoins":25,"XpWin":5,"XpLose":2,"XpWinDaily":25,
        "XpLoseDaily":3,"AdInterMins":2.2,"PromoActive":false,"BannerAds":false,"InterstitialAds":false})");
    std::string en =
        R"({"Europe":"Europe","France":"France","Germany":"Germany","Italy":"Italy","Paris":"Paris",
        "Berlin":"Berlin","News_001":"A fact","LEVEL *":"LEVEL *","Names":"Names","Parts of the world":"Parts",
        "Country":"Country","Logotypes":"Flags","Birth":"Birth","Letters":"Letters"})";
    Write("lang/en.json", en);
    // Russian drops the "*" of one text and leaves another untranslated.
    Write("lang/ru.json", R"({"Europe":"Европа","France":"Франция","Germany":"Германия","Italy":"Италия",
        "Paris":"Париж","News_001":"Факт","LEVEL *":"УРОВЕНЬ","Names":"Названия","Parts of the world":"Части",
        "Country":"Страна","Logotypes":"Флаги","Birth":"Независимость","Letters":"Буквы"})");
    Write("lang/languages.json", R"([{"code":"en","name":"English"},{"code":"ru","name":"Russian"}])");
    Write("layouts/menu.json", R"({"name":"Menu","components":[{"type":"LocalizedText","key":"Play"}]})");

    auto r = Run();
    const char* expected[] = {
        "data/assets/Geography.json: /Countries/2/Flag: no picture named \"flags/XX\"",
        "data/assets/Geography.json: /Countries/2/Birth: expected a year in decimal digits",
        "data/assets/Geography.json: /Countries/2/Capital: \"Rome\" has no English text",
        "data/assets/Levels.json: /listCatagoryTitle/1/Country: \"Atlantis\" is not a catalogue country",
        "data/assets/Levels.json: /listCatagoryTitle: Category_Title: 2 entries, fewer than the 3 active "
        "countries "
        "that random draws index",
        "data/assets/Levels.json: /listCatagoryTitle: Category_Title: France is never asked in order",
        "data/assets/Levels.json: /listCatagoryTitle: Category_Title: Germany is never asked in order",
        "data/assets/Levels.json: /listCatagoryTitle: Category_Title: Italy is never asked in order",
        // The last entry of a list is never asked in order, in every mode that uses the list.
        "data/assets/Levels.json: /list: Title_Logo: Italy is never asked in order",
        "data/assets/Levels.json: /list: Logo_Country: Italy is never asked in order",
        "data/assets/Levels.json: /list: Logo_Title: Italy is never asked in order",
        "data/assets/Levels.json: /list: Birth_2Correct: Italy is never asked in order",
        "data/assets/Groups.json: /images/0/sprites/1: \"flags/BE\" is no country's flag",
        "data/assets/Groups.json: /texts/0/values/1: \"Gaul\" is not a catalogue country",
        "data/assets/PlayerXP.json: /gameTypeOpening/0/levelType: not a mode (Title_Logo ... Logo_Letters)",
        "data/assets/DailyTasks.json: /RewardForAll: expected a whole number",
        "data/assets/DailyTasks.json: /StartPercents: expected one weight per mode (6)",
        "data/assets/config.json: /VideoAds: missing",
        "data/lang/ru.json: /LEVEL *: has 0 \"*\" where English has 1",
        "data/lang/ru.json: /Berlin: no translation",
        "data/layouts/menu.json: /components/0/key: \"Play\" has no English text",
    };
    for (const char* line : expected) EXPECT_TRUE(Has(r, line)) << line;
    EXPECT_NE(r.summary.find("3 countries (3 active"), std::string::npos) << r.summary;
    std::string all;
    for (const auto& p : r.problems) all += p + "\n";
    EXPECT_EQ(r.problems.size(), std::size(expected)) << all;
}

TEST_F(ContentCheckTest, MissingAndMalformedFilesAreProblems) {
    Write("assets/Geography.json", "{\"Countries\": [");
    auto r = Run();
    EXPECT_TRUE(Has(r, "data/assets/Geography.json: /: not valid JSON"));
    EXPECT_TRUE(Has(r, "data/assets/Levels.json: /: missing"));
    EXPECT_TRUE(Has(r, "data/lang/en.json: /: missing"));
}

}  // namespace
