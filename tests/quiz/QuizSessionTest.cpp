// The rules of a level on their own: a small catalogue, no layout, no screen.
#include "quiz/QuizSession.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/Groups.h"
#include "content/Levels.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"

namespace {

using Ending = QuizSession::Ending;
using Card = QuizSession::Card;
using Kind = QuizSession::HintOutcome::Kind;

constexpr LevelType kModes[] = {LevelType::Title_Logo, LevelType::Category_Title, LevelType::Logo_Country,
                                LevelType::Logo_Title, LevelType::Birth_2Correct, LevelType::Logo_Letters};

// Twelve countries "C0".."C11" on the continents K0, K1, K2 (Ci on K(i mod 3)); a level is
// the daily-task list given, so the questions come in a known order.
class QuizSessionTest : public testing_support::EngineFixture {
protected:
    Geography* geo = nullptr;
    QuizSession s;
    std::vector<std::unique_ptr<engine::Sprite>> flags;

    void SetUp() override {
        EngineFixture::SetUp();
        Vars::Reload();
        auto g = std::make_unique<Geography>();
        for (int i = 0; i < 12; ++i) {
            auto c = std::make_shared<Geography::Container>();
            c->Country = "C" + std::to_string(i);
            c->Capital = "Cap" + std::to_string(i);
            c->Continent = "K" + std::to_string(i % 3);
            c->Birth = std::to_string(1900 + i);
            flags.push_back(std::make_unique<engine::Sprite>());
            c->Flag = flags.back().get();
            g->Countries.push_back(c);
        }
        geo = g.get();
        Geography::ReplaceInstance(std::move(g));
        Levels::ReplaceInstance(std::make_unique<Levels>());
        Groups::ReplaceInstance(std::make_unique<Groups>());
    }
    void TearDown() override {
        Geography::DropInstance();
        Levels::DropInstance();
        Groups::DropInstance();
        EngineFixture::TearDown();
    }

    const QuizValues& Values() const { return QuizSession::Values(); }
    float FullTime() const { return static_cast<float>(Values().DefaultLevelTime); }
    const Geography::Container* C(int i) const { return geo->Countries[static_cast<std::size_t>(i)].get(); }

