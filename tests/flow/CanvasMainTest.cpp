#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/Levels.h"
#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "economy/DailyTasks.h"
#include "economy/EnergyController.h"
#include "facts/ViewInterestShare.h"
#include "flow/CanvasMainFixture.h"
#include "flow/ViewMenu.h"
#include "flow/ViewPause.h"
#include "flow/ViewResult.h"
#include "flow/ViewRevive.h"
#include "quiz/QuizMainAnswear.h"
#include "quiz/ViewQuizMain.h"
#include "services/ConsentService.h"
#include "services/SoundManager.h"

namespace {

using CanvasMainTest = CanvasMainFixture;

// ---- the end-of-level settlement ----

enum class Outcome { Win, Loss, Timeout };
enum class Kind { Normal, Fifth, Daily };

struct SettleCase {
    Outcome outcome;
    Kind kind;
    bool video;
};

std::string Name(const SettleCase& c) {
    const char* o[] = {"Win", "Loss", "Timeout"};
    const char* k[] = {"Normal", "Fifth", "Daily"};
    return std::string(o[static_cast<int>(c.outcome)]) + k[static_cast<int>(c.kind)] +
           (c.video ? "Video" : "NoVideo");
}

// The test name's value note shows the case, not its bytes (which hold addresses and change
// from run to run).
void PrintTo(const SettleCase& c, std::ostream* out) {
    *out << Name(c);
}

// Every point earned since level 0, whatever level-ups happened on the way.
int TotalXp() {
    int total = Vars::XpCollected.Value();
    for (int i = 0; i < Vars::XpLevel.Value(); ++i) total += PlayerXP::Instance()->Need(i);
    return total;
}

class SettlementTest : public CanvasMainFixture, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(SettlementTest, SettlesTheLevelInOrder) {
    const SettleCase c = GetParam();
    const bool win = c.outcome == Outcome::Win;
    const bool daily = c.kind == Kind::Daily;
    const int level = c.kind == Kind::Fifth ? 5 : 3;
    Vars::Title_Logo.SetValue(level);
    Vars::Coins.SetValue(100);
    Vars::XpLevel.SetValue(0);
    Vars::XpCollected.SetValue(0);
    Vars::KnownCountries.SetValue(R"(["Japan"])");
    Open();
    // One qualifying loss already happened in this run: the next one with a video is the second.
    main->reviveCounter = 1;
    ads.videoAvailable = c.video;
    const DailyTasks::Task task = DailyTasks::GetAvailableTasks().Tasks.at(0);
    ASSERT_FALSE(task.IsCompleted);
    if (daily)
        main->PlayTaskLevel({task.levelType, task.CountryNames});
    else
        main->PlayLevel();
    Seconds(1);
    engine::LogCapture log;
    AnalyticsManager::SetLogEvents(true);

    main->GameQuiz_OnLevelComplete(level, LevelType::Title_Logo, win, c.outcome == Outcome::Timeout, false);
    Seconds(2);  // the reveal of a loss, then the result

