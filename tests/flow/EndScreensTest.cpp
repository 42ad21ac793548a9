#include <gtest/gtest.h>

#include <algorithm>

#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "economy/CoinsMapper.h"
#include "facts/ShareSheet.h"
#include "flow/CanvasMainFixture.h"
#include "flow/ViewLevelUp.h"
#include "flow/ViewNewModeAvailable.h"
#include "flow/ViewPause.h"
#include "flow/ViewResult.h"
#include "flow/ViewRevive.h"
#include "quiz/ViewQuizMain.h"
#include "services/LevelTypeExtention.h"
#include "services/ServerConfig.h"
#include "services/SoundManager.h"

namespace {

using EndScreensTest = CanvasMainFixture;

// ---- revive ----

class ReviveTest : public CanvasMainFixture {
protected:
    void SetUp() override {
        CanvasMainFixture::SetUp();
        Open();
        main->PlayLevel();
        Seconds(4);                         // past the intro
        main->GameQuiz->pauseTimer = true;  // the level has ended: its clock stands
        revive = main->Revive;
    }
    ViewRevive* revive = nullptr;
    std::string Timer() { return TextAt("Game/Revive/Screen/Card/Clock/Time"); }
};

TEST_F(ReviveTest, CountsDownInRealTimeAndDeclinesOnceAtZero) {
    revive->Show(3, LevelType::Title_Logo);
    EXPECT_EQ(Timer(), "10 s");
    engine::Time::SetTimeScale(0.25f);  // the countdown ignores the game's time scale
    Seconds(1);
    EXPECT_FALSE(Active("Revive/Screen/Card/Close"));
    EXPECT_FALSE(Active("Revive/Screen/Card/NoThanks"));
    revive->OnBackButton();  // the close button is not shown yet: the back key waits
    EXPECT_TRUE(Active("Revive"));
    Seconds(1.1);
    EXPECT_TRUE(Active("Revive/Screen/Card/Close"));
    EXPECT_TRUE(Active("Revive/Screen/Card/NoThanks"));
    EXPECT_EQ(Timer(), "8 s");  // seconds left, rounded up
    engine::Time::SetTimeScale(1);
    Seconds(8);
    EXPECT_FALSE(Active("Revive"));
    EXPECT_TRUE(revive->Settled());
    Seconds(2);
    EXPECT_TRUE(Active("ResultView"));
    EXPECT_EQ(Vars::XpCollected.Value(), config.XpLose);  // the defeat was settled once
}

TEST_F(ReviveTest, NoThanksDeclines) {
    revive->Show(3, LevelType::Title_Logo);
    Seconds(2.2);
    EXPECT_EQ(TextAt("Game/Revive/Screen/Card/NoThanks/Label"), "No thanks");
    ASSERT_TRUE(Tap("Game/Revive/Screen/Card/NoThanks"));
    EXPECT_TRUE(revive->Settled());
    Seconds(2);
    EXPECT_TRUE(Active("ResultView"));
}

TEST_F(ReviveTest, ShowingAgainRunsOneFreshCountdown) {
    revive->Show(3, LevelType::Title_Logo);
    Seconds(5);
    revive->Show(3, LevelType::Title_Logo);
    Seconds(7);
    EXPECT_TRUE(Active("Revive"));
    EXPECT_EQ(Timer(), "3 s");
    Seconds(4);
    EXPECT_FALSE(Active("Revive"));
    Seconds(2);
    EXPECT_EQ(Vars::XpCollected.Value(), config.XpLose);
}

TEST_F(ReviveTest, RewardThenCloseContinuesTheLevel) {
    ads.videoAvailable = true;
    revive->Show(3, LevelType::Title_Logo);
    Frames(2);
    revive->OnRevive();
    EXPECT_EQ(ads.Count("ShowRewardedVideo()"), 1);
    ads.RewardedVideoAdOpenedEvent.Raise();
    Seconds(12);  // the countdown stopped when the video started
    EXPECT_TRUE(Active("Revive"));
    ads.RewardedVideoAdRewardedEvent.Raise("Coins");
    ads.RewardedVideoAdClosedEvent.Raise();  // reward first, then close: no decline
    EXPECT_TRUE(Active("Revive/Screen/Card/Continue"));
    EXPECT_FALSE(Active("Revive/Screen/Card/Revive"));
    EXPECT_TRUE(Active("Revive/Screen/Card/Clock/Rewarded"));
    EXPECT_FALSE(revive->Settled());
    const double before = main->nextInterstitial;
    revive->OnBackButton();  // the back key continues after a reward
    Frames(2);
    EXPECT_FALSE(Active("Revive"));
    EXPECT_TRUE(revive->Settled());
    EXPECT_GT(main->nextInterstitial, before);
    EXPECT_NEAR(main->nextInterstitial - engine::Time::realtimeSinceStartup(), 144, 1);
    EXPECT_EQ(TextAt("Game/Quiz/Screen/Clock/Time"), "15");
    Seconds(2);
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_EQ(Vars::XpCollected.Value(), 0);
}

TEST_F(ReviveTest, CloseBeforeTheRewardDeclinesAndALateRewardResumesNothing) {
    ads.videoAvailable = true;
    revive->Show(3, LevelType::Title_Logo);
    Frames(2);
    revive->OnRevive();
    ads.RewardedVideoAdOpenedEvent.Raise();
    ads.RewardedVideoAdClosedEvent.Raise();  // closed early: declined
    EXPECT_FALSE(Active("Revive"));
    revive->OnRevarded();
    revive->OnContinue();
    Seconds(2);
    EXPECT_TRUE(Active("ResultView"));
    EXPECT_EQ(Vars::XpCollected.Value(), config.XpLose);
}

// ---- level-up ----

TEST_F(EndScreensTest, LevelUpPaysOnceAndOnlyWhenTheLevelRose) {
    Open();
    const int reward = QuizValues::Instance()->LevelUpReward;
    const int energy = Vars::energy.Value();
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, PlayerXP::Instance()->Need(0));
    ASSERT_EQ(Vars::XpLevel.Value(), 1);
    EXPECT_TRUE(Active("LevelUp"));
    EXPECT_EQ(TextAt("Game/LevelUp/Screen/Card/Top/Star/Level"), "1");
    // The collect button and the back key in one frame.
    main->LevelUp->Collect();
    main->LevelUp->OnBackButton();
    EXPECT_FALSE(Active("LevelUp"));
    EXPECT_EQ(Vars::Coins.Value(), reward);
    EXPECT_EQ(Vars::energy.Value(), energy + ViewLevelUp::kEnergyReward);
    // A change that keeps the level, and a drop, show nothing and pay nothing.
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, 1);
    Vars::XpLevel.SetValue(0);
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, 0);
    EXPECT_FALSE(Active("LevelUp"));
    main->LevelUp->Collect();
    EXPECT_EQ(Vars::Coins.Value(), reward);
}