    // Starts a level asking the named countries (of the session's mode) with `lives` lives,
    // past the intro, on its first question.
    void Start(LevelType mode, std::vector<std::string> asked, int lives = 3, int levelId = 3) {
        s.levelType = mode;
        s.levelId = levelId;
        s.dailyTask = std::move(asked);
        s.Begin(/*levelCounter=*/levelId, lives - Values().DefaultLives, /*lifeSlots=*/9);
        s.NewQuestions(4);
        ASSERT_NE(s.NextQuestion(), nullptr);
        s.ComposeAnswers();
        ASSERT_TRUE(s.OpenAnswers());
    }
    int Asked() const { return std::stoi(s.generator.CurrentQuestion()->Country()->Country.substr(1)); }
    // A card showing country i; in the YES or NO modes a card with that answer.
    static Card Shows(const Geography::Container* c) { return {.country = c}; }
    Card Says(bool yes) const { return {.country = C(Asked()), .yesNo = yes}; }
    // Four cards: the asked country first, then others of other continents.
    std::vector<Card> Cards() const {
        const int a = Asked();
        return {Shows(C(a)), Shows(C((a + 1) % 12)), Shows(C((a + 2) % 12)), Shows(C((a + 4) % 12))};
    }
    // A right and a wrong card for the current question of the mode.
    std::vector<Card> RightThenWrong() const {
        if (s.Mode().judge == QuizModes::Judge::YesNo) return {Says(true), Says(false)};
        return {Shows(C(Asked())), Shows(C((Asked() + 1) % 12))};
    }
    QuizSession::Outcome Pick(std::vector<Card> cards, std::size_t i) {
        return s.Choose(cards, i, /*statementTrue=*/true);
    }
    QuizSession::Outcome Answer(bool right) {
        if (s.Mode().letters) return s.Spelled(right);
        return Pick(RightThenWrong(), right ? 0 : 1);
    }
};

// Right and wrong in every mode: a right answer takes the question away and counts the
// country; a wrong one costs a life (not in the letters), keeps the question and fills the clock.
TEST_F(QuizSessionTest, RightAndWrongInEveryMode) {
    for (LevelType mode : kModes) {
        SCOPED_TRACE(LevelTypeName(mode));
        Start(mode, {"C1", "C2", "C3"});
        const int asked = Asked();
        s.levelTime = 4;
        auto wrong = Answer(false);
        EXPECT_TRUE(wrong.counted);
        EXPECT_FALSE(wrong.right);
        EXPECT_FALSE(wrong.questionDone);
        EXPECT_EQ(wrong.ending, Ending::None);
        EXPECT_EQ(Asked(), asked);
        EXPECT_EQ(s.generator.questions.size(), 3u);
        EXPECT_EQ(s.Lives(), s.Mode().letters ? 3 : 2);
        EXPECT_FLOAT_EQ(s.levelTime, s.Mode().letters ? 4 : FullTime());

        auto right = Answer(true);
        EXPECT_TRUE(right.right);
        EXPECT_TRUE(right.questionDone);
        EXPECT_EQ(right.ending, Ending::None);
        EXPECT_FLOAT_EQ(right.after, s.Mode().nextAfter);
        EXPECT_EQ(right.answeredCountry, "C" + std::to_string(asked));
        EXPECT_EQ(s.generator.questions.size(), 2u);
        EXPECT_EQ(s.Answered(), 1);
    }
}

// How each mode judges a card against the asked country.
TEST_F(QuizSessionTest, EachModeJudgesItsOwnWay) {
    struct Case {
        LevelType mode;
        int shownOffset;  // the card shows the asked country's neighbour this far on (3: same continent)
        std::optional<bool> yesNo;
        bool statementTrue;
        bool right;
    } cases[] = {
        {LevelType::Title_Logo, 0, {}, true, true},
        {LevelType::Title_Logo, 3, {}, true, false},  // same continent, other country
        {LevelType::Logo_Country, 3, {}, true, false},
        {LevelType::Logo_Title, 0, {}, true, true},
        {LevelType::Category_Title, 3, {}, true, true},  // any country of the continent
        {LevelType::Category_Title, 1, {}, true, false},
        {LevelType::Birth_2Correct, 0, true, true, true},
        {LevelType::Birth_2Correct, 0, false, true, false},
        {LevelType::Birth_2Correct, 0, false, false, true},
        {LevelType::Birth_2Correct, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelTypeName(c.mode)) + " offset " + std::to_string(c.shownOffset));
        Start(c.mode, {"C1", "C2", "C5"});
        Card card{.country = C((Asked() + c.shownOffset) % 12), .yesNo = c.yesNo};
        std::vector<Card> cards{card};
        EXPECT_EQ(s.LogicalCorrect(card, c.statementTrue), c.right);
        EXPECT_EQ(s.Choose(cards, 0, c.statementTrue).right, c.right);
    }
}

// A made-up look-alike flag copies the first record and its name; it is never the right answer.
TEST_F(QuizSessionTest, AFabricatedCardIsNeverRight) {
    Start(LevelType::Title_Logo, {"C0", "C1"});
    s.NextQuestion();  // C0 is asked
    ASSERT_EQ(Asked(), 0);
    Geography::Container fake = *C(0);
    std::vector<Card> cards{Shows(&fake)};
    EXPECT_FALSE(s.Choose(cards, 0, true).right);
}

// Picking every country of a continent: each right pick that leaves more to find adds 2 s,
// uncapped, and the question goes on; the last one completes it.
TEST_F(QuizSessionTest, ContinentPicksAddTimeUntilTheLastOne) {
    Start(LevelType::Category_Title, {"C1", "C2"});
    const int a = Asked();
    std::vector<Card> cards{Shows(C(a)), Shows(C((a + 3) % 12)), Shows(C((a + 6) % 12)),
                            Shows(C((a + 1) % 12))};
    for (auto& c : cards) c.logicalCorrect = s.LogicalCorrect(c, true);
    EXPECT_EQ(s.LeftToFind(cards), 3);
    const float full = FullTime();
    for (std::size_t i = 0; i < 2; ++i) {
        auto out = s.Choose(cards, i, true);
        EXPECT_TRUE(out.right);
        EXPECT_TRUE(out.moreToFind);
        EXPECT_FALSE(out.questionDone);
        EXPECT_EQ(out.answeredCountry, cards[i].country->Country);
        cards[i].open = false;
        cards[i].pickedRight = true;
    }
    EXPECT_FLOAT_EQ(s.levelTime, full + 4);
    EXPECT_EQ(s.LeftToFind(cards), 1);
    auto last = s.Choose(cards, 2, true);
    EXPECT_TRUE(last.questionDone);
    EXPECT_FALSE(last.moreToFind);
    EXPECT_EQ(s.Answered(), 1);
}