    const bool revive = !win && c.video;
    EXPECT_EQ(Active("Revive"), revive);
    EXPECT_EQ(main->reviveCounter, c.video && !win ? 2 : 1);
    EXPECT_TRUE(main->reviveShowed || win);
    const int reward = config.CoinsRewardForLevel * (level == 5 ? 2 : 1);
    const bool progress = win && !daily;
    EXPECT_EQ(Vars::Title_Logo.Value(), progress ? level + 1 : level);
    EXPECT_EQ(Vars::Coins.Value(), progress ? 100 + reward : 100);
    const int xp = revive  ? 0
                   : daily ? (win ? config.XpWinDaily : config.XpLoseDaily)
                           : (win ? config.XpWin : config.XpLose);
    EXPECT_EQ(TotalXp(), xp);
    EXPECT_EQ(DailyTasks::GetAvailableTasks().Tasks.at(0).IsCompleted, daily && win);
    auto known = nlohmann::json::parse(Vars::KnownCountries.Value());
    if (progress) {
        EXPECT_GT(known.size(), 5u);
        EXPECT_EQ(known[0], "Japan");  // kept first, never twice
        EXPECT_EQ(std::count(known.begin(), known.end(), "Japan"), 1);
        EXPECT_EQ(Vars::KnownCountries.Value().find(", "), std::string::npos);  // compact
    } else {
        EXPECT_EQ(Vars::KnownCountries.Value(), R"(["Japan"])");
    }
    // A task's result has a screen of its own, which goes straight back to the menu after a win.
    EXPECT_EQ(Active("ResultView"), !revive && !daily);
    EXPECT_EQ(Active("ResultTasks"), !revive && daily && !win);
    EXPECT_EQ(Active("ViewMenu"), daily && win);
    EXPECT_EQ(log.Contains("event Mission_Complete"), !revive);
    if (!revive && !daily) {
        EXPECT_TRUE(log.Contains(win ? "result=\"Win\"" : "result=\"Lost\""));
        EXPECT_EQ(TextAt("Game/ResultView/Screen/Card/Rewards/Xp/Value"), std::to_string(xp));
        EXPECT_EQ(TextAt("Game/ResultView/Screen/Card/Rewards/Coins/Value"), std::to_string(reward));
        EXPECT_EQ(Active("ResultView/Screen/Card/Top/Win"), win);
        if (!win) {
            EXPECT_EQ(Active("ResultView/Screen/Card/Top/Lose/LoseTime"), c.outcome == Outcome::Timeout);
            EXPECT_EQ(Active("ResultView/Screen/Card/Top/Lose/LoseAnswer"), c.outcome != Outcome::Timeout);
        }
        // One replay button that says so on a loss, and always a way to the menu.
        EXPECT_EQ(TextAt("Game/ResultView/Screen/Card/Next/Label"), win ? "Next" : "Try again");
        EXPECT_FALSE(Active("ResultView/Screen/Card/Row/Restart"));
        EXPECT_TRUE(Active("ResultView/Screen/Card/Row/Menu"));
    }
}

std::vector<SettleCase> AllSettleCases() {
    std::vector<SettleCase> cases;
    for (Outcome o : {Outcome::Win, Outcome::Loss, Outcome::Timeout})
        for (Kind k : {Kind::Normal, Kind::Fifth, Kind::Daily})
            for (bool v : {false, true}) cases.push_back({o, k, v});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, SettlementTest, ::testing::ValuesIn(AllSettleCases()),
                         [](const auto& p) { return Name(p.param); });

TEST_F(CanvasMainTest, ReviveIsOfferedAtEverySecondQualifyingLoss) {
    Open();
    ads.videoAvailable = true;
    struct Step {
        bool ignoreRevive;
        bool offered;
        int counter;
    };
    // An early loss (ignoreRevive) neither offers nor counts; the check is used once per attempt.
    const Step steps[] = {
        {true, false, 0}, {false, false, 1}, {false, true, 2}, {false, false, 3}, {false, true, 4}};
    for (const Step& s : steps) {
        main->PlayLevel();
        Frames(2);
        main->GameQuiz_OnLevelComplete(2, LevelType::Title_Logo, false, false, s.ignoreRevive);
        Frames(2);
        EXPECT_EQ(Active("Revive"), s.offered) << s.counter;
        EXPECT_EQ(main->reviveCounter, s.counter);
        if (s.offered) main->Revive->OnClose();  // declined: the level is lost
        Seconds(2);
        EXPECT_TRUE(Active("ResultView")) << s.counter;
        main->Result_OnBtnMenu();
        Seconds(1);
    }
}

// The result says why the level was lost: a declined revive keeps the timeout's reason.
TEST_F(CanvasMainTest, DeclinedReviveOfATimeoutReachesTheResultAsATimeout) {
    Open();
    ads.videoAvailable = true;
    main->reviveCounter = 1;
    main->PlayLevel();
    Frames(2);
    main->GameQuiz_OnLevelComplete(3, LevelType::Title_Logo, false, true, false);
    Frames(2);
    ASSERT_TRUE(Active("Revive"));
    main->Revive->OnClose();
    main->Revive->OnClose();  // closing acts once
    Seconds(2);
    EXPECT_FALSE(Active("ResultView/Screen/Card/Top/Lose/LoseAnswer"));
    EXPECT_TRUE(Active("ResultView/Screen/Card/Top/Lose/LoseTime"));
    EXPECT_EQ(Vars::XpCollected.Value(), config.XpLose);
}

TEST_F(CanvasMainTest, UnreadableKnownCountriesReadAsEmptyWithOneWarning) {
    Open();
    for (const char* stored : {"not json", R"({"a":1})", R"(["Japan",3])"}) {
        Vars::KnownCountries.SetValue(stored);
        engine::LogCapture log;
        main->SaveToProgress(1, LevelType::Title_Logo);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << stored;
        auto known = nlohmann::json::parse(Vars::KnownCountries.Value());
        ASSERT_TRUE(known.is_array()) << stored;
        EXPECT_FALSE(known.empty());
        for (const auto& k : known) {
            EXPECT_TRUE(k.is_string());
            EXPECT_NE(k, "none");
        }
    }
}

TEST_F(CanvasMainTest, NextPlaysTheFollowingLevelWithoutEnergyAndDailyNextReturnsToTheMenu) {
    Vars::Title_Logo.SetValue(2);
    Open();
    main->PlayLevel();
    Frames(2);
    const int energy = Vars::energy.Value();
    main->GameQuiz_OnLevelComplete(2, LevelType::Title_Logo, true, false, false);
    Seconds(1);
    main->ResultView->BtnNextClick();
    main->ResultView->BtnNextClick();  // a second press of the same showing does nothing
    Seconds(1);
    EXPECT_EQ(main->GameQuiz->levelId, 3);
    EXPECT_EQ(Vars::energy.Value(), energy);
    EXPECT_FALSE(Active("ResultView"));

    main->PlayTaskLevel({LevelType::Title_Logo, {"Japan", "Brazil", "Canada", "Chile", "Peru"}});
    Frames(2);
    main->GameQuiz_OnLevelComplete(3, LevelType::Title_Logo, true, false, false);
    Seconds(1);
    main->ResultView->BtnNextClick();
    Seconds(1);
    EXPECT_FALSE(Active("Quiz"));
    EXPECT_TRUE(Active("ViewMenu"));
}

TEST_F(CanvasMainTest, FirstLevelWinShowsTheTutorialResultThenTheFullMenu) {
    Open();
    EXPECT_TRUE(Active("ViewMenuTutorial"));
    EXPECT_EQ(main->Menu(), main->MainMenuTutorial);
    main->PlayLevel();
    Frames(2);
    main->GameQuiz_OnLevelComplete(1, LevelType::Title_Logo, true, false, false);
    Seconds(1);
    EXPECT_TRUE(Active("ResultViewTutorial"));
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_EQ(main->Menu(), main->MainMenu);
    main->Result_OnBtnMenu();
    Seconds(1);
    EXPECT_TRUE(Active("ViewMenu"));
    EXPECT_FALSE(Active("ViewMenuTutorial"));
}

TEST_F(CanvasMainTest, TheBackKeyAsksToLeaveOnlyFromTheBareMenu) {
    Vars::Title_Logo.SetValue(2);  // a returning player: the full menu
    Open();
    ASSERT_TRUE(Active("ViewMenu"));
    int asked = 0;
    main->UsePlatform({[&] { ++asked; }, ""});
    main->ShowSettings();
    Seconds(0.5);
    ASSERT_TRUE(Active("ViewSettings"));
    automation->PressKey(engine::Key::Escape, [this] { Frame(); });
    Seconds(0.5);
    EXPECT_FALSE(Active("ViewSettings"));
    EXPECT_EQ(asked, 0);
    automation->PressKey(engine::Key::Escape, [this] { Frame(); });
    EXPECT_EQ(asked, 1);
}

TEST_F(CanvasMainTest, TheBackKeyClosesTheFactCardThenTheListAndOnlyThenAsksToLeave) {
    Vars::Title_Logo.SetValue(2);
    Open();
    int asked = 0;
    main->UsePlatform({[&] { ++asked; }, ""});
    ASSERT_TRUE(Tap("Game/ViewMenu/Screen/Main/Links/Facts"));
    Seconds(0.5);
    ASSERT_TRUE(Active("ViewMenu/AllNews"));
    ViewInterestShare::Instance()->Show();
    Seconds(ViewInterestShare::kHoldSeconds + 0.5);  // the first card holds the back key a while
    ASSERT_TRUE(Active("ViewInterestShare"));
    struct Step {
        bool card, list;
        int asked;
    };
    // Each back key goes to the screen in front only: the menu under the list never sees one.
    for (const Step s : {Step{false, true, 0}, Step{false, false, 0}, Step{false, false, 1}}) {
        automation->PressKey(engine::Key::Escape, [this] { Frame(); });
        Seconds(0.5);
        EXPECT_EQ(Active("ViewInterestShare"), s.card);
        EXPECT_EQ(Active("ViewMenu/AllNews"), s.list);
        EXPECT_EQ(asked, s.asked);
    }
}

TEST_F(CanvasMainTest, KeysNeverAnswerUnderThePauseAndItsBackKeyOnlyClosesIt) {
    Open();
    main->PlayLevel();
    Seconds(4);  // past the intro: the answers take keys
    ViewQuizMain* quiz = main->GameQuiz;
    const int lives = quiz->Lives();
    const std::string progress = quiz->textProgress->text;
    main->GameQuiz_OnPauseClick();
    Seconds(1);
    ASSERT_TRUE(Active("Pause"));
    for (engine::Key k : {engine::Key::Num1, engine::Key::Num2, engine::Key::Num3, engine::Key::Num4})
        automation->PressKey(k, [this] { Frame(); });
    Seconds(1);
    EXPECT_EQ(quiz->Lives(), lives);
    EXPECT_TRUE(quiz->missedQuestions.empty());
    EXPECT_EQ(quiz->textProgress->text, progress);
    automation->PressKey(engine::Key::Escape, [this] { Frame(); });
    Seconds(1);
    EXPECT_FALSE(Active("Pause")) << "the quiz under it did not pause again";
    automation->PressKey(engine::Key::Num1, [this] { Frame(); });
    Seconds(1);
    EXPECT_TRUE(quiz->Lives() != lives || quiz->textProgress->text != progress)
        << "the quiz takes keys again";
}

TEST_F(CanvasMainTest, RestartAfterAWinDoesNothing) {
    Vars::Title_Logo.SetValue(4);
    Open();
    main->PlayLevel();
    Frames(2);
    main->GameQuiz_OnLevelComplete(4, LevelType::Title_Logo, true, false, false);
    Seconds(1);
    const int coins = Vars::Coins.Value();
    main->ResultView->BtnRestartClick();
    main->Result_OnBtnRestart();
    Seconds(1);
    EXPECT_TRUE(Active("ResultView"));
    EXPECT_EQ(Vars::Title_Logo.Value(), 5);
    EXPECT_EQ(Vars::Coins.Value(), coins);
}

TEST_F(CanvasMainTest, LeavingTheLevelCancelsItsPendingResult) {
    Open();
    main->PlayLevel();
    Frames(2);
    main->GameQuiz_OnLevelComplete(3, LevelType::Title_Logo, false, false, true);  // the reveal runs
    Frames(10);
    main->Pause_OnBtnMenu();
    Seconds(2);
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_TRUE(Active("ViewMenu") || Active("ViewMenuTutorial"));
}

// A level whose list names no country of the catalogue has no question: Play neither starts
// nor charges it, and Next goes back to the menu rather than to a level lost at once.
TEST_F(CanvasMainTest, ALevelWithNoQuestionIsNeverStartedNorCharged) {
    Vars::Title_Logo.SetValue(2);
    Open();
    ASSERT_TRUE(Active("ViewMenu"));
    auto levels = std::make_unique<Levels>();
    levels->list.assign(40, Levels::Level{"Atlantis"});
    levels->listCatagoryTitle = levels->listLogoLetters = levels->listBirth = levels->list;
    Levels::ReplaceInstance(std::move(levels));
    Vars::ActiveTask.SetValue(0);
    const int energy = Vars::energy.Value();
    const int counter = Vars::Title_Logo.Value();
    EXPECT_TRUE(Tap("Game/ViewMenu/Screen/Main/Play"));
    Seconds(2);
    EXPECT_EQ(Vars::energy.Value(), energy);
    EXPECT_FALSE(Active("Quiz"));
    EXPECT_TRUE(Active("ViewMenu"));
    main->PlayLevel();  // what Next does after a level
    Seconds(2);
    EXPECT_FALSE(Active("Quiz"));
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_TRUE(Active("ViewMenu"));
    EXPECT_EQ(Vars::Title_Logo.Value(), counter);
    Levels::DropInstance();
}

TEST_F(CanvasMainTest, PauseRestartSpendsEnergyOrDoesNothing) {
    Open();
    main->PlayLevel();
    Frames(2);
    main->GameQuiz_OnPauseClick();
    Seconds(1);
    ASSERT_TRUE(Active("Pause"));
    const int need = QuizValues::Instance()->needEnergyFromStartLevel;
    Vars::energy.SetValue(need);
    main->Pause_OnBtnRestart();
    Seconds(1);
    EXPECT_EQ(Vars::energy.Value(), 0);
    EXPECT_FALSE(Active("Pause"));
    main->GameQuiz_OnPauseClick();
    Seconds(1);
    main->Pause_OnBtnRestart();  // no energy left: the pause stays, the panel opens
    Seconds(1);
    EXPECT_TRUE(Active("Pause"));
    EXPECT_TRUE(Active("ViewEnergyPanel"));
}

TEST_F(CanvasMainTest, QuizClockStandsStillBehindThePause) {
    Open();
    main->PlayLevel();
    Seconds(4);  // past the intro: the clock runs
    const float before = main->GameQuiz->levelTime;
    ASSERT_LT(before, 15.f);
    main->GameQuiz_OnPauseClick();
    Seconds(30);
    EXPECT_FLOAT_EQ(main->GameQuiz->levelTime, before);
    EXPECT_EQ(main->GameQuiz->CompletionsRaised(), 0);
    main->Pause->BtnBackClick();
    Seconds(1);
    EXPECT_LT(main->GameQuiz->levelTime, before);
}

// ---- the interstitial cadence ----

TEST_F(CanvasMainTest, InterstitialCadence) {
    Open();
    ads.interstitialReady = true;
    struct Step {
        double at;  // real seconds since launch
        bool revive = false;
        bool shown = false;
    };
    // 96 s after launch; then AdInterMins (3) after each; 144 s after a revive, also when earlier.
    const Step steps[] = {{50, false, false}, {97, false, true},   {217, false, false}, {278, false, true},
                          {300, true, false}, {430, false, false}, {445, false, true}};
    for (const Step& s : steps) {
        while (engine::Time::realtimeSinceStartup() < s.at) Frame(0.25);
        if (s.revive) {
            main->ContinueAfterRevive();
            continue;
        }
        const int before = ads.Count("ShowInterstitial");
        EXPECT_EQ(main->ShowInterstitial(), s.shown) << s.at;
        EXPECT_EQ(Active("InterstitialWillBeShown"), s.shown) << s.at;
        Seconds(1.0);
        EXPECT_EQ(ads.Count("ShowInterstitial"), before) << s.at;
        Seconds(0.2);  // the advert is asked for 1.1 s after the notice
        EXPECT_EQ(ads.Count("ShowInterstitial") - before, s.shown ? 1 : 0) << s.at;
        Seconds(2.0);  // 3 s after the notice it is gone whatever the advert did
        EXPECT_FALSE(Active("InterstitialWillBeShown")) << s.at;
    }
}

TEST_F(CanvasMainTest, UnavailableInterstitialKeepsTheSchedule) {
    Open();
    Seconds(0.2);
    while (engine::Time::realtimeSinceStartup() < 100) Frame(0.25);
    EXPECT_FALSE(main->ShowInterstitial());
    ads.interstitialReady = true;
    EXPECT_TRUE(main->ShowInterstitial());
}

// ---- full-screen adverts ----

TEST_F(CanvasMainTest, FullScreenAdvertStopsGameTimeAndSound) {
    Open();
    main->PlayLevel();
    Seconds(4);
    SoundManager* sm = SoundManager::instance;
    ASSERT_NE(sm, nullptr);
    const float before = main->GameQuiz->levelTime;
    ads.RewardedVideoAdOpenedEvent.Raise();
    Seconds(30);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(sm->volumeMusic, 0.f);
    EXPECT_FLOAT_EQ(main->GameQuiz->levelTime, before);
    ads.RewardedVideoAdClosedEvent.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(sm->volumeMusic, 1.f);
    ads.InterstitialAdOpenedEvent.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    ads.InterstitialAdClosedEvent.Raise();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(CanvasMainTest, WindowFocusDrivesTheAdvertPauseHook) {
    Open();
    Frames(2);
    ads.calls.clear();
    for (auto type : {engine::InputEvent::Type::FocusLost, engine::InputEvent::Type::FocusLost,
                      engine::InputEvent::Type::FocusGained}) {
        backend.Push(engine::InputEvent{type});
        Frame();
    }
    EXPECT_EQ(ads.Count("Pause(true)"), 1);
    EXPECT_EQ(ads.Count("Pause(false)"), 1);
}

// ---- the opening and restart sequences ----

TEST_F(CanvasMainTest, FirstRunRepairsAndStartsUp) {
    Open();
    EXPECT_EQ(Vars::Hint50_50.Value(), QuizValues::Instance()->DefaultHint50_50);
    EXPECT_EQ(Vars::HintSkip.Value(), QuizValues::Instance()->DefaultHintSkip);
    EXPECT_EQ(Vars::PurchasedHeroes.Value(), "Postman_default");
    EXPECT_EQ(Vars::ActiveHero.Value(), "Postman_default");
    EXPECT_TRUE(Active("ViewMenuTutorial"));
    EXPECT_FALSE(Active("ViewMenu"));
    EXPECT_TRUE(EnergyController::Instance()->IsInited());
    // Advertising was started by the opening, so the first video request works.
    EXPECT_EQ(ads.Count("Init"), 1);
}

struct RepairCase {
    const char* name;
    int lives, hint, skip;
    const char* heroes;
    const char* active;
    int livesAfter, hintAfter, skipAfter;
    const char* heroesAfter;
    const char* activeAfter;
};

void PrintTo(const RepairCase& c, std::ostream* out) {
    *out << c.name;
}

class OpeningRepairTest : public CanvasMainFixture, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(OpeningRepairTest, RepairsSavedValuesOnceAndKeepsGoodOnes) {
    const RepairCase c = GetParam();
    Vars::LivesAdditional.SetValue(c.lives);
    Vars::Hint50_50.SetValue(c.hint);
    Vars::HintSkip.SetValue(c.skip);
    Vars::PurchasedHeroes.SetValue(c.heroes);
    Vars::ActiveHero.SetValue(c.active);
    Open();
    const int defaultHint = QuizValues::Instance()->DefaultHint50_50;
    const int defaultSkip = QuizValues::Instance()->DefaultHintSkip;
    auto check = [&] {
        EXPECT_EQ(Vars::LivesAdditional.Value(), c.livesAfter);
        EXPECT_EQ(Vars::Hint50_50.Value(), c.hintAfter < 0 ? defaultHint : c.hintAfter);
        EXPECT_EQ(Vars::HintSkip.Value(), c.skipAfter < 0 ? defaultSkip : c.skipAfter);
        EXPECT_EQ(Vars::PurchasedHeroes.Value(), c.heroesAfter);
        EXPECT_EQ(Vars::ActiveHero.Value(), c.activeAfter);
    };
    check();
    // A second launch changes nothing more.
    Canvas().Find("Game")->Destroy();
    Frame();
    Open();
    check();
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpeningRepairTest,
    ::testing::Values(RepairCase{"FirstRun", -3, -1, -1, "", "", 0, -1, -1, "Postman_default",
                                 "Postman_default"},
                      RepairCase{"DefaultHeroMissing", 4, 0, 7, "Pilot", "Pilot", 4, 0, 7,
                                 "Pilot,Postman_default", "Pilot"},
                      RepairCase{"SimilarNameIsNotTheDefault", 0, 3, 2, "Postman_default_gold", "", 0, 3, 2,
                                 "Postman_default_gold,Postman_default", "Postman_default"},
                      RepairCase{"NothingToRepair", 1, 1, 1, "Pilot,Postman_default", "Pilot", 1, 1, 1,
                                 "Pilot,Postman_default", "Pilot"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(CanvasMainTest, RestartAfterAResetRunsTheStartUpAgain) {
    Vars::Title_Logo.SetValue(6);
    Vars::XpLevel.SetValue(3);
    Vars::Coins.SetValue(500);
    Vars::IsMusic.SetValue(false);
    Open();
    EXPECT_TRUE(Active("ViewMenu"));
    EXPECT_EQ(SoundManager::instance->volumeMusic, 0.f);
    Vars::ResetAll();
    main->OnReset();
    Frames(3);
    EXPECT_TRUE(Active("ViewPrivacy")) << "a reset asks for the privacy notice again";
    EXPECT_TRUE(Active("AgeGate/Window")) << "... and the age";
    AnswerFirstStart();
    Seconds(1);
    EXPECT_EQ(Vars::AgePlayer.Value(), 50);
    EXPECT_EQ(Vars::PurchasedHeroes.Value(), "Postman_default");
    EXPECT_EQ(Vars::ActiveHero.Value(), "Postman_default");
    EXPECT_EQ(Vars::Hint50_50.Value(), QuizValues::Instance()->DefaultHint50_50);
    EXPECT_EQ(SoundManager::instance->volumeMusic, 1.f);
    EXPECT_TRUE(Active("ViewMenuTutorial"));
    EXPECT_FALSE(Active("ViewMenu"));
    // The level drop to 0 is no level-up: nothing to collect, nothing paid.
    EXPECT_FALSE(Active("LevelUp"));
    EXPECT_EQ(Vars::Coins.Value(), 0);
}

// A consent service that never answers.
class SilentConsent : public ConsentService {
public:
    int requests = 0;
    void RequestConsentInfoUpdate(const engine::Component&, Callback) override { ++requests; }
    void LoadAndShowConsentFormIfRequired(const engine::Component&, Callback) override { ++requests; }
    bool FormVisible() const override { return false; }
};

TEST_F(CanvasMainTest, ConsentThatNeverAnswersTimesOut) {
    SilentConsent silent;
    ConsentService::SetCurrent(&silent);
    engine::LogCapture log;
    AnsweredBefore();
    ASSERT_NE(engine::Layouts::Load("scenes/main", &Canvas()), nullptr);
    main = CanvasMain::Instance();
    Seconds(CanvasMain::kConsentTimeout - 1);
    EXPECT_FALSE(main->Opened());
    EXPECT_FALSE(Active("ViewMenuTutorial"));
    Seconds(CanvasMain::kConsentTimeout * 2);
    EXPECT_TRUE(main->Opened());
    EXPECT_TRUE(Active("ViewMenuTutorial"));
    EXPECT_EQ(silent.requests, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    ConsentService::SetCurrent(nullptr);
}

TEST_F(CanvasMainTest, SimulatedConsentFormHoldsTheMenuUntilAccepted) {
    consent.requireForm = true;
    AnsweredBefore();
    ASSERT_NE(engine::Layouts::Load("scenes/main", &Canvas()), nullptr);
    main = CanvasMain::Instance();
    Seconds(CanvasMain::kConsentTimeout * 2);  // the player reads: no timeout while it is shown
    EXPECT_TRUE(Active("ConsentForm"));
    EXPECT_FALSE(main->Opened());
    EXPECT_TRUE(Tap("Game/ConsentForm/Card/Accept"));
    Seconds(1);
    EXPECT_FALSE(Active("ConsentForm"));
    EXPECT_TRUE(main->Opened());
    EXPECT_TRUE(Active("ViewMenuTutorial"));
}

}  // namespace

namespace {

TEST_F(CanvasMainTest, TwentyLevelsInARowThenARestartKeepsEverything) {
    Open();
    main->PlayLevel();
    Frames(2);
    int coins = 0;
    for (int level = 1; level <= 20; ++level) {
        ASSERT_EQ(main->GameQuiz->levelId, level);
        main->GameQuiz_OnLevelComplete(level, LevelType::Title_Logo, true, false, false);
        Seconds(1);
        coins += config.CoinsRewardForLevel * (level % 5 == 0 ? 2 : 1);
        ViewResult* shown = level == 1 ? main->ResultViewTutorial : main->ResultView;
        ASSERT_TRUE(shown->IsActive()) << level;
        shown->BtnNextClick();
        Seconds(1);
    }
    EXPECT_EQ(Vars::Title_Logo.Value(), 21);
    EXPECT_EQ(Vars::Coins.Value(), coins);
    // The full menu's first showing after the restart makes the first daily-task batch and,
    // past experience level 4, shows the tasks notice once: those two values may change.
    auto kept = [](const Vars::Info& v) {
        return std::string(v.key) != "DailyTasksData" && std::string(v.key) != "DailyTasksAvailableShowed";
    };
    std::vector<std::string> before;
    for (const auto& v : Vars::Table())
        if (kept(v)) before.push_back(std::string(v.key) + "=" + v.valueText());

    // Quit and start again on the same saved state.
    Canvas().Find("Game")->Destroy();
    Frame();
    Vars::Reload();
    Open();
    std::vector<std::string> after;
    for (const auto& v : Vars::Table())
        if (kept(v)) after.push_back(std::string(v.key) + "=" + v.valueText());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Vars::DailyTasksAvailableShowed.Value(), Vars::XpLevel.Value() > 4);
    EXPECT_TRUE(Active("ViewMenu"));
}

}  // namespace

namespace {

QuizMainAnswear* AnswerButton(ViewQuizMain& quiz, bool right) {
    const auto& asked = *quiz.generator.CurrentQuestion()->Country();
    for (auto* b : quiz.CurrentAnswears())
        if (b->IsActive() && b->IsInteractable() && (b->Country()->Country == asked.Country) == right)
            return b;
    return nullptr;
}

TEST_F(CanvasMainTest, MenuFromThePauseDropsTheLossThatWasAboutToBeSettled) {
    Vars::Title_Logo.SetValue(3);
    Open();
    main->PlayLevel();
    Seconds(3);
    ViewQuizMain& quiz = *main->GameQuiz;
    for (int guard = 0; quiz.Lives() > 0 && guard < 20; ++guard) {
        QuizMainAnswear* wrong = AnswerButton(quiz, false);
        ASSERT_NE(wrong, nullptr);
        ASSERT_TRUE(wrong->Click());
    }
    ASSERT_EQ(quiz.Lives(), 0);
    // The last life is gone: the loss is raised a second later. The player leaves before that.
    main->GameQuiz_OnPauseClick();
    Seconds(0.5);
    main->Pause_OnBtnMenu();
    Seconds(3);
    EXPECT_EQ(quiz.CompletionsRaised(), 0);
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_FALSE(Active("Revive"));
    EXPECT_TRUE(Active("ViewMenu"));
    EXPECT_EQ(Vars::XpCollected.Value(), 0);
}

}  // namespace
