// The quiz screen as the player meets it: the shipped layout, a real level of the shipped
// content, answers given through the buttons, time passed frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <vector>

#include "GameComponents.h"
#include "content/QuizValues.h"
#include "engine/ui/Layout.h"
#include "quiz/QuizGameBack.h"
#include "quiz/QuizModes.h"
#include "quiz/ViewQuizMain.h"
#include "services/LevelTypeExtention.h"
#include "state/AnsweredCountries.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"
#include "support/FakeHaptics.h"

using namespace engine;

namespace {

struct Completion {
    int level;
    LevelType lt;
    bool win, timeEnded, ignoreRevive;
};

class QuizScreenTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    ViewQuizMain* quiz = nullptr;
    std::vector<Completion> completions;

    void SetUp() override {
        EngineFixture::SetUp();
        Vars::Reload();
        RegisterGameComponents();
        ASSERT_NE(Layouts::Load("quiz/ViewQuizMain", &Canvas()), nullptr);
        Frame();
        quiz = ViewQuizMain::Instance();
        ASSERT_NE(quiz, nullptr);
        connections.Add(quiz->OnLevelComplete.Add([this](int level, LevelType lt, bool win, bool t, bool ir) {
            completions.push_back({level, lt, win, t, ir});
        }));
        Seconds(0.5);
    }

    // Starts a level and lets the intro run until the answers can be taken.
    void Start(LevelType lt, int level) {
        quiz->SetCustomLevelType(lt, std::nullopt);
        QuizModes::Of(lt).counter->SetValue(level);  // as the flow controller keeps them in step
        quiz->SetLevelId(level);
        quiz->Show();
        Seconds(2.5);
    }
    const Geography::Container& Asked() { return *quiz->generator.CurrentQuestion()->Country(); }
    QuizMainAnswear* Button(bool right) {
        for (auto* b : quiz->CurrentAnswears()) {
            bool isRight = b->Country()->Country == Asked().Country;
            if (b->IsActive() && b->IsInteractable() && isRight == right) return b;
        }
        return nullptr;
    }
    void AnswerRight() {
        ASSERT_TRUE(Button(true)->Click());
        Seconds(1.5);
    }
    int Hidden() {
        int n = 0;
        for (auto* b : quiz->CurrentAnswears()) n += b->IsActive() ? 0 : 1;
        return n;
    }
    QuizMainHint* Hint(QuizMainHint::HintType type) {
        for (auto* h : quiz->hintBtns)
            if (h->hintType() == type) return h;
        return nullptr;
    }
    std::string HeroState() { return quiz->postmanAnimator->CurrentStateName(); }
};

TEST_F(QuizScreenTest, WinningRaisesTheEventOnceOneAndAHalfSecondsAfterTheLastAnswer) {
    Start(LevelType::Title_Logo, 3);
    EXPECT_EQ(quiz->generator.totalQuestions, 5);
    EXPECT_EQ(TextAt("Quiz/Screen/Top/ProgressText"), "0/5");
    for (int i = 0; i < 4; ++i) AnswerRight();
    EXPECT_EQ(TextAt("Quiz/Screen/Top/ProgressText"), "4/5");
    ASSERT_TRUE(Button(true)->Click());
    Seconds(1.4);
    EXPECT_TRUE(completions.empty());
    Seconds(0.2);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].level, 3);
    EXPECT_EQ(completions[0].lt, LevelType::Title_Logo);
    EXPECT_TRUE(completions[0].win);
    EXPECT_FALSE(completions[0].timeEnded);
    EXPECT_FALSE(completions[0].ignoreRevive);
    EXPECT_EQ(HeroState(), "win");
    Seconds(20);  // the stopped clock never adds a timeout
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(QuizScreenTest, ThePhoneIsFeltOnEachMissAndOnTheWinAndNeverWhenSwitchedOff) {
    testing_support::FakeHaptics haptics;
    const std::vector<int> miss(Haptics::Pattern(Haptics::Cue::WrongAnswer).begin(),
                                Haptics::Pattern(Haptics::Cue::WrongAnswer).end());
    const std::vector<int> won(Haptics::Pattern(Haptics::Cue::LevelWon).begin(),
                               Haptics::Pattern(Haptics::Cue::LevelWon).end());
    ASSERT_NE(miss, won);
    Start(LevelType::Title_Logo, 3);
    ASSERT_TRUE(Button(false)->Click());
    Frame();
    ASSERT_EQ(haptics.felt, std::vector<std::vector<int>>{miss});
    AnswerRight();  // a right answer is heard, not felt
    EXPECT_EQ(haptics.felt.size(), 1u);
    Vars::IsVibration.SetValue(false);
    ASSERT_TRUE(Button(false)->Click());
    Frame();
    EXPECT_EQ(haptics.felt.size(), 1u);
    Vars::IsVibration.SetValue(true);
    for (int i = 0; i < 4; ++i) AnswerRight();
    Seconds(0.5);
    ASSERT_EQ(completions.size(), 1u);
    ASSERT_TRUE(completions[0].win);
    EXPECT_EQ(haptics.felt, (std::vector<std::vector<int>>{miss, won}));
}

