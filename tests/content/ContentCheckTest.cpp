#include "ContentCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/DailyTasks.h"
#include "services/ServerConfigData.h"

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

// A mono 16-bit WAV of `cycles` periods of a sine over one second at 8000 Hz.
std::string SineWav(double cycles) {
    const int n = 8000;
    auto le = [](std::uint32_t v, int bytes) {
        std::string b;
        for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    std::string w = "RIFF" + le(36 + 2 * n, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) +
                    le(16000, 4) + le(2, 2) + le(16, 2) + "data" + le(2 * n, 4);
    for (int i = 0; i < n; ++i)
        w += le(static_cast<std::uint16_t>(static_cast<std::int16_t>(
                    std::lround(12000 * std::sin(2 * 3.14159265358979 * cycles * i / n)))),
                2);
    return w;
}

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
          R"({"TasksPerDay":3,"QuestionsInTasks":6,"TasksRefreshHours":8,"TasksStartDayHour":25,
                                        "RewardPerTask":20,"RewardForAll":"20","StartPercents":[1,1,1,1,1]})");
    Write("assets/config.json",
          R"({"CoinsRewardForLevel":5,"VideoCoins":25,"XpWin":3000000000,"XpLose":2,"XpWinDaily":25,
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
    Write("lang/languages.json",
          R"([{"code":"en","name":"English"},{"code":"ru","name":"Russian","nativeName":1},{"code":"xx"}])");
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
        "data/assets/DailyTasks.json: /TasksStartDayHour: expected a whole number from 0 to 23",
        "data/assets/config.json: /VideoAds: missing",
        // One line split in two (the parentheses say the joining is meant).
        ("data/assets/config.json: /: the game cannot read it as its configuration: \"XpWin\" is not a whole "
         "number"),
        "data/lang/languages.json: /1/nativeName: expected a text",
        "data/lang/languages.json: /2: needs the texts \"code\" and \"name\"; left out",
        "data/lang/ru.json: /LEVEL *: uses no fill-in where English uses the fill-ins *",
        "data/lang/ru.json: /Berlin: no translation",
        "data/layouts/menu.json: /components/0/key: \"Play\" has no English text",
        // The fixture has none of what the game opens by itself.
        "data/layouts/scenes/main.json: /: missing; the game opens it",
        "data/layouts/scenes/instant.json: /: missing; the game opens it",
        "data/layouts/services/SoundManager.json: /: missing; the game opens it",
        "data/layouts/services/SimulatedAds.json: /: missing; the game opens it",
        "data/fonts/NotoSans-Regular.ttf: /: missing; every text uses it",
    };
    for (const char* line : expected) EXPECT_TRUE(Has(r, line)) << line;
    EXPECT_NE(r.summary.find("3 countries (3 active"), std::string::npos) << r.summary;
    std::string all;
    for (const auto& p : r.problems) all += p + "\n";
    EXPECT_EQ(r.problems.size(), std::size(expected)) << all;
}

