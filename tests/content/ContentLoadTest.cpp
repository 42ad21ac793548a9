// The authored assets as the game loads them, and the loaders' messages on bad data.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Geography.h"
#include "content/Groups.h"
#include "content/Levels.h"
#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

class ContentLoadTest : public testing_support::EngineFixture {
protected:
    void TearDown() override {
        Geography::DropInstance();
        Levels::DropInstance();
        Groups::DropInstance();
        QuizValues::DropInstance();
        EngineFixture::TearDown();
    }
};

TEST_F(ContentLoadTest, AuthoredAssetsLoadWithoutProblems) {
    engine::LogCapture log;
    Geography* geo = Geography::Instance();
    Levels* levels = Levels::Instance();
    Groups* groups = Groups::Instance();
    QuizValues* values = QuizValues::Instance();
    ASSERT_TRUE(geo && levels && groups && values);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_EQ(Geography::Instance(), geo);  // one instance

    ASSERT_FALSE(geo->Countries.empty());
    EXPECT_EQ(geo->Countries[0]->Country, "United States");
    for (const auto& c : geo->Countries) EXPECT_NE(c->Flag, nullptr) << c->Country;
    EXPECT_EQ(geo->ActiveCountries().size(), geo->Countries.size());

    // Flags are pictures by identity: a group's picture is the very flag of its country.
    const engine::Sprite* romania = nullptr;
    for (const auto& c : geo->Countries)
        if (c->ISO == "RO") romania = c->Flag;
    bool found = false;
    for (const auto& g : groups->images)
        for (const auto* s : g.sprites) found = found || s == romania;
    EXPECT_TRUE(found);

    EXPECT_EQ(levels->itemsInLevel, 5);
    EXPECT_GE(levels->Count(LevelType::Category_Title), static_cast<int>(geo->ActiveCountries().size()));
    ASSERT_FALSE(values->heroPrices.empty());
    EXPECT_EQ(values->heroPrices[0].heroName, "Postman_default");
}

// A capital named after its country is spelled as the country is ("São Tomé" in "São Tomé
// and Príncipe", not "Sao Tome").
TEST_F(ContentLoadTest, ACapitalInsideItsCountrysNameIsSpelledTheSame) {
    auto plain = [](std::string s) {
        static const std::pair<const char*, const char*> accents[] = {
            {"á", "a"}, {"à", "a"}, {"â", "a"}, {"ã", "a"}, {"ä", "a"}, {"é", "e"},
            {"è", "e"}, {"ê", "e"}, {"í", "i"}, {"ó", "o"}, {"ô", "o"}, {"õ", "o"},
            {"ö", "o"}, {"ú", "u"}, {"ü", "u"}, {"ç", "c"}, {"ñ", "n"}};
        for (const auto& [from, to] : accents)
            for (std::size_t at; (at = s.find(from)) != std::string::npos;)
                s.replace(at, std::string(from).size(), to);
        return s;
    };
    Geography* geo = Geography::Instance();
    ASSERT_NE(geo, nullptr);
    int checked = 0;
    for (const auto& c : geo->Countries) {
        if (c->Capital.empty() || c->Capital == "none" || plain(c->Country).rfind(plain(c->Capital), 0) != 0)
            continue;
        ++checked;
        EXPECT_EQ(c->Country.rfind(c->Capital, 0), 0u) << c->Capital << " in " << c->Country;
    }
    EXPECT_GE(checked, 5);
}

TEST_F(ContentLoadTest, LetteringMaskIsACloneableFullRectImageOfTheMaskPicture) {
    Geography* geo = Geography::Instance();
    ASSERT_TRUE(geo);
    Geography::Record bolivia;
    for (const auto& c : geo->Countries)
        if (c->ISO == "BO") bolivia = c;
    ASSERT_TRUE(bolivia && bolivia->TextMaskGo);
    auto* parent = Canvas().CreateChild("Flag");
    engine::GameObject* mask = engine::GameObject::Instantiate(*bolivia->TextMaskGo, parent);
    auto* image = mask->GetComponent<engine::Image>();
    ASSERT_TRUE(image && image->sprite);
    EXPECT_EQ(image->sprite->name, "masks/BO");
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(mask->rect.anchorMin.x, 0);
    EXPECT_EQ(mask->rect.anchorMax.y, 1);
    // A copied record shares the template.
    Geography::Container copy(*bolivia);
    EXPECT_EQ(copy.TextMaskGo, bolivia->TextMaskGo);
}

