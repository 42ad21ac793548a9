// The whole game scene (scenes/main) on the headless engine, with a fake ad network whose
// videos and interstitials the test switches on, a configuration with every advert allowed,
// the desktop's consent stand-in, and the opening sequence run to its end.
#pragma once

#include "content/LevelType.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/ui/Layout.h"
#include "facts/LocalNotifications.h"
#include "facts/ShareSheet.h"
#include "flow/CanvasMain.h"
#include "services/AdMediationNetwork.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/AppUpdater.h"
#include "services/ConsentService.h"
#include "services/FakeAdNetwork.h"
#include "services/ServerConfig.h"
#include "services/ServicesFixture.h"
#include "services/StoreUpdateService.h"
#include "state/Vars.h"

class CanvasMainFixture : public ServicesFixture {
protected:
    FakeAdNetwork ads;
    ServerConfigData config;
    SimulatedConsentService consent;
    SimulatedShareSheet shareSheet;
    InProcessNotifications notifications;
    SimulatedStore store;
    SimulatedGameService gameService;
    CanvasMain* main = nullptr;

    void SetUp() override {
        ServicesFixture::SetUp();
        ConsentService::SetCurrent(&consent);
        ConsentForm::SetCurrent(&consent);
        ShareSheet::SetCurrent(&shareSheet);
        LocalNotifications::SetCurrent(&notifications);
        StoreUpdateService::SetCurrent(&store);
        GameServicePlatform::SetCurrent(&gameService);
        AdMediationNetwork::SetCurrent(&ads);
        config.VideoAds = true;
        config.InterstitialAds = true;
        config.AdInterMins = 3;
        config.CoinsRewardForLevel = 7;
        config.XpWin = 5;
        config.XpLose = 2;
        config.XpWinDaily = 25;
        config.XpLoseDaily = 3;
        ServerConfig::SetData(config);
    }
    void TearDown() override {
        AnalyticsManager::SetLogEvents(false);
        engine::Time::SetTimeScale(1);
        EngineFixture::TearDown();
        ConsentService::SetCurrent(nullptr);
        ConsentForm::SetCurrent(nullptr);
        ShareSheet::SetCurrent(nullptr);
        LocalNotifications::SetCurrent(nullptr);
        StoreUpdateService::SetCurrent(nullptr);
        GameServicePlatform::SetCurrent(nullptr);
        AdMediationNetwork::SetCurrent(nullptr);
        ServerConfig::Reset();
        Localization::Reset();
    }

    // Loads the game scene and runs frames until the opening has finished (at most `limit` s).
    // The player has accepted the privacy notice and given an age before, unless a test set
    // those itself; the first-start screens have tests of their own.
    void Open(double limit = 3) {
        AnsweredBefore();
        ASSERT_NE(engine::Layouts::Load("scenes/main", &Canvas()), nullptr);
        main = CanvasMain::Instance();
        ASSERT_NE(main, nullptr);
        for (int i = 0; i < static_cast<int>(limit * 60) && !main->Opened(); ++i) Frame();
        ASSERT_TRUE(main->Opened());
    }
    void AnsweredBefore() {
        if (!Vars::PPAccepted.Value()) Vars::PPAccepted.SetValue(true);
        if (Vars::AgePlayer.Value() <= 0) Vars::AgePlayer.SetValue(30);
    }
    // Accepts the privacy notice and gives an age on the age wheel, as a new player does.
    void AnswerFirstStart(int age = 50) {
        ASSERT_TRUE(Tap("Game/ViewPrivacy/Card/Accept"));
        ASSERT_TRUE(Tap("Game/AgeGate/Window/Card/Wheel/Content/" + std::to_string(age)));
        ASSERT_TRUE(Tap("Game/AgeGate/Window/Card/Ok"));
    }
    bool Active(const char* path) { return ActiveAt(std::string("Game/") + path); }
};
