#include "quiz/QuestionGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Groups.h"
#include "content/Levels.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"

namespace {

// A small world: countries "C0".."Cn-1", each with its own flag, capital and one of three
// continents, and a level list naming them in order.
class QuestionGeneratorTest : public testing_support::EngineFixture {
protected:
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    Geography* geo = nullptr;
    Levels* levels = nullptr;
    Groups* groups = nullptr;
    QuestionGenerator gen;

    void SetUp() override {
        EngineFixture::SetUp();
        Vars::Reload();
        World(200);
    }
    void TearDown() override {
        Geography::DropInstance();
        Levels::DropInstance();
        Groups::DropInstance();
        EngineFixture::TearDown();
    }

    const engine::Sprite* Flag(int i) {
        while (static_cast<int>(sprites.size()) <= i) sprites.push_back(std::make_unique<engine::Sprite>());
        return sprites[static_cast<std::size_t>(i)].get();
    }
    // `countries` records, `listLength` level-list entries (default: one per country).
    void World(int countries, int listLength = -1) {
        auto g = std::make_unique<Geography>();
        for (int i = 0; i < countries; ++i) {
            auto c = std::make_shared<Geography::Container>();
            c->Country = "C" + std::to_string(i);
            c->Capital = "Cap" + std::to_string(i);
            c->Continent = "K" + std::to_string(i % 3);
            c->Birth = std::to_string(1800 + i);
            c->Flag = Flag(i);
            g->Countries.push_back(c);
        }
        geo = g.get();
        Geography::ReplaceInstance(std::move(g));
        auto l = std::make_unique<Levels>();
        for (int i = 0; i < (listLength < 0 ? countries : listLength); ++i) {
            Levels::Level e{"C" + std::to_string(i)};
            l->list.push_back(e);
            l->listCatagoryTitle.push_back(e);
            l->listLogoLetters.push_back(e);
        }
        levels = l.get();
        Levels::ReplaceInstance(std::move(l));
        auto gr = std::make_unique<Groups>();
        groups = gr.get();
        Groups::ReplaceInstance(std::move(gr));
    }
    Geography::Record& Country(int i) { return geo->Countries[static_cast<std::size_t>(i)]; }
    static std::vector<std::string> Names(const std::vector<Geography::Record>& list) {
        std::vector<std::string> out;
        for (const auto& c : list) out.push_back(c ? c->Country : "<null>");
        return out;
    }
};

std::set<int> AsSet(const std::vector<int>& v) {
    return {v.begin(), v.end()};
}

TEST_F(QuestionGeneratorTest, LevelsAskTheirTableOfPositions) {
    struct Case {
        int level;
        int first, last;  // the positions come from first..last
        int count;        // ordinary levels take the whole range, review levels ten of it
    };
    const Case cases[] = {
        {1, 1, 5, 5},    {2, 6, 10, 5},   {3, 11, 15, 5},  {4, 16, 20, 5},   {5, 1, 16, 10},
        {6, 21, 25, 5},  {7, 26, 30, 5},  {8, 31, 35, 5},  {9, 36, 40, 5},   {10, 21, 36, 10},
        {11, 41, 45, 5}, {12, 46, 50, 5}, {14, 56, 60, 5}, {15, 37, 52, 10}, {20, 53, 68, 10},
    };
    for (const auto& c : cases)
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            engine::Random::Seed(seed);
            const auto positions = gen.GetQuestionIndexes(c.level, 199);
            const auto unique = AsSet(positions);
            EXPECT_EQ(positions.size(), static_cast<std::size_t>(c.count)) << "level " << c.level;
            EXPECT_EQ(unique.size(), positions.size()) << "level " << c.level << ": repeats";
            EXPECT_GE(*unique.begin(), c.first) << "level " << c.level;
            EXPECT_LE(*unique.rbegin(), c.last) << "level " << c.level;
        }
}

TEST_F(QuestionGeneratorTest, RangesPastTheListAreToppedUpWithRandomPositionsInsideIt) {
    World(30);  // positions 0..29; sequential ranges stop before 29
    struct Case {
        int level;
        std::size_t count;
        std::vector<int> mustHold;
    };
    const Case cases[] = {
        {7, 5, {26, 27, 28}},                        // 26..28, then two drawn
        {10, 10, {21, 22, 23, 24, 25, 26, 27, 28}},  // review: 21..28, then two drawn
        {41, 5, {}},                                 // far past the list: wholly random
        {45, 10, {}},                                // a review level far past it: ten at random
    };
    for (const auto& c : cases)
        for (std::uint32_t seed : {4u, 5u, 6u, 7u}) {
            engine::Random::Seed(seed);
            const auto positions = gen.GetQuestionIndexes(c.level, 29);
            const auto unique = AsSet(positions);
            EXPECT_EQ(positions.size(), c.count) << "level " << c.level;
            EXPECT_EQ(unique.size(), positions.size()) << "level " << c.level;
            EXPECT_GE(*unique.begin(), 0);
            EXPECT_LE(*unique.rbegin(), 29);
            for (int p : c.mustHold) EXPECT_TRUE(unique.count(p)) << "level " << c.level << " lacks " << p;
        }
}