TEST_F(QuizScreenTest, LosingTheLastLifeEndsOneSecondLaterAndLaterTapsAreIgnored) {
    Start(LevelType::Title_Logo, 3);
    ASSERT_EQ(quiz->Lives(), QuizValues::Instance()->DefaultLives);
    const float full = static_cast<float>(QuizValues::Instance()->DefaultLevelTime);
    Seconds(3);
    const Geography::Container* first = &Asked();
    ASSERT_TRUE(Button(false)->Click());
    Frame();
    // A wrong answer costs a life, refills the clock and keeps the question.
    EXPECT_EQ(quiz->Lives(), 2);
    EXPECT_NEAR(quiz->LevelTime(), full, 0.1f);
    EXPECT_EQ(&Asked(), first);
    ASSERT_TRUE(Button(false)->Click());
    ASSERT_TRUE(Button(false)->Click());
    EXPECT_EQ(quiz->Lives(), 0);
    Button(true)->Click();  // taps once the lives are gone count for nothing
    EXPECT_EQ(quiz->generator.questions.size(), 5u);
    Seconds(0.9);
    EXPECT_TRUE(completions.empty());
    Seconds(0.2);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].win);
    EXPECT_FALSE(completions[0].timeEnded);
    EXPECT_TRUE(completions[0].ignoreRevive);  // nothing answered right yet
    EXPECT_EQ(HeroState(), "lose");

    // A revive gives exactly three lives and a full clock, whatever DefaultLives is.
    quiz->ContinueRevive();
    Frame();
    EXPECT_EQ(quiz->Lives(), 3);
    EXPECT_NEAR(quiz->LevelTime(), full, 0.1f);
    AnswerRight();
    EXPECT_EQ(TextAt("Quiz/Screen/Top/ProgressText"), "1/5");
}

TEST_F(QuizScreenTest, RunningOutOfTimeRaisesOnceAndNothingAfterwardsRaisesAgain) {
    Start(LevelType::Title_Logo, 3);
    Seconds(15);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0].win);
    EXPECT_TRUE(completions[0].timeEnded);
    EXPECT_FALSE(completions[0].ignoreRevive);
    EXPECT_LT(quiz->LevelTime(), 0.35f);
    // Taps during the following reveal must not start a second ending.
    for (int i = 0; i < 3; ++i)
        if (auto* b = Button(false)) b->Click();
    Seconds(2);
    EXPECT_EQ(completions.size(), 1u);
}

TEST_F(QuizScreenTest, LivesAtTheStart) {
    // The very first level of the game has nine lives; any other has the default plus the bought ones.
    Vars::Title_Logo.SetValue(1);
    Start(LevelType::Title_Logo, 1);
    EXPECT_EQ(quiz->Lives(), 9);
    Vars::LivesAdditional.SetValue(2);
    Start(LevelType::Logo_Title, 1);
    EXPECT_EQ(quiz->Lives(), QuizValues::Instance()->DefaultLives + 2);
    EXPECT_TRUE(ActiveAt("Quiz/Screen/Top/Lives"));
    Start(LevelType::Logo_Letters, 1);
    EXPECT_FALSE(ActiveAt("Quiz/Screen/Top/Lives"));
    quiz->SetLevelId(0);
    EXPECT_EQ(quiz->LevelId(), 1);
    quiz->SetLevelId(-3);
    EXPECT_EQ(quiz->LevelId(), 1);
}