// What the game resolves, the check resolves: layouts it opens and includes, pictures, fonts,
// sounds, animators and clips; and every picture, sound and font is decoded whole.
TEST_F(ContentCheckTest, EveryReferenceResolvesAndEveryMediaFileDecodes) {
    for (const char* sub : {"anim", "sounds", "ui", "fonts", "layouts/scenes"})
        std::filesystem::create_directories(dir / sub);
    Write("layouts/scenes/instant.json", R"({"name": "Scene", "children": [
        {"name": "Quiz", "layout": "quiz/ViewQuizMain"},
        {"name": "A", "components": [{"type": "Image", "sprite": "ui/none"}, {"type": "Text", "font": "fonts/None"},
                                     {"type": "AudioSource", "clip": "sounds/none"},
                                     {"type": "Animator", "controller": "anim/none"},
                                     {"type": "AnimationPlayer", "clips": ["anim/none"]}]}]})");
    Write("anim/hero.controller.json", R"({"states": [{"name": "idle", "clip": "hero/missing"}]})");
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string ogg = bytes(std::filesystem::path(MAPPORA_SOURCE_DATA_DIR) / "sounds/music_menu.ogg");
    const std::string png = bytes(std::filesystem::path(MAPPORA_BUILD_DATA_DIR) / "flags/FR.png");
    ASSERT_GT(ogg.size(), 200u);
    ASSERT_GT(png.size(), 200u);
    Write("sounds/empty.ogg", "");
    Write("sounds/corrupt.ogg", "OggS" + std::string(300, 'x'));
    Write("sounds/cut.ogg", ogg.substr(0, ogg.size() / 2));
    Write("sounds/header.wav", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20));
    // Mono 16-bit at 8000 Hz, two samples: a good file beside the bad ones.
    Write("sounds/good.wav",
          std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0"
                      "data\x04\0\0\0\x01\0\x02\0",
                      48));
    // Loops: whole periods join smoothly; half a period more steps at the join.
    Write("sounds/music_joins.wav", SineWav(220));
    Write("sounds/music_clicks.wav", SineWav(220.5));
    Write("ui/header.png", png.substr(0, 33));  // signature and size, no pixels
    Write("ui/cut.png", png.substr(0, png.size() / 2));
    Write("fonts/empty.ttf", "");
    Write("ui/rounded.slice.json", R"({"left": "48"})");
    Write("ui/gone.slice.json", R"({"left": 48})");

    auto r = Run();
    const char* expected[] = {
        "data/layouts/services/SoundManager.json: /: missing; the game opens it",
        "data/layouts/services/SimulatedAds.json: /: missing; the game opens it",
        "data/fonts/NotoSans-Regular.ttf: /: missing; every text uses it",
        "data/layouts/scenes/instant.json: /children/0/layout: missing layout 'quiz/ViewQuizMain'",
        "data/layouts/scenes/instant.json: /children/1/components/0/sprite: missing asset 'ui/none'",
        "data/layouts/scenes/instant.json: /children/1/components/1/font: missing asset 'fonts/None'",
        "data/layouts/scenes/instant.json: /children/1/components/2/clip: missing asset 'sounds/none'",
        "data/layouts/scenes/instant.json: /children/1/components/3/controller: missing asset 'anim/none'",
        "data/layouts/scenes/instant.json: /children/1/components/4/clips/0: missing asset 'anim/none'",
        "data/anim/hero.controller.json: /states/0/clip: missing clip 'anim/hero/missing'",
        "data/sounds/empty.ogg: empty",
        "data/sounds/corrupt.ogg: not an Ogg Vorbis stream",
        "data/sounds/cut.ogg: the stream ends without its last page (truncated)",
        "data/sounds/header.wav: chunk 'fmt ' runs past the end (truncated)",
        "data/sounds/music_clicks.wav: the loop clicks where it joins: second difference 0.1262 there against 0.0110 (99.9th percentile) in the rest of the file",
        "data/fonts/empty.ttf: empty",
        "data/ui/rounded.slice.json: /left: expected a number",
        "data/ui/gone.slice.json: /: no picture ui/gone.png beside it",
    };
    std::string all;
    for (const auto& p : r.problems) all += p + "\n";
    for (const char* line : expected) EXPECT_TRUE(Has(r, line)) << line << "\n" << all;
    EXPECT_EQ(all.find("good.wav"), std::string::npos) << all;
    EXPECT_EQ(all.find("music_joins.wav"), std::string::npos) << all;
    // Pictures: the message says what libpng found; the file is what matters.
    for (const char* file : {"data/ui/header.png: ", "data/ui/cut.png: "})
        EXPECT_TRUE(std::any_of(r.problems.begin(), r.problems.end(),
                                [&](const std::string& p) { return p.rfind(file, 0) == 0; }))
            << file << "\n"
            << all;
    EXPECT_NE(r.summary.find("1 layouts built"), std::string::npos) << r.summary;
    EXPECT_NE(r.summary.find(", 7 sounds, "), std::string::npos) << r.summary;
}

// The check goes by the ranges the game reads with: one step past each end is reported, for the
// configuration document (which the game then refuses whole), the daily tasks and experience.
TEST_F(ContentCheckTest, NumbersOutsideTheGamesRangesAreProblems) {
    nlohmann::json tasks = nlohmann::json::object();
    for (const auto& row : DailyTasks::kCounts) tasks[row.key] = row.min - 1;
    Write("assets/DailyTasks.json", tasks.dump());
    Write("assets/PlayerXP.json", R"({"settings": [10, 2147483648], "gameTypeOpening": [],
                                      "gameLevelTypeProgresses": [{"levelType": "Title_Logo", "maxLevels": 0}]})");
    for (const auto& row : ServerConfigData::kRanges) {
        Write("assets/config.json", nlohmann::json{{row.key, static_cast<long long>(row.min) - 1}}.dump());
        auto r = Run();
        std::string all;
        for (const auto& p : r.problems) all += p + "\n";
        EXPECT_NE(all.find("data/assets/config.json: /: the game cannot read it as its configuration: \"" +
                           std::string(row.key) + "\" runs from"),
                  std::string::npos)
            << all;
        for (const auto& count : DailyTasks::kCounts)
            EXPECT_TRUE(Has(r, "data/assets/DailyTasks.json: /" + std::string(count.key) +
                                   ": expected a whole number from " + std::to_string(count.min) + " to " +
                                   std::to_string(count.max)))
                << count.key << "\n"
                << all;
        EXPECT_TRUE(
            Has(r, "data/assets/PlayerXP.json: /settings/1: expected a whole number from 1 to 1000000000"))
            << all;
        EXPECT_TRUE(Has(r,
                        "data/assets/PlayerXP.json: /gameLevelTypeProgresses/0/maxLevels: expected a whole "
                        "number from 1 to 1000000"))
            << all;
    }
}