TEST_F(EndScreensTest, LevelUpCueFollowsTheEndSoundAndCollectingSoundsTheCoins) {
    Open();
    SoundManager* sm = SoundManager::instance;
    ASSERT_TRUE(sm && sm->LevelUp && sm->CoinsPaid);
    auto sounding = [sm](const engine::AudioClip* clip) {
        return std::any_of(sm->soundsPlaying.begin(), sm->soundsPlaying.end(),
                           [clip](const engine::AudioSource* c) { return c->clip == clip; });
    };
    const float delay = main->LevelUp->cueDelay;
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, PlayerXP::Instance()->Need(0));
    ASSERT_TRUE(Active("LevelUp"));
    Seconds(0.5);
    EXPECT_FALSE(sounding(sm->LevelUp));  // not over the start of the level's own end sound
    Seconds(delay - 0.4);
    EXPECT_TRUE(sounding(sm->LevelUp));
    main->LevelUp->Collect();
    EXPECT_TRUE(sounding(sm->CoinsPaid));
    Seconds(3);
    // Collected before its cue: the closed pop-up stays quiet. A drop sounds nothing either.
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, PlayerXP::Instance()->Need(1));
    ASSERT_EQ(Vars::XpLevel.Value(), 2);
    main->LevelUp->Collect();
    Vars::XpLevel.SetValue(0);
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, 0);
    Seconds(delay + 0.1);
    EXPECT_FALSE(sounding(sm->LevelUp));
    // Spending makes no coin sound.
    Seconds(1);
    ASSERT_TRUE(CoinsMapper::ChangeByValue(-1));
    EXPECT_FALSE(sounding(sm->CoinsPaid));
}