TEST_F(QuizScreenTest, CategoryPicksOnTheContinentAddTimeUntilTheLastOne) {
    // Find a level whose first question offers two answers on the asked continent.
    for (int level = 1; level < 30; ++level) {
        Start(LevelType::Category_Title, level);
        std::vector<QuizMainAnswear*> same;
        for (auto* b : quiz->CurrentAnswears())
            if (b->Country()->Continent == Asked().Continent) same.push_back(b);
        if (same.size() < 2) continue;
        Seconds(3);
        const float before = quiz->LevelTime();
        ASSERT_TRUE(same[0]->Click());
        EXPECT_NEAR(quiz->LevelTime(), before + 2, 0.05f);
        EXPECT_EQ(quiz->generator.totalQuestions - static_cast<int>(quiz->generator.questions.size()), 0);
        for (std::size_t i = 1; i < same.size(); ++i) ASSERT_TRUE(same[i]->Click());
        EXPECT_EQ(quiz->generator.totalQuestions - static_cast<int>(quiz->generator.questions.size()), 1);
        return;
    }
    FAIL() << "no Category_Title level with two answers on one continent";
}

TEST_F(QuizScreenTest, FiftyFiftyHidesHalfOnceAndCharges) {
    Vars::Coins.SetValue(9);
    Start(LevelType::Logo_Title, 3);
    QuizMainHint* half = Hint(QuizMainHint::HintType::FiftyFifty);
    ASSERT_TRUE(half->Click());
    Frame();
    EXPECT_EQ(Hidden(), 0);  // short of coins: nothing happens but the hero's bubble
    EXPECT_EQ(Vars::Coins.Value(), 9);
    EXPECT_EQ(HeroState(), ViewQuizMain::kNoHitsPassive);
    EXPECT_TRUE(ActiveAt("Quiz/Screen/NoCoins"));
    ASSERT_TRUE(Button(true)->Click());  // any answer closes the bubble
    Frames(2);
    EXPECT_FALSE(ActiveAt("Quiz/Screen/NoCoins"));
    Seconds(1.5);

    Vars::Coins.SetValue(25);
    ASSERT_TRUE(half->Click());
    EXPECT_EQ(Hidden(), 2);
    EXPECT_NE(Button(true), nullptr);  // the right answer stays
    EXPECT_EQ(Vars::Coins.Value(), 15);
    EXPECT_FALSE(half->gameObject().ActiveSelf());
    quiz->OnBtnHint(half);  // a second one on the same question is ignored, free of charge
    EXPECT_EQ(Hidden(), 2);
    EXPECT_EQ(Vars::Coins.Value(), 15);
    AnswerRight();
    EXPECT_TRUE(half->gameObject().ActiveSelf());  // offered again on the next question
    EXPECT_EQ(Hidden(), 0);
}

TEST_F(QuizScreenTest, TheSecondTitleLevelTeachesTheFiftyFiftyForFree) {
    Vars::Coins.SetValue(0);
    Start(LevelType::Title_Logo, 2);
    QuizMainHint* half = Hint(QuizMainHint::HintType::FiftyFifty);
    EXPECT_TRUE(half->gameObject().ActiveSelf());
    EXPECT_EQ(TextAt("Quiz/Screen/Bottom/Hints/FiftyFifty/Price/Text"), "0");
    EXPECT_TRUE(ActiveAt("Quiz/Screen/Bottom/Hints/FiftyFifty/Tutorial"));
    const float waiting = quiz->LevelTime();
    Seconds(3);
    EXPECT_FLOAT_EQ(quiz->LevelTime(), waiting);  // the clock waits for the hint
    ASSERT_TRUE(half->Click());
    EXPECT_EQ(Hidden(), 2);
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_FALSE(ActiveAt("Quiz/Screen/Bottom/Hints/FiftyFifty/Tutorial"));
    Seconds(1);
    EXPECT_LT(quiz->LevelTime(), 15);
    AnswerRight();
    EXPECT_EQ(TextAt("Quiz/Screen/Bottom/Hints/FiftyFifty/Price/Text"), "0");
    EXPECT_FALSE(ActiveAt("Quiz/Screen/Bottom/Hints/FiftyFifty/Tutorial"));
}

