#include "content/Levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Extensions.h"
#include "content/Question.h"
#include "engine/platform/Random.h"
#include "quiz/QuizModes.h"
#include "services/LevelTypeExtention.h"
#include "services/Localization.h"
#include "support/EngineFixture.h"

namespace {

Levels::List L(std::vector<std::string> names) {
    Levels::List out;
    for (auto& n : names) out.push_back({std::move(n)});
    return out;
}

std::vector<std::string> Names(const Levels::List& list) {
    std::vector<std::string> out;
    for (const auto& l : list) out.push_back(l.Country);
    return out;
}

TEST(LevelsTest, GetListPicksTheModesList) {
    Levels levels;
    levels.list = L({"none", "A", "none", "B"});
    levels.listCatagoryTitle = L({"C1", "C2", "C3"});
    levels.listLogoLetters = L({"L1"});
    struct Case {
        int levelType;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, {"none", "A", "none", "B"}}, {1, {"C1", "C2", "C3"}},          {2, {"A", "B"}},
        {3, {"none", "A", "none", "B"}}, {4, {"none", "A", "none", "B"}},  {5, {"L1"}},
        {7, {"none", "A", "none", "B"}}, {-1, {"none", "A", "none", "B"}},
    };
    for (const auto& c : cases) {
        auto lt = static_cast<LevelType>(c.levelType);
        EXPECT_EQ(Names(levels.GetList(lt)), c.expected) << c.levelType;
        EXPECT_EQ(levels.Count(lt), static_cast<int>(c.expected.size())) << c.levelType;
    }
    // The independence mode has its own list once the data gives one; no other mode uses it.
    levels.listBirth = L({"B1", "B2"});
    EXPECT_EQ(Names(levels.GetList(LevelType::Birth_2Correct)), (std::vector<std::string>{"B1", "B2"}));
    EXPECT_EQ(Names(levels.GetList(LevelType::Logo_Title)),
              (std::vector<std::string>{"none", "A", "none", "B"}));
}

TEST(LevelsTest, LogoCountryListIsCachedOnceNonEmpty) {
    Levels levels;
    EXPECT_TRUE(levels.list_logo_country().empty());
    levels.listAll() = L({"none", "A", "none", "B"});  // an empty cache is rebuilt
    EXPECT_EQ(Names(levels.list_logo_country()), (std::vector<std::string>{"A", "B"}));
    levels.listAll().push_back({"C"});
    EXPECT_EQ(levels.Count(LevelType::Logo_Country), 2);
}

TEST(LevelsTest, ReadsTheEarlierNameOfTheCategoryList) {
    struct Case {
        const char* json;
        std::vector<std::string> category;
        std::size_t errors;
    };
    const Case cases[] = {
        {R"({"listLetters":[{"Country":"Old"}]})", {"Old"}, 0},
        {R"({"listCatagoryTitle":[{"Country":"New"}]})", {"New"}, 0},
        {R"({"listCatagoryTitle":[{"Country":"New"}],"listLetters":[{"Country":"Old"}]})", {"New"}, 1},
    };
    for (const auto& c : cases) {
        ContentReader reader(Levels::FileLabel());
        auto levels = Levels::FromJson(nlohmann::json::parse(c.json), reader);
        ASSERT_TRUE(levels);
        EXPECT_EQ(Names(levels->listAllCatagoryTitle()), c.category) << c.json;
        EXPECT_EQ(reader.Errors().size(), c.errors) << c.json;
    }
    ContentReader reader(Levels::FileLabel());
    auto levels =
        Levels::FromJson(nlohmann::json::parse(R"({"itemsInLevel":0,"list":[{"Country":3}]})"), reader);
    EXPECT_EQ(levels->itemsInLevel, 5);
    EXPECT_EQ(reader.Errors(),
              (std::vector<std::string>{
                  "data/assets/Levels.json: /itemsInLevel: expected a whole number from 1 to 100",
                  "data/assets/Levels.json: /list/0/Country: expected a text"}));
}

Geography::Record Rec(std::string name) {
    auto c = std::make_shared<Geography::Container>();
    c->Country = std::move(name);
    return c;
}

TEST(QuestionTest, FewerThanTwoFakesKeepTheirOrder) {
    engine::Random::Seed(3);
    Question none(LevelType::Logo_Title, {Rec("A")});
    none.RandomizeFakes();
    EXPECT_EQ(none.Country()->Country, "A");
    EXPECT_TRUE(none.Fakes().empty());
    EXPECT_EQ(none.LevelType(), LevelType::Logo_Title);

    auto b = Rec("B");
    Question one(LevelType::Title_Logo, {Rec("A"), b});
    one.RandomizeFakes();
    ASSERT_EQ(one.Fakes().size(), 1u);
    EXPECT_EQ(one.Fakes()[0], b);

    Question empty(LevelType::Title_Logo, {});
    EXPECT_EQ(empty.Country(), nullptr);
}

