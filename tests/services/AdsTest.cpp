#include <gtest/gtest.h>

#include <optional>

#include "FakeAdNetwork.h"
#include "ServicesFixture.h"
#include "services/AdMediationWrapper.h"
#include "services/AdsManager.h"
#include "services/CanvasAdBannerAdapter.h"
#include "services/ServerConfig.h"
#include "services/SimulatedAdNetwork.h"

namespace {

ServerConfigData Config(bool banner, bool interstitial, bool video) {
    ServerConfigData d;
    d.BannerAds = banner;
    d.InterstitialAds = interstitial;
    d.VideoAds = video;
    return d;
}

class AdsTest : public ServicesFixture {
protected:
    FakeAdNetwork net;
    std::vector<std::string> got;  // callbacks in the order they came

    void SetUp() override {
        ServicesFixture::SetUp();
        AdMediationNetwork::SetCurrent(&net);
        ServerConfig::SetData(Config(true, true, true));
    }
    void TearDown() override {
        ServicesFixture::TearDown();  // the wrapper goes with the engine, before the network
        AdMediationNetwork::SetCurrent(nullptr);
        ServerConfig::Reset();
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { got.push_back(what); };
    }
    void Start() {
        ASSERT_NE(AdsManager::Initialize(), nullptr);
        Frame();  // the wrapper configures the network at the end of its first frame
    }
};

TEST_F(AdsTest, StartUpSetsAgeFlagsThenInitialisesAndRequests) {
    for (int age : {15, 16, -1, 40}) {
        net.metadata.clear();
        net.calls.clear();
        Vars::AgePlayer.SetValue(age);
        auto* w = AdMediationWrapper::InitWrapperInstance();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(net.metadata.empty());  // not before the end of the frame
        Frame();
        const std::string flag = age < 16 ? "true" : "false";
        EXPECT_EQ(net.metadata, (std::vector<std::pair<std::string, std::string>>{
                                    {"is_deviceid_optout", flag},
                                    {"is_child_directed", flag},
                                    {"Google_Family_Self_Certified_SDKS", flag}}))
            << age;
        EXPECT_EQ(net.calls, (std::vector<std::string>{"Init", "ValidateIntegration", "SetConsent(true)",
                                                       "Track(true)", "LoadInterstitial", "LoadBanner"}));
        EXPECT_EQ(net.appKey, AdMediationWrapper::APPID);
        EXPECT_EQ(std::string(AdMediationWrapper::APPID).size(), 9u);
        w->gameObject().Destroy();
        Frame();
    }
    EXPECT_EQ(std::string(AdMediationWrapper::PREFIXLOG).size(), 18u);
}

TEST_F(AdsTest, RewardComesAfterCloseAndBeforeTheCloseCallback) {
    Start();
    net.videoAvailable = true;
    EXPECT_TRUE(AdsManager::IsRewardedVideoAvailable());
    engine::LogCapture log;
    AdsManager::ShowRewardedVideoImpl(Note("start"), Note("close"), Note("reward"));
    EXPECT_EQ(net.Count("ShowRewardedVideo()"), 1);
    net.RewardedVideoAdOpenedEvent.Raise();
    net.RewardedVideoAdRewardedEvent.Raise("Coins");
    EXPECT_EQ(got, std::vector<std::string>{"start"});  // nothing paid while the video is open
    net.RewardedVideoAdClosedEvent.Raise();
    EXPECT_EQ(got, (std::vector<std::string>{"start", "reward", "close"}));
    EXPECT_TRUE(log.Contains(std::string(AdMediationWrapper::PREFIXLOG) + "--> Reward Granted"));
    EXPECT_TRUE(log.Contains("RewardedVideoAdRewardedEvent Coins"));

    // Closed without the reward: the close callback only.
    got.clear();
    AdsManager::ShowRewardedVideoImpl({}, Note("close"), Note("reward"));
    net.RewardedVideoAdOpenedEvent.Raise();
    net.RewardedVideoAdClosedEvent.Raise();
    EXPECT_EQ(got, std::vector<std::string>{"close"});

    // A failure to show only logs.
    got.clear();
    net.RewardedVideoAdShowFailedEvent.Raise(509, "no fill");
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(log.Contains("RewardedVideoAdShowFailedEvent 509 no fill 509"));
}

TEST_F(AdsTest, ASecondRequestReplacesTheFirstCallersCallbacks) {
    Start();
    net.videoAvailable = true;
    AdsManager::ShowRewardedVideoImpl(Note("start 1"), Note("close 1"), Note("reward 1"));
    AdsManager::ShowRewardedVideoImpl(Note("start 2"), Note("close 2"), Note("reward 2"));
    net.RewardedVideoAdOpenedEvent.Raise();
    net.RewardedVideoAdRewardedEvent.Raise("Coins");
    net.RewardedVideoAdClosedEvent.Raise();
    EXPECT_EQ(got, (std::vector<std::string>{"start 2", "reward 2", "close 2"}));
}

TEST_F(AdsTest, NothingIsCalledBackWhenNoVideoCanBeShown) {
    Start();
    struct Case {
        bool available;
        std::optional<ServerConfigData> config;
    } cases[] = {{false, Config(true, true, true)}, {true, Config(true, true, false)}, {true, std::nullopt}};
    for (const auto& c : cases) {
        net.videoAvailable = c.available;
        ServerConfig::SetData(c.config);
        EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());
        engine::LogCapture log;
        AdsManager::ShowRewardedVideoImpl(Note("start"), Note("close"), Note("reward"));
        Seconds(1);
        EXPECT_EQ(log.Contains("Not rewarded video"), c.available ? false : true);
    }
    EXPECT_EQ(net.Count("ShowRewardedVideo()"), 0);
    EXPECT_TRUE(got.empty());
}