TEST_F(EndScreensTest, LevelUpAnnouncesANewModeAndTasksInside) {
    Open();
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, PlayerXP::Instance()->Need(0));
    ASSERT_TRUE(Active("LevelUp"));
    EXPECT_FALSE(Active("LevelUp/Screen/Card/NewMode"));
    main->LevelUp->ShowNewMode(LevelType::Logo_Country);
    main->LevelUp->ShowTasksAvailable();
    EXPECT_TRUE(Active("LevelUp/Screen/Card/NewMode"));
    EXPECT_TRUE(Active("LevelUp/Screen/Card/Tasks"));
    EXPECT_EQ(TextAt("Game/LevelUp/Screen/Card/NewMode/Mode"),
              LevelTypeExtention::Localize(LevelType::Logo_Country));
    // The stand-alone notice stays the one the menu reaches.
    EXPECT_EQ(ViewNewModeAvailable::Instance(), main->NewMode);
    EXPECT_FALSE(Active("NewMode"));
}

TEST_F(EndScreensTest, NewModeNoticeNamesTheModeAndClosesWithTheBackKey) {
    Open();
    ViewNewModeAvailable::Instance()->ShowFor(LevelType::Logo_Letters);
    EXPECT_TRUE(Active("NewMode"));
    EXPECT_EQ(TextAt("Game/NewMode/Screen/Card/Mode/Text"),
              LevelTypeExtention::Localize(LevelType::Logo_Letters));
    main->NewMode->OnBackButton();
    EXPECT_FALSE(Active("NewMode"));
}

TEST_F(EndScreensTest, EnterClosesTheNewModeNoticeAndNotTheMenuUnderIt) {
    Vars::Title_Logo.SetValue(3);
    Open();
    ASSERT_TRUE(Active("ViewMenu"));
    const int energy = Vars::energy.Value();
    ViewNewModeAvailable::Instance()->ShowFor(LevelType::Logo_Letters);
    Seconds(0.5);
    automation->PressKey(engine::Key::Enter, [this] { Frame(); });
    Seconds(1);
    EXPECT_FALSE(Active("NewMode"));
    EXPECT_TRUE(Active("ViewMenu"));
    EXPECT_FALSE(Active("Quiz"));
    EXPECT_EQ(Vars::energy.Value(), energy);  // Play was not pressed under the notice
}

TEST_F(EndScreensTest, OneKeyClosesOnlyTheTopmostOfTheLevelUpAndTheNewModeNotice) {
    Vars::Title_Logo.SetValue(3);
    Open();
    for (engine::Key k : {engine::Key::Enter, engine::Key::Escape}) {
        const int coins = Vars::Coins.Value();
        main->LevelUp->Show();
        main->LevelUp->ShowNewMode(LevelType::Logo_Country);
        main->NewMode->ShowFor(LevelType::Logo_Country);
        Seconds(0.5);
        automation->PressKey(k, [this] { Frame(); });
        Seconds(0.5);
        EXPECT_FALSE(Active("NewMode"));
        EXPECT_TRUE(Active("LevelUp"));
        EXPECT_EQ(Vars::Coins.Value(), coins);
        automation->PressKey(k, [this] { Frame(); });
        Seconds(0.5);
        EXPECT_FALSE(Active("LevelUp"));
    }
}

// ---- sharing ----

TEST_F(EndScreensTest, ASharedFactShowsTheSharePanelOverTheScreenThatShared) {
    Vars::Title_Logo.SetValue(3);
    Open();
    ASSERT_TRUE(ShareSheet::Current().Share({"MAPPORA", "Did you know?", "A fact", "/tmp/share.png"}));
    Frame();
    EXPECT_TRUE(Active("ViewSharePanel"));
    EXPECT_EQ(TextAt("Game/ViewSharePanel/Sheet/Text"), "A fact");
    EXPECT_EQ(TextAt("Game/ViewSharePanel/Sheet/File"), "/tmp/share.png");
}

// ---- pause ----