TEST_F(QuestionGeneratorTest, ShortOrOddListsNeverGiveAPositionOutsideTheList) {
    struct Case {
        const char* what;
        int countries, listLength, level;
        std::size_t count;
    };
    const Case cases[] = {
        {"list shorter than the catalogue", 60, 8, 3, 5},
        {"review on a short list", 60, 8, 5, 8},  // only 8 positions exist
        {"list of three entries", 60, 3, 1, 3},
        {"list of one entry", 60, 1, 2, 1},
        {"counter below 1", 60, 60, 0, 5},
        {"empty catalogue", 0, 10, 1, 5},  // nothing to draw from: the fixed range only
    };
    for (const auto& c : cases) {
        World(c.countries, c.listLength);
        for (std::uint32_t seed : {8u, 9u}) {
            engine::Random::Seed(seed);
            const auto positions = gen.GetQuestionIndexes(c.level, c.listLength - 1);
            for (int p : positions) {
                EXPECT_GE(p, 0) << c.what;
                EXPECT_LT(p, c.listLength) << c.what;
            }
            EXPECT_EQ(AsSet(positions).size(), positions.size()) << c.what;
            EXPECT_EQ(positions.size(), c.count) << c.what;
        }
    }
}

// A level size beyond what the loader allows (a fixture, a later writer) is held to the limit
// instead of overflowing the review level's double size.
TEST_F(QuestionGeneratorTest, AHugeLevelSizeIsHeldToTheLimit) {
    levels->itemsInLevel = std::numeric_limits<int>::max();
    for (int level : {1, 5, 7}) {
        const auto positions = gen.GetQuestionIndexes(level, 199);
        EXPECT_LE(positions.size(), 200u) << level;  // twice the largest level size
        EXPECT_FALSE(positions.empty()) << level;
        for (int p : positions) EXPECT_TRUE(p >= 0 && p < 200) << level << ": " << p;
        EXPECT_EQ(AsSet(positions).size(), positions.size()) << level;
    }
}