TEST_F(AdsTest, InterstitialsFollowTheSwitchAndTheNetworksEvents) {
    Start();
    net.calls.clear();
    net.interstitialReady = true;
    ServerConfig::SetData(Config(false, false, false));
    EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
    AdsManager::ShowInterstitialImpl(Note("opened"), Note("closed"));
    EXPECT_EQ(net.Count("ShowInterstitial"), 0);

    ServerConfig::SetData(Config(false, true, false));
    EXPECT_TRUE(AdsManager::IsInterstitialAvailable());
    AdsManager::ShowInterstitialImpl(Note("opened"), Note("closed"));
    EXPECT_EQ(net.Count("ShowInterstitial"), 1);
    net.InterstitialAdOpenedEvent.Raise();
    net.InterstitialAdShowSucceededEvent.Raise();
    EXPECT_EQ(net.Count("LoadInterstitial"), 1);  // the next one is loaded at once
    net.InterstitialAdClosedEvent.Raise();
    EXPECT_EQ(got, (std::vector<std::string>{"opened", "closed"}));

    // A failed load closes too (the pacing gate must not wait for ever).
    got.clear();
    AdsManager::ShowInterstitialImpl(Note("opened"), Note("closed"));
    net.InterstitialAdLoadFailedEvent.Raise(520);
    EXPECT_EQ(got, std::vector<std::string>{"closed"});

    // Not ready: a load is requested and nobody is called.
    got.clear();
    net.interstitialReady = false;
    engine::LogCapture log;
    AdsManager::ShowInterstitialImpl(Note("opened"), Note("closed"));
    EXPECT_TRUE(log.Contains("Not interstitial"));
    EXPECT_EQ(net.Count("LoadInterstitial"), 2);
    EXPECT_TRUE(got.empty());
}

TEST_F(AdsTest, BannerFollowsTheSwitchAndRetriesEveryTenSeconds) {
    Start();
    ServerConfig::SetData(Config(false, false, false));
    AdsManager::ShowBannerImpl();
    EXPECT_FALSE(AdsManager::BannerShown());
    EXPECT_EQ(net.Count("DisplayBanner"), 0);

    ServerConfig::SetData(Config(true, false, false));
    AdsManager::ShowBannerImpl();
    EXPECT_TRUE(AdsManager::BannerShown());
    AdsManager::HideBannerImpl();
    EXPECT_FALSE(AdsManager::BannerShown());

    ASSERT_EQ(net.bannerLoads, 1);
    net.BannerAdLoadFailedEvent.Raise(606);
    Seconds(9.9);
    EXPECT_EQ(net.bannerLoads, 1);
    Seconds(0.2);
    EXPECT_EQ(net.bannerLoads, 2);
    net.BannerAdLoadFailedEvent.Raise(606);
    Seconds(10.1);
    EXPECT_EQ(net.bannerLoads, 3);

    int loaded = 0;
    auto id = AdsManager::OnBannerLoaded.Add([&] { ++loaded; });
    AdsManager::Initialize()->CanShowBanner = false;
    net.BannerAdLoadedEvent.Raise();
    id.Reset();
    EXPECT_TRUE(AdsManager::Initialize()->CanShowBanner);
    EXPECT_EQ(loaded, 1);
    Seconds(11);
    EXPECT_EQ(net.bannerLoads, 3);  // loaded: no more retries
}