TEST_F(EndScreensTest, PauseSwitchesFlipTheSettingAndTheVolume) {
    Open();
    main->PlayLevel();
    Frames(2);
    main->GameQuiz_OnPauseClick();
    Seconds(1);
    EXPECT_EQ(TextAt("Game/Pause/Screen/Card/Level"), "LEVEL 1");
    SoundManager* sm = SoundManager::instance;
    struct Switch {
        const char* name;
        Var<bool>& setting;
        float& volume;
    } switches[] = {{"Music", Vars::IsMusic, sm->volumeMusic}, {"Sound", Vars::IsSound, sm->volumeSound}};
    for (auto& s : switches) {
        const std::string on = std::string("Pause/Screen/Card/") + s.name + "/On";
        const std::string off = std::string("Pause/Screen/Card/") + s.name + "/Off";
        EXPECT_TRUE(Active(on.c_str()));
        ASSERT_TRUE(Tap(std::string("Game/Pause/Screen/Card/") + s.name));
        EXPECT_FALSE(s.setting.Value()) << s.name;
        EXPECT_EQ(s.volume, 0.f) << s.name;
        EXPECT_TRUE(Active(off.c_str()));
        EXPECT_FALSE(Active(on.c_str()));
        ASSERT_TRUE(Tap(std::string("Game/Pause/Screen/Card/") + s.name));
        EXPECT_TRUE(s.setting.Value()) << s.name;
        EXPECT_EQ(s.volume, 1.f) << s.name;
        EXPECT_TRUE(Active(on.c_str()));
    }
    main->PlayTaskLevel({LevelType::Title_Logo, {"Japan", "Brazil", "Canada", "Chile", "Peru"}});
    main->GameQuiz_OnPauseClick();
    Seconds(1);
    EXPECT_EQ(TextAt("Game/Pause/Screen/Card/Level"), "DAILY TASK");
}

// ---- result ----

TEST_F(EndScreensTest, ResultCoinsDoubleOnEveryFifthLevelWonOrFailed) {
    Open();
    struct Case {
        bool win;
        int level;
        int coins;
    } cases[] = {{true, 10, 14}, {false, 10, 14}, {true, 4, 7}, {false, 5, 14}, {true, 1, 7}};
    for (const auto& c : cases) {
        main->ResultView->Build(c.win, c.level, 5, false);
        EXPECT_EQ(TextAt("Game/ResultView/Screen/Card/Rewards/Coins/Value"), std::to_string(c.coins))
            << c.level;
    }
}

TEST_F(EndScreensTest, BonusVideoIsOfferedOnlyWithinTwoAndAHalfMinutesOfTheLast) {
    Open();
    ViewResult* r = main->ResultView;
    r->Build(true, 2, 5, false);
    EXPECT_FALSE(Active("ResultView/Screen/Card/BonusVideo")) << "no video loaded";
    ads.videoAvailable = true;
    r->Build(true, 2, 5, false);
    r->Show();
    Seconds(1);
    ASSERT_TRUE(ActiveAt("Game/ResultView/Screen/Card/BonusVideo"));
    ASSERT_TRUE(Tap("Game/ResultView/Screen/Card/BonusVideo"));
    ads.RewardedVideoAdOpenedEvent.Raise();
    ads.RewardedVideoAdRewardedEvent.Raise("Coins");
    ads.RewardedVideoAdClosedEvent.Raise();
    EXPECT_EQ(Vars::Coins.Value(), ViewResult::kBonusVideoCoins);
    EXPECT_FALSE(Active("ResultView/Screen/Card/BonusVideo"));
    const double watched = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() < watched + 149) Frame(0.25);
    r->Build(true, 2, 5, false);
    EXPECT_TRUE(Active("ResultView/Screen/Card/BonusVideo"));
    while (engine::Time::realtimeSinceStartup() < watched + 151) Frame(0.25);
    r->Build(true, 2, 5, false);
    EXPECT_FALSE(Active("ResultView/Screen/Card/BonusVideo"));
}