TEST_F(ContentLoadTest, ANewEngineLoadsTheAssetAgainWithItsOwnPictures) {
    Geography* first = Geography::Instance();
    ASSERT_TRUE(first && !first->Countries.empty());
    first->Countries[0]->enabled = false;  // visible only in the old instance
    automation.reset();
    engine.reset();
    engine = std::make_unique<engine::Engine>(backend, testing_support::DataRoots(), &prefs);
    Geography* second = Geography::Instance();
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->Countries[0]->enabled);
    EXPECT_EQ(second->Countries[0]->Flag, engine->GetResources().Load<engine::Sprite>("flags/US"));
}

struct Missing : AssetSingleton<Missing> {
    static constexpr const char* kAssetName = "NoSuchAsset";
    static std::unique_ptr<Missing> Read(const nlohmann::json&, ContentReader&) {
        return std::make_unique<Missing>();
    }
};

TEST_F(ContentLoadTest, MissingAssetLeavesInstanceEmpty) {
    engine::LogCapture log;
    EXPECT_EQ(Missing::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("data/assets/NoSuchAsset.json"));
}

// Counts the hook to show it runs on every access, and loads the file named by kAssetName.
struct CountingValues : AssetSingleton<CountingValues> {
    static constexpr const char* kAssetName = "QuizValues";
    static std::unique_ptr<CountingValues> Read(const nlohmann::json& document, ContentReader& reader) {
        auto v = std::make_unique<CountingValues>();
        reader.Int(document, "", "TotalNews", v->totalNews);
        return v;
    }
    void OnInstanceCreated() override { ++hooks; }
    int totalNews = 0;
    int hooks = 0;
};

TEST_F(ContentLoadTest, InstanceRunsTheHookOnEveryAccessAndTestsCanReplaceIt) {
    CountingValues::Instance();
    CountingValues* v = CountingValues::Instance();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->hooks, 2);
    EXPECT_EQ(v->totalNews, 149);

    auto fixture = std::make_unique<CountingValues>();
    fixture->totalNews = 3;
    CountingValues::ReplaceInstance(std::move(fixture));
    EXPECT_EQ(CountingValues::Instance()->totalNews, 3);
    CountingValues::DropInstance();
    EXPECT_EQ(CountingValues::Instance()->totalNews, 149);
    CountingValues::DropInstance();
}