TEST_F(QuizScreenTest, LevelOneOfTitleOffersNoHintsAndLettersOffersTheLetterHints) {
    Start(LevelType::Title_Logo, 1);
    for (auto* h : quiz->hintBtns) EXPECT_FALSE(h->gameObject().ActiveSelf());
    Start(LevelType::Logo_Letters, 3);
    EXPECT_FALSE(Hint(QuizMainHint::HintType::FiftyFifty)->gameObject().ActiveSelf());
    EXPECT_TRUE(Hint(QuizMainHint::HintType::Skip)->gameObject().ActiveSelf());
    EXPECT_TRUE(Hint(QuizMainHint::HintType::FirstLetter)->gameObject().ActiveSelf());
}

TEST_F(QuizScreenTest, SkipSpellsTheWordChargesAndCountsAsRight) {
    Vars::Coins.SetValue(30);
    Start(LevelType::Logo_Letters, 3);
    ASSERT_TRUE(Hint(QuizMainHint::HintType::Skip)->Click());
    EXPECT_EQ(Vars::Coins.Value(), 30 - QuizValues::Instance()->PriceHintSkip);
    EXPECT_EQ(TextAt("Quiz/Screen/Top/ProgressText"), "1/5");
}

TEST_F(QuizScreenTest, TheCardsFlyInOverTheMascot) {
    quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
    QuizModes::Of(LevelType::Title_Logo).counter->SetValue(3);
    quiz->SetLevelId(3);
    quiz->Show();
    auto rectOf = [](const GameObject& o) {
        const Rect r = o.LocalRect();
        const Vector2 a = o.WorldMatrix().Apply(r.Min()), b = o.WorldMatrix().Apply({r.xMax(), r.yMax()});
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    };
    const GameObject* hero = automation->Find("Quiz/Screen/Hero");
    const GameObject* bottom = automation->Find("Quiz/Screen/Bottom");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(bottom, nullptr);
    ASSERT_GE(quiz->CurrentAnswears().size(), 3u);
    // While the cards slide up, card 3 passes where the mascot stands.
    bool crossed = false;
    for (int frame = 0; frame < 120 && !crossed; ++frame) {
        Frame();
        const Rect h = rectOf(*hero), c = rectOf(quiz->CurrentAnswears()[2]->gameObject());
        crossed = h.x < c.xMax() && c.x < h.xMax() && h.y < c.yMax() && c.y < h.yMax();
    }
    ASSERT_TRUE(crossed) << "card 3 no longer passes the mascot: nothing to check";
    EXPECT_LT(hero->SiblingIndex(), bottom->SiblingIndex()) << "the mascot is drawn over card 3";
}

TEST_F(QuizScreenTest, OnlyARightAnswerMarksItsCountryAnswered) {
    Start(LevelType::Title_Logo, 3);
    const std::string first = Asked().Country;
    ASSERT_TRUE(Button(false)->Click());
    Frame();
    EXPECT_TRUE(AnsweredCountries::Read().empty()) << "a wrong answer marked a country";
    AnswerRight();
    EXPECT_EQ(AnsweredCountries::Read(), std::set<std::string>{first});

    // A word the skip hint spells was not answered by the player.
    Vars::AnsweredCountries.SetValue("");
    Vars::Coins.SetValue(30);
    Start(LevelType::Logo_Letters, 3);
    ASSERT_TRUE(Hint(QuizMainHint::HintType::Skip)->Click());
    Seconds(1.5);
    EXPECT_TRUE(AnsweredCountries::Read().empty()) << "a skipped word marked its country";
}