// Lives at the start of a level, and the cap of what the screen can show.
TEST_F(QuizSessionTest, StartingLives) {
    const int base = Values().DefaultLives;
    struct Case {
        LevelType mode;
        int counter, extra, slots, lives;
    } cases[] = {
        {LevelType::Title_Logo, 1, 0, 9, 9},  // the very first level of the game
        {LevelType::Title_Logo, 1, 4, 9, 9},          {LevelType::Title_Logo, 2, 0, 9, base},
        {LevelType::Title_Logo, 2, 2, 9, base + 2},   {LevelType::Category_Title, 1, 0, 9, base},
        {LevelType::Logo_Letters, 1, 1, 9, base + 1}, {LevelType::Logo_Title, 5, 20, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelTypeName(c.mode)) + " counter " + std::to_string(c.counter));
        s.levelType = c.mode;
        s.Begin(c.counter, c.extra, c.slots);
        EXPECT_EQ(s.Lives(), c.lives);
        EXPECT_FLOAT_EQ(s.levelTime, FullTime());
        EXPECT_TRUE(s.pauseTimer);
        EXPECT_FALSE(s.AnswersOpen());
    }
}

// The endings: the last life lost, the last question answered; nothing counts after either.
TEST_F(QuizSessionTest, EndingsAndWhetherARevivesIsOffered) {
    struct Case {
        LevelType mode;
        int rightFirst;  // right answers before the deciding one
        bool lose;
        Ending ending;
        float after;
        bool ignoreRevive;
    } cases[] = {
        {LevelType::Title_Logo, 0, true, Ending::Lost, 1, true},
        {LevelType::Title_Logo, 1, true, Ending::Lost, 1, true},
        {LevelType::Logo_Title, 2, true, Ending::Lost, 1, false},
        {LevelType::Birth_2Correct, 2, false, Ending::Won, 1.5f, false},
        {LevelType::Category_Title, 0, false, Ending::Won, 1.5f, true},
        {LevelType::Logo_Letters, 2, false, Ending::Won, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelTypeName(c.mode)) + " after " + std::to_string(c.rightFirst));
        std::vector<std::string> asked;
        for (int i = 0; i <= c.rightFirst; ++i) asked.push_back("C" + std::to_string(i + 1));
        if (c.lose) asked.push_back("C9");  // one left over: the level is lost, not won
        Start(c.mode, asked, /*lives=*/1);
        for (int i = 0; i < c.rightFirst; ++i) {
            ASSERT_TRUE(Answer(true).questionDone);
            s.NextQuestion();
            s.ComposeAnswers();
        }
        const auto cards = RightThenWrong();
        auto out = Answer(!c.lose);
        EXPECT_EQ(out.ending, c.ending);
        EXPECT_FLOAT_EQ(out.after, c.after);
        EXPECT_EQ(out.ignoreRevive, c.ignoreRevive);
        EXPECT_TRUE(s.Ended());
        EXPECT_TRUE(s.pauseTimer);
        EXPECT_FALSE(s.CanPause());
        EXPECT_FALSE((s.Mode().letters ? s.Spelled(true) : Pick(cards, 0)).counted);
        EXPECT_EQ(s.Tick(60, true), Ending::None);
    }
}