// Loader messages name the file and the JSON path.
TEST(ContentReaderTest, ProblemsNameFileAndPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"Countries":[{"Country":"A","Flag":"flags/A"},{"Country":"B","Flag":"flags/A","Area":"big"}]})",
         "data/assets/Geography.json: /Countries/1/Area: expected a whole number"},
        {R"({"Countries":[{"Country":"A","Flag":"flags/A","Area":12.5}]})",
         "data/assets/Geography.json: /Countries/0/Area: expected a whole number"},
        {R"({"Countries":[{"Country":"A","Flag":"flags/A","Population":3000000000}]})",
         "data/assets/Geography.json: /Countries/0/Population: expected a whole number from -2147483648 to "
         "2147483647"},
        {R"({"Countries":[{"Country":"A","Flag":"flags/A","Area":1e300}]})",
         "data/assets/Geography.json: /Countries/0/Area: expected a whole number from -2147483648 to "
         "2147483647"},
        {R"({"Countries":[{"Country":"A","Flag":"flags/ZZ"}]})",
         "data/assets/Geography.json: /Countries/0/Flag: no picture named \"flags/ZZ\""},
        {R"({"Countries":[{"Country":"A"}]})", "data/assets/Geography.json: /Countries/0/Flag: missing"},
        {R"({"Countries":[{"Country":"A","Flag":"flags/A","TextMaskGo":"masks/ZZ"}]})",
         "data/assets/Geography.json: /Countries/0/TextMaskGo: no picture named \"masks/ZZ\""},
        {R"({"Countries":[{"Country":"A","Flag":"flags/A","enabled":"yes"}]})",
         "data/assets/Geography.json: /Countries/0/enabled: expected true or false"},
        {R"({"Countries":[7]})", "data/assets/Geography.json: /Countries/0: expected a JSON object"},
        {R"({"Countries":{}})", "data/assets/Geography.json: /Countries: expected a list"},
        {R"([])", "data/assets/Geography.json: /: expected a JSON object"},
    };
    engine::Sprite a;
    auto lookup = [&a](std::string_view name) -> const engine::Sprite* {
        return name == "flags/A" ? &a : nullptr;
    };
    for (const auto& c : cases) {
        ContentReader reader(Geography::FileLabel(), lookup);
        auto geo = Geography::FromJson(nlohmann::json::parse(c.json, nullptr, false), reader);
        ASSERT_EQ(reader.Errors().size(), 1u) << c.json;
        EXPECT_EQ(reader.Errors()[0], c.message);
    }
    // Good fields of a record with a bad one still load; the bad one keeps its initial value.
    ContentReader reader(Geography::FileLabel(), lookup);
    auto geo = Geography::FromJson(
        nlohmann::json::parse(
            R"({"Countries":[{"Country":"A","Flag":"flags/A","Area":"x","Birth":"1990"}]})"),
        reader);
    ASSERT_TRUE(geo && geo->Countries.size() == 1);
    EXPECT_EQ(geo->Countries[0]->Birth, "1990");
    EXPECT_EQ(geo->Countries[0]->Area, 0);
    EXPECT_EQ(geo->Countries[0]->Flag, &a);
}

// Counts from content are held to ranges the game's arithmetic can hold; a value outside is
// reported and the field keeps its initial value.
TEST(ContentReaderTest, CountsOutsideTheirSaneRangeAreReported) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case levels[] = {
        {R"({"itemsInLevel":1000000000})",
         "data/assets/Levels.json: /itemsInLevel: expected a whole number from 1 to 100"},
        {R"({"itemsInLevel":1e300})",
         "data/assets/Levels.json: /itemsInLevel: expected a whole number from 1 to 100"},
    };
    for (const auto& c : levels) {
        ContentReader reader(Levels::FileLabel());
        auto l = Levels::FromJson(nlohmann::json::parse(c.json), reader);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->itemsInLevel, 5) << c.json;
        EXPECT_EQ(reader.Errors(), std::vector<std::string>{c.message});
    }
    const Case values[] = {
        {R"({"DefaultLevelTime":2000000000})",
         "data/assets/QuizValues.json: /DefaultLevelTime: expected a whole number from 1 to 86400"},
        {R"({"TotalNews":100000})",
         "data/assets/QuizValues.json: /TotalNews: expected a whole number from 0 to 9999"},
        {R"({"stockEnergy":0})",
         "data/assets/QuizValues.json: /stockEnergy: expected a whole number from 1 to 100000"},
        {R"({"timeInSecondNeedFromRestoreOneEnergy":1e300})",
         "data/assets/QuizValues.json: /timeInSecondNeedFromRestoreOneEnergy: expected a number of at most "
         "3.4e38 "
         "either way"},
        {R"({"timeInSecondNeedFromRestoreOneEnergy":0})",
         "data/assets/QuizValues.json: /timeInSecondNeedFromRestoreOneEnergy: expected seconds from 1 to "
         "86400"},
        {R"({"countEnergyIsBuyFromVideo":1e20})",
         "data/assets/QuizValues.json: /countEnergyIsBuyFromVideo: expected a whole number from 0 to 255"},
    };
    for (const auto& c : values) {
        ContentReader reader(QuizValues::FileLabel());
        auto v = QuizValues::FromJson(nlohmann::json::parse(c.json), reader);
        ASSERT_TRUE(v);
        EXPECT_EQ(reader.Errors(), std::vector<std::string>{c.message});
        const QuizValues initial;
        EXPECT_EQ(v->DefaultLevelTime, initial.DefaultLevelTime);
        EXPECT_EQ(v->TotalNews, initial.TotalNews);
        EXPECT_EQ(v->stockEnergy, initial.stockEnergy);
        EXPECT_EQ(v->timeInSecondNeedFromRestoreOneEnergy, initial.timeInSecondNeedFromRestoreOneEnergy);
        EXPECT_EQ(v->countEnergyIsBuyFromVideo, initial.countEnergyIsBuyFromVideo);
    }
    ContentReader reader(PlayerXP::FileLabel());
    auto xp = PlayerXP::FromJson(
        nlohmann::json::parse(
            R"({"settings":[10,3000000000],"gameLevelTypeProgresses":[{"maxLevels":1e12}]})"),
        reader);
    ASSERT_TRUE(xp);
    EXPECT_EQ(xp->settings, std::vector<int>{10});
    EXPECT_EQ(
        reader.Errors(),
        (std::vector<std::string>{
            "data/assets/PlayerXP.json: /settings/1: expected a whole number from 1 to 1000000000",
            "data/assets/PlayerXP.json: /gameLevelTypeProgresses/0/maxLevels: expected a whole number from 1 "
            "to 1000000"}));
}