TEST_F(QuestionGeneratorTest, GeneratesFromTheModesCounterAndSkipsNamesMissingFromTheCatalogue) {
    Vars::Logo_Letters.SetValue(2);
    gen.levelType = LevelType::Logo_Letters;
    levels->listLogoLetters[8].Country = "Atlantis";
    engine::LogCapture log;
    gen.GenerateQuestionCustom();

    std::set<std::string> asked;
    for (const auto& q : gen.questions) {
        ASSERT_TRUE(q.Country());
        EXPECT_EQ(q.LevelType(), LevelType::Logo_Letters);
        asked.insert(q.Country()->Country);
    }
    EXPECT_EQ(asked, (std::set<std::string>{"C6", "C7", "C9", "C10"}));
    EXPECT_EQ(gen.totalQuestions, 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Atlantis"));
}

TEST_F(QuestionGeneratorTest, DailyTaskNamesKeepTheirOrderAndTheRingShowsThemInTurn) {
    const std::vector<std::string> task{"C3", "C1", "C4", "C0", "C2"};
    gen.dailyTaskCountryNames = &task;
    gen.GenerateQuestionCustom();
    ASSERT_EQ(gen.totalQuestions, 5);

    // Every answer right at once: q1, q3, q0, q4, q2 of the generated order.
    std::vector<std::string> met;
    while (const Question* q = gen.CreateNextQuestion()) {
        met.push_back(q->Country()->Country);
        gen.RemoveCurrentQuestion();
    }
    EXPECT_EQ(met, (std::vector<std::string>{"C1", "C0", "C3", "C2", "C4"}));

    // A wrong answer keeps the question; the next advance moves on from it.
    const std::vector<std::string> three{"C5", "C6", "C7"};
    gen.dailyTaskCountryNames = &three;
    gen.GenerateQuestionCustom();
    EXPECT_EQ(gen.totalQuestions, 3);
    EXPECT_EQ(gen.CreateNextQuestion()->Country()->Country, "C6");
    EXPECT_EQ(gen.CurrentQuestion()->Country()->Country, "C6");
    EXPECT_EQ(gen.CreateNextQuestion()->Country()->Country, "C7");
}

TEST_F(QuestionGeneratorTest, FakesComeFromTheModesLookAlikeGroup) {
    Country(7)->enabled = false;  // before the active list is first built
    // Pictures 5, 6, 7 (7 disabled) and 199 (nobody's: sprite 250); names C5, C8, "Nowhere".
    groups->images.push_back({false, {Flag(5), Flag(6), Flag(7), Flag(250), Flag(6)}});
    groups->images.push_back({false, {Flag(5), Flag(9)}});  // a later group is never used
    groups->texts.push_back({{"C8", "C5", "Nowhere", "C10"}});
    struct Case {
        LevelType mode;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {LevelType::Title_Logo, {"C5", "C6"}},
        {LevelType::Birth_2Correct, {"C5", "C6"}},
        {LevelType::Logo_Letters, {"C5", "C6"}},
        {static_cast<LevelType>(9), {"C5", "C6"}},
        {LevelType::Category_Title, {"C5", "C8", "C10"}},
        {LevelType::Logo_Title, {"C5", "C8", "C10"}},
    };
    for (const auto& c : cases) {
        gen.levelType = c.mode;
        auto q = gen.CreateQuestion("C5");
        ASSERT_TRUE(q);
        std::vector<Geography::Record> all{q->Country()};
        all.insert(all.end(), q->Fakes().begin(), q->Fakes().end());
        EXPECT_EQ(Names(all), c.expected) << static_cast<int>(c.mode);
        EXPECT_EQ(q->Country(), Country(5)) << "the asked record itself";
    }
    gen.levelType = LevelType::Title_Logo;
    EXPECT_TRUE(gen.CreateQuestion("C20")->Fakes().empty()) << "in no group";
}

TEST_F(QuestionGeneratorTest, DuplicatePictureGroupsFabricateFakesFromTheFirstRecord) {
    groups->images.push_back({true, {Flag(240), Flag(12), Flag(241)}});  // 240, 241 belong to nobody
    auto q = gen.CreateQuestion("C12");
    ASSERT_TRUE(q);
    ASSERT_EQ(q->Fakes().size(), 2u);
    const engine::Sprite* expectedFlags[] = {Flag(240), Flag(241)};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& f = q->Fakes()[i];
        EXPECT_EQ(f->Flag, expectedFlags[i]);
        EXPECT_EQ(f->Country, "C0");
        EXPECT_EQ(f->Capital, "Cap0");
        EXPECT_NE(f, Country(0)) << "a copy, not the first record";
    }
    EXPECT_EQ(Country(0)->Flag, Flag(0)) << "the first record is left alone";
}

TEST_F(QuestionGeneratorTest, LogoCountryOffersOnlyOtherUsableCapitals) {
    World(12);
    Country(3)->Capital = "none";
    Country(4)->Capital = "Cap1";  // shares the asked country's capital
    Country(6)->Capital = "Cap5";  // a second country with capital Cap5
    groups->texts.push_back({{"C1", "C2"}});
    gen.levelType = LevelType::Logo_Country;
    gen.buttonCount = 4;
    for (std::uint32_t seed : {10u, 11u, 12u}) {
        engine::Random::Seed(seed);
        gen.questions.clear();
        auto q = gen.CreateQuestion("C1");
        ASSERT_TRUE(q);
        std::set<std::string> capitals{q->Country()->Capital};
        for (const auto& f : q->Fakes()) {
            EXPECT_NE(f->Capital, "none");
            EXPECT_TRUE(capitals.insert(f->Capital).second) << "capital twice: " << f->Capital;
            EXPECT_NE(f->Country, "C6") << "only the first country of a shared capital";
        }
        EXPECT_EQ(q->Fakes().size(), 8u) << "every usable capital, not only B - 1";

        gen.questions.push_back(*q);
        const auto& set = gen.CreateAnswears();
        ASSERT_EQ(set.buttons.size(), 4u);
        std::set<std::string> shown;
        for (const auto& a : set.buttons) shown.insert(a.country->Capital);
        EXPECT_EQ(shown.size(), 4u);
        EXPECT_TRUE(shown.count("Cap1"));
    }
}