TEST_F(AdsTest, BannerAdapterInsetsTheContainerByTheBannerHeight) {
    auto* container = Canvas().CreateChild("Safe");
    container->rect.Stretch();
    container->AddComponent<CanvasAdBannerAdapter>();
    engine->RunLayout();
    AdsManager::OnBannerAction.Raise(true, engine::Vector2{1440, 200});  // 200 of 2560 screen pixels
    engine->RunLayout();
    EXPECT_FLOAT_EQ(container->Size().y, 1920 - 150);
    EXPECT_FLOAT_EQ(container->LocalRect().y, -(1920 - 150) / 2.f);
    AdsManager::OnBannerAction.Raise(true, std::nullopt);  // no size: unchanged
    engine->RunLayout();
    EXPECT_FLOAT_EQ(container->Size().y, 1920 - 150);
    AdsManager::OnBannerAction.Raise(false, std::nullopt);
    engine->RunLayout();
    EXPECT_FLOAT_EQ(container->Size().y, 1920);
}

// The desktop network, with its own timing, as the player sees it.
class SimulatedAdsTest : public ServicesFixture {
protected:
    std::vector<std::string> got;
    SimulatedAdNetwork* sim = nullptr;
    void SetUp() override {
        ServicesFixture::SetUp();
        ServerConfig::SetData(Config(true, true, true));
        AdsManager::Initialize();
        sim = SimulatedAdNetwork::Ensure();
        ASSERT_NE(sim, nullptr);
        Frame();
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        ServerConfig::Reset();
    }
    std::function<void()> Note(std::string what) {
        return [this, what] { got.push_back(what); };
    }
};

TEST_F(SimulatedAdsTest, ARewardedVideoWatchedToTheEndPays) {
    EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());  // still loading
    Seconds(1.1);
    ASSERT_TRUE(AdsManager::IsRewardedVideoAvailable());
    AdsManager::ShowRewardedVideoImpl(Note("start"), Note("close"), Note("reward"));
    Frame();
    EXPECT_EQ(got, std::vector<std::string>{"start"});
    EXPECT_TRUE(ActiveAt("SimulatedAds/Rewarded"));
    EXPECT_EQ(TextAt("SimulatedAds/Rewarded/Card/Badge/Label"), "Simulated advert");
    Seconds(2.5);
    EXPECT_EQ(TextAt("SimulatedAds/Rewarded/Card/Countdown"), "Reward in 3 s");
    Seconds(2.4);
    EXPECT_EQ(got, std::vector<std::string>{"start"});
    Seconds(0.2);
    EXPECT_EQ(TextAt("SimulatedAds/Rewarded/Card/Countdown"), "Reward earned");
    EXPECT_EQ(got, std::vector<std::string>{"start"});  // paid on close, not before
    ASSERT_TRUE(Tap("SimulatedAds/Rewarded/Card/Close"));
    EXPECT_EQ(got, (std::vector<std::string>{"start", "reward", "close"}));
    EXPECT_FALSE(ActiveAt("SimulatedAds/Rewarded"));
    EXPECT_FALSE(AdsManager::IsRewardedVideoAvailable());  // the next one loads
    Seconds(1.1);
    EXPECT_TRUE(AdsManager::IsRewardedVideoAvailable());
}

TEST_F(SimulatedAdsTest, AVideoClosedEarlyPaysNothing) {
    Seconds(1.1);
    AdsManager::ShowRewardedVideoImpl(Note("start"), Note("close"), Note("reward"));
    Seconds(3);
    ASSERT_TRUE(Tap("SimulatedAds/Rewarded/Card/Close"));
    Seconds(5);
    EXPECT_EQ(got, (std::vector<std::string>{"start", "close"}));
}

TEST_F(SimulatedAdsTest, InterstitialAndBanner) {
    Seconds(1.1);
    ASSERT_TRUE(AdsManager::IsInterstitialAvailable());
    AdsManager::ShowInterstitialImpl(Note("opened"), Note("closed"));
    Frame();
    EXPECT_EQ(got, std::vector<std::string>{"opened"});
    Tap("SimulatedAds/Interstitial/Card/Close");  // not closable at once
    EXPECT_EQ(got, std::vector<std::string>{"opened"});
    Seconds(2.1);
    ASSERT_TRUE(Tap("SimulatedAds/Interstitial/Card/Close"));
    EXPECT_EQ(got, (std::vector<std::string>{"opened", "closed"}));

    AdsManager::ShowBannerImpl();
    EXPECT_TRUE(sim->IsBannerVisible());
    EXPECT_TRUE(ActiveAt("SimulatedAds/Banner"));
    AdsManager::HideBannerImpl();
    EXPECT_FALSE(ActiveAt("SimulatedAds/Banner"));
}

}  // namespace