// After a revive the same question goes on with three lives and a full clock.
TEST_F(QuizSessionTest, ReviveGivesThreeLivesAndAFullClock) {
    Start(LevelType::Logo_Title, {"C1", "C2"}, /*lives=*/1);
    const int asked = Asked();
    ASSERT_EQ(Answer(false).ending, Ending::Lost);
    EXPECT_FALSE(Answer(true).counted);  // taps after the last life are ignored
    s.levelTime = 1;
    s.Revive();
    EXPECT_EQ(s.Lives(), 3);
    EXPECT_FLOAT_EQ(s.levelTime, FullTime());
    EXPECT_FALSE(s.Ended());
    EXPECT_FALSE(s.pauseTimer);
    EXPECT_EQ(Asked(), asked);
    EXPECT_TRUE(Answer(true).questionDone);

    // After a timeout with lives to spare: three, not three more.
    Start(LevelType::Logo_Title, {"C1", "C2"}, /*lives=*/5);
    s.levelTime = 0.3f;
    ASSERT_EQ(s.Tick(0.1f, true), Ending::TimedOut);
    s.Revive();
    EXPECT_EQ(s.Lives(), 3);
    EXPECT_EQ(s.Tick(1, true), Ending::None);
    EXPECT_FLOAT_EQ(s.levelTime, FullTime() - 1);
}

// The clock runs only with the cards open, the screen open and no tutorial waiting; it runs
// out once, under 0.35 s; added time stays between 0 and the full time.
TEST_F(QuizSessionTest, TheClock) {
    s.levelType = LevelType::Title_Logo;
    s.dailyTask = std::vector<std::string>{"C1", "C2"};
    s.Begin(3, 0, 9);
    s.NewQuestions(4);
    s.NextQuestion();
    s.ComposeAnswers();
    EXPECT_EQ(s.Tick(1, true), Ending::None);
    EXPECT_FLOAT_EQ(s.levelTime, FullTime());  // the intro: the cards are not open yet
    EXPECT_TRUE(s.Choose(Cards(), 0, true).held);
    ASSERT_TRUE(s.OpenAnswers());
    EXPECT_FALSE(s.OpenAnswers());

    s.Tick(1, /*screenOpen=*/false);
    EXPECT_FLOAT_EQ(s.levelTime, FullTime());
    s.isTutorial = true;
    s.Tick(1, true);
    EXPECT_FLOAT_EQ(s.levelTime, FullTime());
    s.isTutorial = false;
    s.Tick(1, true);
    EXPECT_FLOAT_EQ(s.levelTime, FullTime() - 1);

    s.AddTime(100);
    EXPECT_FLOAT_EQ(s.levelTime, FullTime());
    s.AddTime(-100);
    EXPECT_FLOAT_EQ(s.levelTime, 0);
    s.StartClock();
    EXPECT_EQ(s.Tick(FullTime() - 0.4f, true), Ending::None);
    EXPECT_EQ(s.Tick(0.1f, true), Ending::TimedOut);
    EXPECT_TRUE(s.pauseTimer);
    EXPECT_EQ(s.Tick(0.1f, true), Ending::None);
    EXPECT_FALSE(s.Choose(Cards(), 0, true).counted);

    for (int shown : {15, 10, 5, 3, 0}) EXPECT_TRUE(QuizSession::PulsesAt(shown)) << shown;
    for (int shown : {14, 11, 9, 6}) EXPECT_FALSE(QuizSession::PulsesAt(shown)) << shown;
}

