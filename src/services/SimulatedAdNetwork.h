// SimulatedAdNetwork: the ad mediation network of the desktop build. It draws its adverts
// itself, plainly marked "Simulated advert": an interstitial card, a rewarded "video" with a
// countdown that grants the reward only when watched to the end, and a bottom banner. Loads
// take a moment and everything runs on real time, with the events in the order a real
// network raises them (opened, then rewarded, then closed). It lives on the root of the
// layout services/SimulatedAds, made on first use under the canvas.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/AdMediationNetwork.h"
#include "services/LocalizedText.h"

class SimulatedAdNetwork : public engine::ComponentT<SimulatedAdNetwork>, public AdMediationNetwork {
public:
    static constexpr const char* kTypeName = "SimulatedAdNetwork";
    static constexpr const char* kRewardName = "Coins";
    static constexpr int kNoFill = 509;

    engine::GameObject* interstitialPanel = nullptr;
    engine::Button* interstitialClose = nullptr;
    engine::GameObject* rewardedPanel = nullptr;
    engine::Button* rewardedClose = nullptr;
    engine::Image* rewardedFill = nullptr;
    LocalizedText* rewardedCountdown = nullptr;
    engine::GameObject* bannerPanel = nullptr;
    float loadSeconds = 1;             // a load, from request to ready
    float rewardedSeconds = 5;         // the video's length
    float interstitialCloseDelay = 2;  // before the card can be closed
    int failBannerLoads = 0;           // that many banner loads fail first (trying the retry by hand)

    SimulatedAdNetwork() = default;
    ~SimulatedAdNetwork() override;

    // The network in the running scene, loading its layout when needed; nullptr without an engine.
    static SimulatedAdNetwork* Ensure();

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    double NextUpdateDue() const override;

    void SetMetaData(const std::string& key, const std::string& value) override;
    void Init(const std::string& appKey) override;
    void ValidateIntegration() override;
    void SetConsent(bool) override {}
    void ShouldTrackNetworkState(bool) override {}
    bool IsInterstitialReady() override { return interstitialReady; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override { return videoAvailable && !showingVideo; }
    void ShowRewardedVideo(const std::string& placement) override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    engine::Vector2 BannerSize() override;
    float ScreenHeight() override;
    void OnApplicationPause(bool) override {}
    void ShowConsentView(const std::string&) override {}

    // What the network has shown and rewarded since the process started (the `print ads`
    // script command shows it).
    struct Stats {
        int interstitialsShown = 0;
        int interstitialsClosed = 0;
        int videosShown = 0;
        int videosRewarded = 0;     // watched to the end: the reward was granted
        int videosClosedEarly = 0;  // closed before the end: no reward
        int videosRefused = 0;      // asked for while none was ready
        int bannerShows = 0;
        std::string childDirected = "unset";  // the last "is_child_directed" flag the game set
    };
    static Stats stats;

    // Whether an advert covers the screen now.
    bool IsShowingVideo() const { return showingVideo; }
    bool IsShowingInterstitial() const { return showingInterstitial; }
    bool IsBannerVisible() const { return bannerShown; }

private:
    void CloseVideo();
    void CloseInterstitial();
    static double Now();

    static inline SimulatedAdNetwork* scene = nullptr;
    bool inScene = false;
    bool initialized = false;
    bool videoAvailable = false, showingVideo = false, videoOpenPending = false, rewardGiven = false;
    double videoReadyAt = -1, videoStartedAt = 0;
    int shownSecondsLeft = -1;
    bool interstitialReady = false, showingInterstitial = false, interstitialOpenPending = false;
    double interstitialReadyAt = -1, interstitialStartedAt = 0;
    bool bannerLoaded = false, bannerShown = false;
    double bannerReadyAt = -1;
    engine::Connection videoCloseListener, interstitialCloseListener;
};
