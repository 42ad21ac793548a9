#include "services/AdMediationWrapper.h"

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/scene/GameObject.h"
#include "services/AdMediationNetwork.h"
#include "services/AdsManager.h"
#include "services/SoundManager.h"
#include "state/Vars.h"

#if __has_include(<AdsSettings.h>)
#include <AdsSettings.h>
const char* const AdMediationWrapper::APPID = mappora::build::AdsAppKey;
#else
// Built without cmake/AdsKey.cmake: the desktop default (its adverts are simulated).
const char* const AdMediationWrapper::APPID = "mappora01";
#endif

AdMediationWrapper::~AdMediationWrapper() {
    if (_instance == this) _instance = nullptr;
}

void AdMediationWrapper::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

AdMediationWrapper* AdMediationWrapper::Instance() {
    if (!_instance) InitWrapperInstance();
    return _instance;
}

AdMediationWrapper* AdMediationWrapper::InitWrapperInstance() {
    if (!engine::Engine::Exists()) return nullptr;
    engine::GameObject* obj = engine::Engine::Current().Canvas().CreateChild("AdMediationWrapper");
    auto* wrapper = obj->AddComponent<AdMediationWrapper>();
    _instance = wrapper;
    wrapper->StartCoroutine(wrapper->Configure());
    return wrapper;
}

void AdMediationWrapper::Log(const std::string& message) const {
    engine::Log::Info(std::string(PREFIXLOG) + "--> " + message);
}

void AdMediationWrapper::OnEnable() {
    Log("AdMediationWrapper enabled");
    Subscribe();
}

void AdMediationWrapper::OnDisable() {
    SetCovered(false);  // no advert can close any more: give the game its time back
    Unsubscribe();
    Log("AdMediationWrapper disabled");
}

void AdMediationWrapper::Subscribe() {
    if (subscriptions.Size() > 0) return;
    AdMediationNetwork& n = AdMediationNetwork::Current();
    auto on = [this](auto& event, auto handler) { subscriptions.Add(event.Add(std::move(handler))); };
    // Rewarded videos.
    on(n.RewardedVideoAdOpenedEvent, [this] {
        Log("RewardedVideoAdOpenedEvent");
        SetCovered(true);
        if (RewardStart) RewardStart();
    });
    on(n.RewardedVideoAdRewardedEvent, [this](const std::string& reward) {
        Log("RewardedVideoAdRewardedEvent " + reward);
        _grantReward = true;
    });
    on(n.RewardedVideoAdClosedEvent, [this] {
        Log("RewardedVideoAdClosedEvent");
        SetCovered(false);
        Log("Reward closed");
        if (_grantReward) {
            Log("Reward Granted");
            // Copies: a callback may start the next request, which replaces the slots.
            if (auto accepted = RewardAccepted) accepted();
        }
        _grantReward = false;
        if (auto close = RewardClose) close();
    });
    on(n.RewardedVideoAdShowFailedEvent, [this](int code, const std::string& description) {
        Log("RewardedVideoAdShowFailedEvent " + std::to_string(code) + " " + description + " " +
            std::to_string(code));
    });
    on(n.RewardedVideoAdClickedEvent,
       [this](const std::string& reward) { Log("RewardedVideoAdClickedEvent " + reward); });
    // Interstitials.
    on(n.InterstitialAdOpenedEvent, [this] {
        SetCovered(true);
        if (auto open = InterstitialOpen) open();
    });
    on(n.InterstitialAdShowSucceededEvent, [this] {
        RequestInterstitial();
        Log("InterstitialAdShowSucceededEvent");
    });
    on(n.InterstitialAdLoadFailedEvent, [this](int code) {
        Log("InterstitialAdLoadFailedEvent " + std::to_string(code));
        if (auto closed = InterstitialClosed) closed(false);
    });
    on(n.InterstitialAdClosedEvent, [this] {
        SetCovered(false);
        if (auto closed = InterstitialClosed) closed(true);
    });
    // Banner.
    on(n.BannerAdLoadedEvent, [] { AdsManager::BannerLoaded(); });
    on(n.BannerAdLoadFailedEvent, [this](int code) {
        Log("BannerAdLoadFailedEvent " + std::to_string(code));
        StopCoroutine(bannerRetry);
        bannerRetry = StartCoroutine(RetryBanner());
    });
    SubscribeApplicationPause();
}