TEST_F(QuizScreenTest, ReviewLevelShowsItsPanelFirstUnlessItIsADailyTask) {
    quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
    Vars::Title_Logo.SetValue(10);
    quiz->SetLevelId(10);
    quiz->Show();
    Frame();
    EXPECT_TRUE(ActiveAt("Quiz/FiveLevels"));
    EXPECT_TRUE(quiz->generator.questions.empty());
    ASSERT_TRUE(Tap("Quiz/FiveLevels/Card/Play"));
    Frame();
    EXPECT_FALSE(ActiveAt("Quiz/FiveLevels"));
    EXPECT_EQ(quiz->generator.totalQuestions, 10);

    quiz->SetCustomLevelType(LevelType::Title_Logo, ViewQuizMain::DailyTask{{"France", "Japan", "Brazil"}});
    quiz->SetLevelId(5);
    quiz->Show();
    Frame();
    EXPECT_FALSE(ActiveAt("Quiz/FiveLevels"));
    EXPECT_EQ(quiz->generator.totalQuestions, 3);
    EXPECT_EQ(TextAt("Quiz/Screen/Top/Header"), LevelTypeExtention::Localize(LevelType::Title_Logo));
}

TEST_F(QuizScreenTest, ClockPulsesAtFifteenTenAndTheLastFive) {
    quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
    Vars::Title_Logo.SetValue(3);
    quiz->SetLevelId(3);
    quiz->Show();
    GameObject& label = *Canvas().Find("Quiz/Screen/Clock/Time");
    while (!quiz->AnswersOpen()) Frame();
    EXPECT_EQ(TextAt("Quiz/Screen/Clock/Time"), "15") << "the clock opens at the full time";
    auto pulsingAt = [&](float secondsLeft) {
        while (quiz->LevelTime() > secondsLeft) Frame();
        Frames(15);
        return label.rect.localScale.x > 1.05f;
    };
    EXPECT_TRUE(pulsingAt(14.9f));
    EXPECT_FALSE(pulsingAt(12.2f));
    EXPECT_TRUE(pulsingAt(10.2f));
    EXPECT_FALSE(pulsingAt(7.2f));
    EXPECT_TRUE(pulsingAt(4.2f));
    EXPECT_TRUE(pulsingAt(3.2f));
}

// Frame times as a desktop window gives them: the first frame after a level starts decodes its
// pictures and takes long, the next ones come unevenly.
class RealFrameTimes {
public:
    double Next() {
        static constexpr double kSteps[] = {0.016, 0.033, 0.009, 0.017, 0.051, 0.016, 0.021, 0.012};
        return first ? (first = false, 0.9) : kSteps[i++ % std::size(kSteps)];
    }

private:
    bool first = true;
    std::size_t i = 0;
};

// A press of the right card's key at any moment of a level's opening, with real-window frame
// times: it counts as that answer (at once, or as soon as the cards open), never ends the
// level, and the clock only runs while the cards can be pressed, starting from the full time.
TEST_F(QuizScreenTest, AnEarlyRightAnswerCountsAndNeverEndsTheLevel) {
    const float full = static_cast<float>(QuizValues::Instance()->DefaultLevelTime);
    for (double pressAt = 0; pressAt < 2.6; pressAt += 0.05) {
        completions.clear();
        quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
        Vars::Title_Logo.SetValue(4);
        quiz->SetLevelId(4);
        quiz->Show();
        RealFrameTimes times;
        const Geography::Container* first = &Asked();
        double t = 0;
        bool pressed = false, opened = false;
        while (t < pressAt + 3) {
            if (!pressed && t >= pressAt) {
                pressed = true;
                int k = 0;
                for (auto* b : quiz->CurrentAnswears()) {
                    if (!b->IsActive()) continue;
                    ++k;
                    if (b->Country()->Country == first->Country) break;
                }
                InputEvent down{InputEvent::Type::KeyDown};
                down.key = static_cast<int>(Key::Num0) + k;
                backend.Push(down);
                InputEvent up{InputEvent::Type::KeyUp};
                up.key = down.key;
                backend.Push(up);
            }
            const double dt = times.Next();
            Frame(dt);
            t += dt;
            // The clock and the cards open together: before, the clock stands at the full time.
            const bool canPress = Button(true) != nullptr && quiz->IsInteractive();
            if (!opened && canPress && !quiz->pauseTimer) opened = true;
            if (!opened && &Asked() == first) {
                EXPECT_FLOAT_EQ(quiz->LevelTime(), full) << "pressed at " << pressAt << ", t " << t;
            }
        }
        EXPECT_TRUE(completions.empty()) << "pressed at " << pressAt;
        EXPECT_EQ(quiz->generator.questions.size(), 4u) << "the press at " << pressAt << " did not count";
        EXPECT_NE(&Asked(), first) << "pressed at " << pressAt;
        if (!completions.empty() || quiz->generator.questions.size() != 4u) break;  // one report is enough
    }
}