// Every folder of SVG pictures has its width in pictures.txt, in lines that read: an emptied or
// cut file would have the build render them all at the fallback width without a word.
TEST_F(ContentCheckTest, EveryPictureFolderHasAWidth) {
    for (const char* sub : {"flags", "art/Countries"}) std::filesystem::create_directories(dir / sub);
    Write("flags/XX.svg", "<svg/>");
    Write("art/Countries/XX.svg", "<svg/>");
    const struct {
        const char* text;
        std::vector<std::string> expected;
    } cases[] = {
        {"# widths\nflags 720\nart 2048\nhalf flags\n", {}},
        {"",
         {"data/pictures.txt: /: no width for the pictures in data/art/Countries/ (they would be rendered at "
          "512 px)",
          "data/pictures.txt: /: no width for the pictures in data/flags/ (they would be rendered at 512 "
          "px)"}},
        {"flags 720\nart 2",  // cut inside the last line: too narrow to be meant
         {"data/pictures.txt: line 2: expected \"FOLDER WIDTH\" (16 to 8192 px) or \"half FOLDER\", not "
          "\"art 2\"",
          "data/pictures.txt: /: no width for the pictures in data/art/Countries/ (they would be rendered at "
          "512 px)"}},
        {"flags 720\nart",
         {"data/pictures.txt: line 2: expected \"FOLDER WIDTH\" (16 to 8192 px) or \"half FOLDER\", "
          "not \"art\"",
          "data/pictures.txt: /: no width for the pictures in data/art/Countries/ (they would be "
          "rendered at 512 px)"}},
    };
    for (const auto& c : cases) {
        Write("pictures.txt", c.text);
        auto r = Run();
        std::vector<std::string> found;
        for (const auto& p : r.problems)
            if (p.rfind("data/pictures.txt", 0) == 0) found.push_back(p);
        EXPECT_EQ(found, c.expected) << c.text;
    }
}

// A font must load and draw every character the texts use: one that lacks a character, and one
// whose outlines are noise behind an intact table directory, are both found.
TEST_F(ContentCheckTest, FontsDrawEveryCharacterOfTheTexts) {
    std::filesystem::create_directories(dir / "fonts");
    std::ifstream in(std::filesystem::path(MAPPORA_SOURCE_DATA_DIR) / "fonts/NotoSans-Regular.ttf",
                     std::ios::binary);
    const std::string font{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(font.size(), 1000u);
    Write("fonts/NotoSans-Regular.ttf", font);
    // Noise over the glyph outlines: the table directory still says the file is whole.
    std::string noise = font;
    const auto be = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(noise[at + static_cast<std::size_t>(i)]);
        return v;
    };
    const std::size_t tables =
        (static_cast<unsigned char>(noise[4]) << 8) | static_cast<unsigned char>(noise[5]);
    std::uint32_t state = 12345;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t at = 12 + 16 * t;
        if (noise.compare(at, 4, "glyf") != 0) continue;
        for (std::size_t i = be(at + 8), end = i + be(at + 12); i < end; ++i) {
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            noise[i] = static_cast<char>(state);
        }
    }
    ASSERT_NE(noise, font);
    Write("fonts/Noise.ttf", noise);
    Write("lang/en.json", R"({"Play": "Play", "Zhong": "\u4e2d"})");
    auto r = Run();
    std::string all;
    for (const auto& p : r.problems) all += p + "\n";
    // The whole font draws every glyph it has; a character it lacks is the glyph check's.
    EXPECT_FALSE(std::any_of(r.problems.begin(), r.problems.end(), [](const std::string& p) {
        return p.rfind("data/fonts/NotoSans-Regular.ttf: ", 0) == 0;
    })) << all;
    // The directory reads whole, so only FreeType's drawing finds the noise.
    EXPECT_TRUE(std::any_of(r.problems.begin(), r.problems.end(), [](const std::string& p) {
        return p.rfind("data/fonts/Noise.ttf: ", 0) == 0 && p.find("FreeType cannot") != std::string::npos;
    })) << all;
}

// Files nested far too deeply are problems, not a crash of the check.
TEST_F(ContentCheckTest, DeeplyNestedFilesAreProblems) {
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    Write("lang/en.json", deep);
    Write("layouts/deep.json", deep);
    auto r = Run();
    EXPECT_TRUE(Has(r, "data/lang/en.json: /: nested deeper than 64 levels (line 1)"));
    EXPECT_TRUE(Has(r, "data/layouts/deep.json: /: nested deeper than 64 levels (line 1)"));
}

TEST_F(ContentCheckTest, MissingAndMalformedFilesAreProblems) {
    Write("assets/Geography.json", "{\"Countries\": [");
    auto r = Run();
    EXPECT_TRUE(
        Has(r, "data/assets/Geography.json: /: not valid JSON (line 1, column 16: it ends too soon)"));
    EXPECT_TRUE(Has(r, "data/assets/Levels.json: /: missing"));
    EXPECT_TRUE(Has(r, "data/lang/en.json: /: missing"));
}

}  // namespace