void AdMediationWrapper::SubscribeApplicationPause() {
    if (!engine::Engine::Exists()) return;
    auto& event = engine::Engine::Current().OnApplicationPause;
    subscriptions.Add(event.Add([this](bool paused) { OnApplicationPause(paused); }));
}

void AdMediationWrapper::SetCovered(bool covered) {
    if (covered == covering) return;
    covering = covered;
    SoundManager* sm = SoundManager::instance;
    if (covered) {
        coveredTimeScale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
        if (sm) {
            coveredMusic = sm->volumeMusic;
            coveredSound = sm->volumeSound;
            sm->SetMusicVolume(0);
            sm->SetSoundVolume(0);
        }
    } else {
        engine::Time::SetTimeScale(coveredTimeScale);
        if (sm) {
            sm->SetMusicVolume(coveredMusic);
            sm->SetSoundVolume(coveredSound);
        }
    }
}

void AdMediationWrapper::Unsubscribe() {
    subscriptions.Reset();
}

engine::Routine AdMediationWrapper::Configure() {
    co_await engine::WaitEndOfFrame();
    AdMediationNetwork& n = AdMediationNetwork::Current();
    ApplyAgeFlags();
    n.Init(APPID);
    n.ValidateIntegration();
    n.SetConsent(true);
    n.ShouldTrackNetworkState(true);
    if (!consentSubscribed) {
        consentSubscribed = true;
        consentLoaded = n.ConsentViewDidLoadSuccessEvent.Add([&n] { n.ShowConsentView("pre"); });
    }
    RequestRewardBasedVideo();
    RequestInterstitial();
    LoadBanner();
}

void AdMediationWrapper::ApplyAgeFlags() {
    AdMediationNetwork& n = AdMediationNetwork::Current();
    const std::string child = Vars::AgePlayer.Value() < 16 ? "true" : "false";
    for (const char* key : {"is_deviceid_optout", "is_child_directed", "Google_Family_Self_Certified_SDKS"})
        n.SetMetaData(key, child);
}

engine::Routine AdMediationWrapper::RetryBanner() {
    co_await engine::WaitRealSeconds(kBannerRetrySeconds);
    LoadBanner();
}

void AdMediationWrapper::ShowVideo(const std::string& placement,
                                   const std::function<void()>& eventIfAdsReady) {
    AdMediationNetwork& n = AdMediationNetwork::Current();
    if (!n.IsRewardedVideoAvailable()) {
        Log("Not rewarded video");
        return;
    }
    n.ShowRewardedVideo(placement);
    if (eventIfAdsReady) eventIfAdsReady();
}

void AdMediationWrapper::ShowInterstitial() {
    AdMediationNetwork& n = AdMediationNetwork::Current();
    if (n.IsInterstitialReady()) {
        n.ShowInterstitial();
    } else {
        Log("Not interstitial");
        RequestInterstitial();
    }
}

void AdMediationWrapper::RequestInterstitial() {
    Log("Need to request interstitial");
    AdMediationNetwork::Current().LoadInterstitial();
    // The engine has no global audio pause, so there is nothing to un-pause here.
}

void AdMediationWrapper::RequestRewardBasedVideo() {
    Log("Need to request reward");
}

void AdMediationWrapper::LoadBanner() {
    AdMediationNetwork::Current().LoadBanner();
}
void AdMediationWrapper::ShowBanner() {
    AdMediationNetwork::Current().DisplayBanner();
}
void AdMediationWrapper::HideBanner() {
    AdMediationNetwork::Current().HideBanner();
}
void AdMediationWrapper::DestroyBanner() {
    AdMediationNetwork::Current().DestroyBanner();
}

void AdMediationWrapper::OnApplicationPause(bool paused) {
    Log("Pause " + std::string(paused ? "True" : "False"));
    AdMediationNetwork::Current().OnApplicationPause(paused);
}