// Which hints each mode offers, what a tap costs and what it gives back.
TEST_F(QuizSessionTest, HintsPricesAndEffects) {
    const QuizValues& v = Values();
    const float restore = static_cast<float>(v.DefaultHintRestoreTime);
    struct Case {
        LevelType mode;
        int levelId;
        HintType type;
        int coins;
        Kind kind;
        int price;
        float addTime;
    } cases[] = {
        {LevelType::Title_Logo, 3, HintType::FiftyFifty, v.PriceHint50_50, Kind::Used, v.PriceHint50_50,
         restore},
        {LevelType::Title_Logo, 3, HintType::FiftyFifty, v.PriceHint50_50 - 1, Kind::NoCoins,
         v.PriceHint50_50, 0},
        {LevelType::Title_Logo, 2, HintType::FiftyFifty, 0, Kind::Used, 0,
         restore},  // the tutorial's is free
        {LevelType::Title_Logo, 3, HintType::FirstLetter, 100, Kind::NotHere, v.PriceFirstLetter, 0},
        {LevelType::Logo_Country, 3, HintType::Skip, 100, Kind::NotHere, v.PriceHintSkip, 0},
        {LevelType::Logo_Letters, 3, HintType::Skip, v.PriceHintSkip, Kind::Used, v.PriceHintSkip, restore},
        {LevelType::Logo_Letters, 3, HintType::FirstLetter, v.PriceFirstLetter, Kind::Used,
         v.PriceFirstLetter, 0},
        {LevelType::Logo_Letters, 3, HintType::FirstLetter, v.PriceFirstLetter - 1, Kind::NoCoins,
         v.PriceFirstLetter, 0},
        {LevelType::Title_Logo, 3, static_cast<HintType>(7), 1000, Kind::NoCoins, INT_MAX, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LevelTypeName(c.mode)) + " level " + std::to_string(c.levelId) + " hint " +
                     std::to_string(static_cast<int>(c.type)) + " coins " + std::to_string(c.coins));
        Start(c.mode, {"C1", "C2"}, 3, c.levelId);
        s.isTutorial = c.levelId == 2;
        auto out = s.UseHint(c.type, c.coins, Cards());
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.price, c.price);
        EXPECT_FLOAT_EQ(out.addTime, c.addTime);
        if (c.levelId == 2) {
            EXPECT_FALSE(s.isTutorial);
        }
    }

    struct Offer {
        LevelType mode;
        bool fiftyFifty, skip, firstLetter;
    } offers[] = {
        {LevelType::Title_Logo, true, false, false},      {LevelType::Category_Title, true, false, false},
        {LevelType::Logo_Country, true, false, false},    {LevelType::Logo_Title, true, false, false},
        {LevelType::Birth_2Correct, false, false, false}, {LevelType::Logo_Letters, false, true, true},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(LevelTypeName(o.mode));
        s.levelType = o.mode;
        s.levelId = 3;
        EXPECT_EQ(s.HintOffered(HintType::FiftyFifty), o.fiftyFifty);
        EXPECT_EQ(s.HintOffered(HintType::Skip), o.skip);
        EXPECT_EQ(s.HintOffered(HintType::FirstLetter), o.firstLetter);
        EXPECT_EQ(s.ListedPrice(HintType::Skip), v.PriceHintSkip);
        EXPECT_FALSE(s.NoHintsHere());
    }
    s.levelType = LevelType::Title_Logo;
    s.levelId = 1;
    EXPECT_TRUE(s.NoHintsHere());
    s.levelType = LevelType::Logo_Title;
    EXPECT_FALSE(s.NoHintsHere());
}

// The fifty-fifty takes half the cards away: never the asked country's, except where it keeps
// one on the asked continent instead; once per question; nothing with one card; and nothing
// once the level is over.
TEST_F(QuizSessionTest, FiftyFiftyChoice) {
    for (LevelType mode :
         {LevelType::Title_Logo, LevelType::Category_Title, LevelType::Logo_Title, LevelType::Logo_Country}) {
        SCOPED_TRACE(LevelTypeName(mode));
        int askedTakenAway = 0;
        for (int round = 0; round < 40; ++round) {
            Start(mode, {"C1", "C2"});
            const int a = Asked();
            // The asked country, one more of its continent, two of others.
            std::vector<Card> cards{Shows(C(a)), Shows(C((a + 3) % 12)), Shows(C((a + 1) % 12)),
                                    Shows(C((a + 2) % 12))};
            auto out = s.UseHint(HintType::FiftyFifty, 1000, cards);
            ASSERT_EQ(out.kind, Kind::Used);
            ASSERT_EQ(out.hide.size(), 2u);
            EXPECT_NE(out.hide[0], out.hide[1]);
            std::set<int> kept{0, 1, 2, 3};
            for (int i : out.hide) kept.erase(i);
            askedTakenAway += kept.count(0) ? 0 : 1;
            // Logo_Country keeps one of the two on the asked continent, not always the asked one.
            if (mode == LevelType::Logo_Country) {
                EXPECT_TRUE(kept.count(0) || kept.count(1));
            }
            for (int i : out.hide) cards[static_cast<std::size_t>(i)].shown = false;
            EXPECT_EQ(s.UseHint(HintType::FiftyFifty, 1000, cards).kind, Kind::NotHere);
        }
        if (mode == LevelType::Logo_Country)
            EXPECT_GT(askedTakenAway, 0);
        else
            EXPECT_EQ(askedTakenAway, 0) << "the asked country was taken away";
    }
    Start(LevelType::Title_Logo, {"C1"});
    std::vector<Card> one{Shows(C(Asked()))};
    auto single = s.UseHint(HintType::FiftyFifty, 1000, one);
    EXPECT_EQ(single.kind, Kind::Used);
    EXPECT_TRUE(single.hide.empty());

    Start(LevelType::Title_Logo, {"C1", "C2"}, /*lives=*/1);
    Answer(false);
    EXPECT_EQ(s.UseHint(HintType::FiftyFifty, 1000, Cards()).kind, Kind::Ignored);
}