TEST(ContentReaderTest, GroupsLeaveOutPicturesThatDoNotExist) {
    engine::Sprite a;
    ContentReader reader(Groups::FileLabel(), [&a](std::string_view name) -> const engine::Sprite* {
        return name == "flags/A" ? &a : nullptr;
    });
    auto groups = Groups::FromJson(
        nlohmann::json::parse(R"({"images":[{"duplicatesNeeded":true,"sprites":["flags/A","flags/gone"]}],
                                 "texts":[{"values":["A",5]}]})"),
        reader);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->images.size(), 1u);
    EXPECT_TRUE(groups->images[0].duplicatesNeeded);
    EXPECT_EQ(groups->images[0].sprites, std::vector<const engine::Sprite*>{&a});
    EXPECT_EQ(groups->texts[0].values, std::vector<std::string>{"A"});
    EXPECT_EQ(reader.Errors(),
              (std::vector<std::string>{
                  "data/assets/Groups.json: /images/0/sprites/1: no picture named \"flags/gone\"",
                  "data/assets/Groups.json: /texts/0/values/1: expected a text"}));
}

TEST(ContentReaderTest, QuizValuesKeepTheDesignedInitialValuesWhereTheAssetIsSilent) {
    ContentReader reader(QuizValues::FileLabel());
    auto v = QuizValues::FromJson(
        nlohmann::json::parse(R"({"DefaultLives":4,"countEnergyIsBuyFromVideo":300})"), reader);
    ASSERT_TRUE(v);
    EXPECT_EQ(reader.Errors(),
              std::vector<std::string>{"data/assets/QuizValues.json: /countEnergyIsBuyFromVideo: "
                                       "expected a whole number from 0 to 255"});
    EXPECT_EQ(v->DefaultLives, 4);
    EXPECT_EQ(v->countEnergyIsBuyFromVideo, 5);
    const int ints[] = {
        v->DefaultLevelTime,    v->DefaultHint50_50, v->DefaultHintSkip, v->DefaultHintRestoreTime,
        v->PriceAdditionalLive, v->PriceHint50_50,   v->PriceHintSkip,   v->PriceFirstLetter,
        v->LevelUpReward,       v->TotalNews,        v->stockEnergy,     v->needEnergyFromStartLevel};
    const int defaults[] = {15, 2, 1, 10, 1000, 10, 10, 1, 50, 149, 30, 5};
    EXPECT_TRUE(std::equal(std::begin(ints), std::end(ints), std::begin(defaults)));
    EXPECT_EQ(v->timeInSecondNeedFromRestoreOneEnergy, 600.f);
    EXPECT_TRUE(v->heroPrices.empty());
}

}  // namespace