TEST(QuizGameBackTest, BackdropChangesEveryFiveLevelsAndRepeats) {
    QuizGameBack back;
    GameObject a("A"), b("B"), c("C");
    back.backs = {&a, &b, &c};
    const std::vector<std::pair<int, GameObject*>> cases = {{1, &a},  {5, &a},  {6, &b},  {10, &b},
                                                            {11, &c}, {15, &c}, {16, &a}, {0, &a}};
    for (auto [level, shown] : cases) {
        back.ApplyBack(level);
        for (GameObject* g : back.backs)
            EXPECT_EQ(g->ActiveSelf(), g == shown) << "level " << level << " " << g->name;
    }
    back.changeEveryLevel = 0;  // read as every level, never a division by zero
    back.ApplyBack(2);
    EXPECT_TRUE(b.ActiveSelf());
}

}  // namespace

namespace {

class QuestionPanelTest : public testing_support::EngineFixture {};

// The independence statement is drawn anew on each update and judged by the year it shows.
// A country without look-alikes borrows another country's year about half the time, so its
// answer is not always YES; a year that is not a number is never right.
TEST_F(QuestionPanelTest, IndependenceStatementWithoutFakesOrWithABadYear) {
    Vars::Reload();
    GameObject holder("Panel");
    auto* panel = holder.AddComponent<QuestionContainer>();
    GameObject* textObject = holder.CreateChild("Text");
    panel->txt = textObject->AddComponent<Text>();
    auto country = std::make_shared<Geography::Container>();
    country->Country = "Latvia";
    country->Birth = "1918";
    panel->SetQuestion(Question(LevelType::Birth_2Correct, {country}));
    int otherYears = 0;
    for (int draw = 0; draw < 200; ++draw) {
        panel->UpdateTexts();
        const bool saysTrueYear = panel->txt->text.find("1918") != std::string::npos;
        EXPECT_EQ(panel->IsCorrectQuestion(), saysTrueYear) << panel->txt->text;
        otherYears += saysTrueYear ? 0 : 1;
    }
    EXPECT_GT(otherYears, 60);
    EXPECT_LT(otherYears, 140);
    country->Birth = "c. 1918";
    panel->SetQuestion(Question(LevelType::Birth_2Correct, {country}));
    bool saidZero = false;  // the year read as 0 when it is the one stated
    for (int draw = 0; draw < 20; ++draw) {
        panel->UpdateTexts();
        EXPECT_FALSE(panel->IsCorrectQuestion()) << panel->txt->text;
        saidZero = saidZero || panel->txt->text.find(" 0") != std::string::npos;
    }
    EXPECT_TRUE(saidZero);
    // With a fake, about half the draws state its year, and then the statement is false.
    auto fake = std::make_shared<Geography::Container>();
    fake->Birth = "1776";
    country->Birth = "1918";
    panel->SetQuestion(Question(LevelType::Birth_2Correct, {country, fake}));
    int falseDraws = 0;
    for (int draw = 0; draw < 200; ++draw) {
        panel->UpdateTexts();
        const bool saysFake = panel->txt->text.find("1776") != std::string::npos;
        EXPECT_EQ(saysFake, !panel->IsCorrectQuestion());
        falseDraws += saysFake ? 1 : 0;
    }
    EXPECT_GT(falseDraws, 60);
    EXPECT_LT(falseDraws, 140);
    // A fake of the same year states the true year: the statement is judged by what it shows.
    fake->Birth = "1918";
    for (int draw = 0; draw < 40; ++draw) {
        panel->UpdateTexts();
        EXPECT_TRUE(panel->IsCorrectQuestion()) << panel->txt->text;
    }
}

}  // namespace