TEST_F(QuestionGeneratorTest, AnswersAreTheAskedCountryAndDistinctOthers) {
    World(40);
    gen.buttonCount = 4;
    struct Case {
        const char* what;
        LevelType mode;
        int asked;
        std::vector<int> group;  // look-alike pictures, asked included
    };
    const Case cases[] = {
        {"no group: three random others", LevelType::Title_Logo, 2, {}},
        {"one look-alike, two random", LevelType::Title_Logo, 2, {2, 9}},
        {"more look-alikes than buttons", LevelType::Title_Logo, 2, {2, 9, 10, 11, 12, 13}},
        {"independence mode", LevelType::Birth_2Correct, 2, {}},
    };
    for (const auto& c : cases) {
        groups->images.clear();
        if (!c.group.empty()) {
            Groups::GroupImage g;
            for (int i : c.group) g.sprites.push_back(Flag(i));
            groups->images.push_back(g);
        }
        gen.levelType = c.mode;
        gen.buttonCount = c.mode == LevelType::Birth_2Correct ? 2 : 4;
        for (std::uint32_t seed : {20u, 21u, 22u, 23u}) {
            engine::Random::Seed(seed);
            gen.questions.clear();
            gen.questions.push_back(*gen.CreateQuestion("C" + std::to_string(c.asked)));
            const auto& set = gen.CreateAnswears();
            ASSERT_EQ(set.buttons.size(), static_cast<std::size_t>(gen.buttonCount)) << c.what;
            EXPECT_TRUE(set.word.empty());
            std::set<std::string> names;
            int askedSeen = 0;
            for (const auto& a : set.buttons) {
                names.insert(a.country->Country);
                askedSeen += a.country == Country(c.asked);
            }
            EXPECT_EQ(names.size(), set.buttons.size()) << c.what << ": a name twice";
            EXPECT_EQ(askedSeen, 1) << c.what;
            for (std::size_t k = 0; k < set.buttons.size(); ++k) {
                if (c.mode == LevelType::Birth_2Correct)
                    EXPECT_EQ(set.buttons[k].yesNo, std::optional<bool>(k == 0)) << c.what;
                else
                    EXPECT_FALSE(set.buttons[k].yesNo.has_value()) << c.what;
            }
            if (c.group.size() > 1 && c.group.size() <= 4) {
                std::size_t inGroup = 0;
                for (const auto& a : set.buttons)
                    for (int i : c.group) inGroup += a.country == Country(i);
                EXPECT_EQ(inGroup, c.group.size()) << c.what << ": look-alikes come first";
            }
        }
    }
}

TEST_F(QuestionGeneratorTest, ATinyCatalogueGivesFewerAnswersInsteadOfHanging) {
    World(3);
    Country(2)->Country = "C1";  // two records, one name: only two names exist
    gen.buttonCount = 4;
    gen.questions.push_back(*gen.CreateQuestion("C0"));
    engine::LogCapture log;
    std::multiset<std::string> names;
    for (const auto& a : gen.CreateAnswears().buttons) names.insert(a.country->Country);
    EXPECT_EQ(names, (std::multiset<std::string>{"C0", "C1"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(QuestionGeneratorTest, LetterModeAnswersWithTheNameAndEmptyListsAnswerNothing) {
    gen.levelType = LevelType::Logo_Letters;
    EXPECT_EQ(gen.CreateNextQuestion(), nullptr);
    EXPECT_TRUE(gen.CreateAnswears().buttons.empty());
    EXPECT_TRUE(gen.CreateAnswears().word.empty());
    gen.questions.push_back(*gen.CreateQuestion("C42"));
    const auto& set = gen.CreateAnswears();
    EXPECT_EQ(set.word, "C42");
    EXPECT_TRUE(set.buttons.empty());
}

TEST_F(QuestionGeneratorTest, LogicalCorrectnessFollowsTheMode) {
    // C3 and C6 share continent K0; C4 lies on K1; the copy has C3's fields but another address.
    const auto copy = std::make_shared<Geography::Container>(*Country(3));
    struct Case {
        LevelType mode;
        const Geography::Container* answer;
        std::optional<bool> yesNo;
        bool statementTrue;
        bool expected;
    };
    const Case cases[] = {
        {LevelType::Title_Logo, Country(3).get(), {}, false, true},
        {LevelType::Title_Logo, copy.get(), {}, false, false},
        {LevelType::Logo_Country, Country(6).get(), {}, false, false},
        {LevelType::Logo_Letters, Country(3).get(), {}, false, true},
        {LevelType::Category_Title, Country(6).get(), {}, false, true},
        {LevelType::Category_Title, Country(4).get(), {}, false, false},
        {LevelType::Category_Title, nullptr, {}, false, false},
        {LevelType::Birth_2Correct, Country(4).get(), true, true, true},
        {LevelType::Birth_2Correct, Country(3).get(), true, false, false},
        {LevelType::Birth_2Correct, Country(4).get(), false, false, true},
        {LevelType::Birth_2Correct, Country(3).get(), std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        gen.levelType = c.mode;
        gen.questions.clear();
        gen.questions.push_back(*gen.CreateQuestion("C3"));
        EXPECT_EQ(gen.SetLogicalCorrect(c.answer, c.yesNo, c.statementTrue), c.expected)
            << static_cast<int>(c.mode) << " " << (c.answer ? c.answer->Country : "null");
    }
    gen.questions.clear();
    EXPECT_FALSE(gen.SetLogicalCorrect(Country(3).get(), {}, false)) << "no current question";
}

}  // namespace