// What a miss records: one line per question however often it is missed, in each mode's words.
TEST_F(QuizSessionTest, MissedQuestions) {
    struct Case {
        LevelType mode;
        std::string line;  // for C1 (capital Cap1, continent K1, born 1901)
    } cases[] = {
        {LevelType::Title_Logo, "C1"},
        {LevelType::Logo_Title, "C1"},
        {LevelType::Logo_Letters, "C1"},
        {LevelType::Logo_Country, "Cap1 — C1"},
        {LevelType::Birth_2Correct, "C1 — 1901"},
        {LevelType::Category_Title, "K1 — C1, C4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LevelTypeName(c.mode));
        Start(c.mode, {"C2", "C1"}, /*lives=*/5);
        ASSERT_EQ(Asked(), 1);
        std::vector<Card> cards{Shows(C(1)), Shows(C(4)), Shows(C(2)), Shows(C(3))};
        if (s.Mode().judge == QuizModes::Judge::YesNo) cards = {Says(true), Says(false)};
        for (auto& card : cards) card.logicalCorrect = s.LogicalCorrect(card, true);
        const std::size_t wrong = s.Mode().judge == QuizModes::Judge::YesNo ? 1 : 2;
        for (int i = 0; i < 2; ++i) {
            if (s.Mode().letters)
                s.Spelled(false);
            else
                s.Choose(cards, wrong, true);
        }
        ASSERT_EQ(s.missedQuestions.size(), 1u);
        EXPECT_EQ(s.missedQuestions[0].country, "C1");
        EXPECT_EQ(s.missedQuestions[0].line, c.line);
    }
    // A timeout is a miss too, and the next question has its own entry.
    Start(LevelType::Title_Logo, {"C2", "C1"}, 5);
    s.RecordMiss(Cards());
    s.RecordMiss(Cards());
    Pick(Cards(), 0);
    s.NextQuestion();
    s.ComposeAnswers();
    s.levelTime = 0.3f;
    ASSERT_EQ(s.Tick(0.01f, true), Ending::TimedOut);
    s.RecordMiss(Cards());
    ASSERT_EQ(s.missedQuestions.size(), 2u);
    EXPECT_EQ(s.missedQuestions[1].country, "C2");
    // A new attempt starts a new list.
    Start(LevelType::Title_Logo, {"C2"});
    EXPECT_TRUE(s.missedQuestions.empty());
}

// A word spelled by the skip hint counts as answered but not as the player's own.
TEST_F(QuizSessionTest, ASkippedWordIsNotThePlayersAnswer) {
    Start(LevelType::Logo_Letters, {"C1", "C2"});
    ASSERT_EQ(s.UseHint(HintType::Skip, 1000, {}).kind, Kind::Used);
    EXPECT_TRUE(s.WordSkipped());
    auto skipped = s.Spelled(true);
    EXPECT_TRUE(skipped.questionDone);
    EXPECT_TRUE(skipped.answeredCountry.empty());
    s.NextQuestion();
    s.ComposeAnswers();
    EXPECT_FALSE(s.Spelled(true).answeredCountry.empty());
}

}  // namespace
