#include "services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"

namespace {

// The adaptive banner's height on the 1080 × 1920 screen the simulation draws on.
constexpr float kBannerHeight = 150;

}  // namespace

SimulatedAdNetwork::Stats SimulatedAdNetwork::stats;

AdMediationNetwork& AdMediationNetwork::Current() {
    if (current) return *current;
    if (SimulatedAdNetwork* s = SimulatedAdNetwork::Ensure()) return *s;
    // No engine: a network that never has an advert.
    static SimulatedAdNetwork detached;
    return detached;
}

void AdMediationNetwork::SetCurrent(AdMediationNetwork* network) {
    current = network;
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (scene == this) scene = nullptr;
}

void SimulatedAdNetwork::OnDestroy() {
    if (scene == this) scene = nullptr;
}

SimulatedAdNetwork* SimulatedAdNetwork::Ensure() {
    if (scene || !engine::Engine::Exists()) return scene;
    engine::Layouts::Load("services/SimulatedAds", &engine::Engine::Current().Canvas());
    return scene;
}

void SimulatedAdNetwork::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("interstitialPanel", interstitialPanel);
    v.RequiredField("interstitialClose", interstitialClose);
    v.RequiredField("rewardedPanel", rewardedPanel);
    v.RequiredField("rewardedClose", rewardedClose);
    v.RequiredField("rewardedFill", rewardedFill);
    v.RequiredField("rewardedCountdown", rewardedCountdown);
    v.RequiredField("bannerPanel", bannerPanel);
    v.Field("loadSeconds", loadSeconds);
    v.Field("rewardedSeconds", rewardedSeconds);
    v.Field("interstitialCloseDelay", interstitialCloseDelay);
    v.Field("failBannerLoads", failBannerLoads);
}

void SimulatedAdNetwork::Awake() {
    inScene = true;
    if (!scene) scene = this;
    for (engine::GameObject* panel : {interstitialPanel, rewardedPanel, bannerPanel}) panel->SetActive(false);
    videoCloseListener = rewardedClose->onClick.Add([this] { CloseVideo(); });
    interstitialCloseListener = interstitialClose->onClick.Add([this] { CloseInterstitial(); });
}

double SimulatedAdNetwork::Now() {
    return engine::Time::realtimeSinceStartup();
}

void SimulatedAdNetwork::SetMetaData(const std::string& key, const std::string& value) {
    if (key == "is_child_directed") stats.childDirected = value;
}

void SimulatedAdNetwork::Init(const std::string&) {
    if (initialized) return;
    initialized = true;
    videoReadyAt = Now() + loadSeconds;  // the network fetches its first video by itself
}

void SimulatedAdNetwork::ValidateIntegration() {
    engine::Log::Info("simulated ad network: adverts are drawn by the game; nothing is fetched");
}

double SimulatedAdNetwork::NextUpdateDue() const {
    if (showingVideo || showingInterstitial) return kEveryFrame;  // their fill, countdown and close button
    double due = kNever;
    if (initialized && !videoAvailable && videoReadyAt >= 0) due = std::min(due, videoReadyAt);
    if (interstitialReadyAt >= 0) due = std::min(due, interstitialReadyAt);
    if (bannerReadyAt >= 0) due = std::min(due, bannerReadyAt);
    return due;
}