TEST_F(EndScreensTest, ResultListsTheMissedQuestionsWithTheirAnswers) {
    Open();
    ViewResult* r = main->ResultView;
    r->Build(false, 3, 2, false);
    r->Show();
    Seconds(0.5);
    r->ShowMissed({});
    EXPECT_FALSE(Active("ResultView/Screen/Card/Missed"));
    r->ShowMissed({{"Japan", "Tokyo — Japan"},
                   {"Brazil", "Brasília — Brazil"},
                   {"Nowhere", "a line without a flag"},
                   {"Chile", "Santiago — Chile"}});
    EXPECT_TRUE(Active("ResultView/Screen/Card/Missed"));
    EXPECT_EQ(TextAt("Game/ResultView/Screen/Card/Missed/Row1/Line"), "Tokyo — Japan");
    EXPECT_TRUE(Active("ResultView/Screen/Card/Missed/Row1/Flag"));
    EXPECT_EQ(TextAt("Game/ResultView/Screen/Card/Missed/Row3/Line"), "a line without a flag");
    EXPECT_FALSE(Active("ResultView/Screen/Card/Missed/Row3/Flag"));
    // At most three rows: the fourth entry is left out.
    EXPECT_EQ(ViewResult::kMaxMissedShown, 3);
    r->ShowMissed({{"Japan", "Tokyo — Japan"}});
    EXPECT_FALSE(Active("ResultView/Screen/Card/Missed/Row2"));
}

TEST_F(EndScreensTest, KeysPressTheLevelUpBeforeTheResultItCovers) {
    Vars::Title_Logo.SetValue(3);
    Open();
    main->PlayLevel();
    Seconds(3);
    main->GameQuiz_OnLevelComplete(3, LevelType::Title_Logo, true, false, false);
    main->GameQuiz->SetInteractive(false);  // a level that ended: its back key no longer pauses
    Seconds(1);
    ASSERT_TRUE(Active("ResultView"));
    for (engine::Key k : {engine::Key::Enter, engine::Key::Escape}) {
        main->LevelUp->Show();
        Seconds(1);
        // The key collects the reward only: Next would start the level under the pop-up, whose
        // clock would run out unseen, and Menu would leave with the pop-up still up.
        automation->PressKey(k, [this] { Frame(); });
        Seconds(1);
        EXPECT_FALSE(Active("LevelUp"));
        EXPECT_TRUE(Active("ResultView"));
        EXPECT_EQ(main->GameQuiz->levelId, 3);
    }
    automation->PressKey(engine::Key::Enter, [this] { Frame(); });
    Seconds(1);
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_EQ(main->GameQuiz->levelId, 4);
}

TEST_F(EndScreensTest, OnlyAWonLevelShowsItsCoins) {
    Open();
    ViewResult* r = main->ResultView;
    for (bool win : {true, false}) {
        r->Build(win, 10, 5, false);
        r->Show();
        Seconds(0.5);
        EXPECT_EQ(TextAt("Game/ResultView/Screen/Card/Rewards/Coins/Value"),
                  std::to_string(2 * ServerConfig::Data().CoinsRewardForLevel));
        EXPECT_EQ(Active("ResultView/Screen/Card/Rewards/Coins"), win) << win;
        EXPECT_TRUE(Active("ResultView/Screen/Card/Rewards/Xp"));
    }
}

TEST_F(EndScreensTest, EnterPressesNextAndEscapeIsMenu) {
    Vars::Title_Logo.SetValue(3);
    Open();
    main->PlayLevel();
    Frames(2);
    main->GameQuiz_OnLevelComplete(3, LevelType::Title_Logo, true, false, false);
    Seconds(1);
    ASSERT_TRUE(Active("ResultView"));
    automation->PressKey(engine::Key::Enter, [this] { Frame(); });
    Seconds(1);
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_EQ(main->GameQuiz->levelId, 4);
    main->GameQuiz_OnLevelComplete(4, LevelType::Title_Logo, true, false, false);
    main->GameQuiz->SetInteractive(false);  // a level that ended: its back key no longer pauses
    Seconds(1);
    // The second win raises the experience level: its pop-up takes the first back key.
    ASSERT_TRUE(Active("LevelUp"));
    automation->PressKey(engine::Key::Escape, [this] { Frame(); });
    Seconds(1);
    EXPECT_FALSE(Active("LevelUp"));
    EXPECT_TRUE(Active("ResultView"));
    automation->PressKey(engine::Key::Escape, [this] { Frame(); });
    Seconds(1);
    EXPECT_FALSE(Active("ResultView"));
    EXPECT_FALSE(Active("Quiz"));
    EXPECT_TRUE(Active("ViewMenu"));
}

}  // namespace