TEST(QuestionTest, RandomizeFakesReordersOnlyTheFakes) {
    engine::Random::Seed(3);
    std::vector<Geography::Record> records = {Rec("Asked"), Rec("F1"), Rec("F2"), Rec("F3"), Rec("F4")};
    Question q(LevelType::Birth_2Correct, records);
    std::vector<Geography::Record> fakes(records.begin() + 1, records.end());
    EXPECT_EQ(q.Fakes(), fakes);
    bool moved = false;
    for (int i = 0; i < 5; ++i) {
        q.RandomizeFakes();
        EXPECT_EQ(q.Country(), records[0]);
        EXPECT_TRUE(std::is_permutation(q.Fakes().begin(), q.Fakes().end(), fakes.begin(), fakes.end()));
        moved = moved || q.Fakes() != fakes;
    }
    EXPECT_TRUE(moved);
}

// The shuffle's exact steps matter: the catalogue's order, the letter grid and the questions
// of a seeded level (the recorded answers of the quiz scripts) depend on them. With two
// elements every draw of 1 swaps them, so the result is the parity of the number of 1s drawn.
TEST(ExtensionsTest, RandomizeSwapsTheFirstElementWithEachDraw) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random::Seed(seed);
        int ones = 0;
        for (int k = 0; k < 4; ++k) ones += engine::Random::Range(0, 2);
        engine::Random::Seed(seed);
        std::vector<int> v = {10, 20};
        Extensions::Randomize(v);
        EXPECT_EQ(v, (ones % 2 ? std::vector<int>{20, 10} : std::vector<int>{10, 20})) << seed;
    }
    engine::Random::Seed(9);
    std::string letters = "ABCDEFG";
    std::string& same = Extensions::Randomize(letters);
    EXPECT_EQ(&same, &letters);
    EXPECT_TRUE(std::is_permutation(letters.begin(), letters.end(), std::string("ABCDEFG").begin()));
    std::vector<int> empty, single = {1};
    Extensions::Randomize(empty);
    Extensions::Randomize(single);
    EXPECT_EQ(single, std::vector<int>{1});
}

class LevelTypeNameTest : public testing_support::EngineFixture {};

TEST_F(LevelTypeNameTest, LocalizeGivesTheModesTranslatedName) {
    Localization::ChangeLanguage(std::string("English"));
    EXPECT_EQ(LevelTypeExtention::Localize(LevelType::Category_Title), "Continents");
    EXPECT_EQ(LevelTypeExtention::Localize(static_cast<LevelType>(7)), "");
    EXPECT_EQ(LevelTypeExtention::Localize(static_cast<LevelType>(-1)), "");
    Localization::ChangeLanguage(std::string("Russian"));
    EXPECT_EQ(LevelTypeExtention::Localize(LevelType::Category_Title), "Континенты");
    EXPECT_EQ(LevelTypeExtention::Localize(LevelType::Logo_Letters), "Буквы");
    Localization::Reset();
}

// The daily tasks read a mode's level counter here, the quiz through its mode table: both must
// name the saved variable called after the mode.
TEST(LevelTypeTest, EachModesCounterIsTheVariableNamedAfterIt) {
    for (int m = 0; m < kLevelTypeCount; ++m) {
        const auto lt = static_cast<LevelType>(m);
        EXPECT_EQ(&LevelTypeExtention::Counter(lt), QuizModes::Of(lt).counter) << m;
        EXPECT_EQ(LevelTypeExtention::Counter(lt).Name(), LevelTypeName(lt));
    }
}

TEST(LevelTypeTest, NumbersAndNamesAreFixed) {
    const char* names[] = {"Title_Logo", "Category_Title", "Logo_Country",
                           "Logo_Title", "Birth_2Correct", "Logo_Letters"};
    for (int i = 0; i < kLevelTypeCount; ++i) {
        EXPECT_EQ(LevelTypeName(static_cast<LevelType>(i)), names[i]);
        EXPECT_EQ(LevelTypeFromName(names[i]), static_cast<LevelType>(i));
    }
    EXPECT_EQ(LevelTypeFromName("Logo"), std::nullopt);
    EXPECT_EQ(LevelTypeName(static_cast<LevelType>(6)), "");
}

}  // namespace