void SimulatedAdNetwork::Update() {
    const double now = Now();
    if (initialized && !videoAvailable && !showingVideo && videoReadyAt >= 0 && now >= videoReadyAt) {
        videoAvailable = true;
        videoReadyAt = -1;
    }
    if (interstitialReadyAt >= 0 && now >= interstitialReadyAt) {
        interstitialReadyAt = -1;
        interstitialReady = true;
    }
    if (bannerReadyAt >= 0 && now >= bannerReadyAt) {
        bannerReadyAt = -1;
        if (failBannerLoads > 0) {
            --failBannerLoads;
            BannerAdLoadFailedEvent.Raise(kNoFill);
        } else {
            bannerLoaded = true;
            BannerAdLoadedEvent.Raise();
        }
    }
    if (showingVideo) {
        if (videoOpenPending) {
            videoOpenPending = false;
            videoStartedAt = now;
            RewardedVideoAdOpenedEvent.Raise();
        }
        const double elapsed = now - videoStartedAt;
        rewardedFill->fillAmount = static_cast<float>(std::min(1.0, elapsed / rewardedSeconds));
        const int left = static_cast<int>(std::ceil(std::max(0.0, rewardedSeconds - elapsed)));
        if (left != shownSecondsLeft) {
            shownSecondsLeft = left;
            if (left > 0) {
                rewardedCountdown->key = "Reward in * s";
                rewardedCountdown->SetArgs(std::to_string(left));
            } else {
                rewardedCountdown->SetKey("Reward earned");
            }
        }
        if (!rewardGiven && elapsed >= rewardedSeconds) {
            rewardGiven = true;
            ++stats.videosRewarded;
            RewardedVideoAdRewardedEvent.Raise(kRewardName);
        }
    }
    if (showingInterstitial) {
        if (interstitialOpenPending) {
            interstitialOpenPending = false;
            interstitialStartedAt = now;
            InterstitialAdOpenedEvent.Raise();
            InterstitialAdShowSucceededEvent.Raise();
        }
        interstitialClose->interactable = now - interstitialStartedAt >= interstitialCloseDelay;
    }
}

void SimulatedAdNetwork::LoadInterstitial() {
    if (!initialized || interstitialReady || interstitialReadyAt >= 0) return;
    interstitialReadyAt = Now() + loadSeconds;
}

void SimulatedAdNetwork::ShowInterstitial() {
    if (!interstitialReady || showingInterstitial || !inScene) return;
    interstitialReady = false;
    showingInterstitial = true;
    ++stats.interstitialsShown;
    interstitialOpenPending = true;  // opened on the next frame, as a real network reports it
    gameObject().SetAsLastSibling();
    interstitialClose->interactable = false;
    interstitialPanel->SetActive(true);
}

void SimulatedAdNetwork::CloseInterstitial() {
    if (!showingInterstitial) return;
    showingInterstitial = false;
    ++stats.interstitialsClosed;
    interstitialPanel->SetActive(false);
    InterstitialAdClosedEvent.Raise();
}

void SimulatedAdNetwork::ShowRewardedVideo(const std::string&) {
    if (!IsRewardedVideoAvailable() || !inScene) {
        ++stats.videosRefused;
        RewardedVideoAdShowFailedEvent.Raise(kNoFill, "No videos available");
        return;
    }
    showingVideo = true;
    ++stats.videosShown;
    videoAvailable = false;
    videoOpenPending = true;
    rewardGiven = false;
    shownSecondsLeft = -1;
    videoStartedAt = Now();
    rewardedFill->fillAmount = 0;
    gameObject().SetAsLastSibling();
    rewardedPanel->SetActive(true);
}

void SimulatedAdNetwork::CloseVideo() {
    if (!showingVideo) return;
    showingVideo = false;
    if (!rewardGiven) ++stats.videosClosedEarly;
    videoOpenPending = false;
    rewardedPanel->SetActive(false);
    videoReadyAt = Now() + loadSeconds;  // the next video loads by itself
    RewardedVideoAdClosedEvent.Raise();
}

void SimulatedAdNetwork::LoadBanner() {
    if (!initialized || bannerLoaded || bannerReadyAt >= 0) return;
    bannerReadyAt = Now() + loadSeconds;
}

void SimulatedAdNetwork::DisplayBanner() {
    if (!bannerLoaded || !inScene) return;
    if (!bannerShown) ++stats.bannerShows;
    bannerShown = true;
    if (!showingVideo && !showingInterstitial) gameObject().SetAsLastSibling();
    bannerPanel->SetActive(true);
}

void SimulatedAdNetwork::HideBanner() {
    bannerShown = false;
    bannerPanel->SetActive(false);
}

void SimulatedAdNetwork::DestroyBanner() {
    HideBanner();
    bannerLoaded = false;
}

engine::Vector2 SimulatedAdNetwork::BannerSize() {
    return {engine::Engine::kCanvasWidth, kBannerHeight};
}

float SimulatedAdNetwork::ScreenHeight() {
    return engine::Engine::kCanvasHeight;
}
