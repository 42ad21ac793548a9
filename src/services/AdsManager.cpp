#include "services/AdsManager.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "services/AdMediationNetwork.h"
#include "services/AdMediationWrapper.h"
#include "services/ServerConfig.h"

AdsManager::~AdsManager() {
    if (_instance == this) _instance = nullptr;
}

AdsManager* AdsManager::Initialize() {
    if (_instance) return _instance;
    if (!engine::Engine::Exists()) return nullptr;
    engine::GameObject& canvas = engine::Engine::Current().Canvas();
    if (auto* found = canvas.GetComponentInChildren<AdsManager>(true)) return _instance = found;
    _instance = canvas.CreateChild("AdsManager")->AddComponent<AdsManager>();
    AdMediationWrapper::Instance();
    return _instance;
}

bool AdsManager::IsInterstitialAvailable() {
    return AdMediationNetwork::Current().IsInterstitialReady() && ServerConfig::HasData() &&
           ServerConfig::Data().InterstitialAds;
}

bool AdsManager::IsRewardedVideoAvailable() {
    return AdMediationNetwork::Current().IsRewardedVideoAvailable() && ServerConfig::HasData() &&
           ServerConfig::Data().VideoAds;
}

void AdsManager::ShowRewardedVideoImpl(std::function<void()> AdStart, std::function<void()> AdClosed,
                                       std::function<void()> AdRewarded) {
    if (!ServerConfig::HasData() || !ServerConfig::Data().VideoAds) return;
    AdMediationWrapper* w = AdMediationWrapper::Instance();
    if (!w) return;
    w->RewardClose = std::move(AdClosed);
    w->RewardStart = std::move(AdStart);
    w->RewardAccepted = std::move(AdRewarded);
    w->ShowVideo("");
}

void AdsManager::ShowInterstitialImpl(std::function<void()> OnOpened, std::function<void()> AdClosed) {
    if (!ServerConfig::HasData() || !ServerConfig::Data().InterstitialAds) return;
    AdMediationWrapper* w = AdMediationWrapper::Instance();
    if (!w) return;
    w->InterstitialClosed = [AdClosed = std::move(AdClosed)](bool) {
        if (AdClosed) AdClosed();
    };
    w->InterstitialOpen = std::move(OnOpened);
    w->ShowInterstitial();
}

bool AdsManager::BannerAvailable() {
    return (!_instance || _instance->CanShowBanner) && ServerConfig::HasData() &&
           ServerConfig::Data().BannerAds && AdMediationWrapper::Instance();
}

void AdsManager::BannerLoaded() {
    if (_instance) _instance->CanShowBanner = true;
    OnBannerLoaded.Raise();
}

void AdsManager::ShowBannerImpl() {
    if (!BannerAvailable()) return;
    AdsManager* self = Initialize();  // it keeps whether the banner is shown
    AdMediationWrapper* w = AdMediationWrapper::Instance();
    w->ShowBanner();
    if (self) self->BannerIsShown = true;
    OnBannerAction.Raise(true, AdMediationNetwork::Current().BannerSize());
}

void AdsManager::HideBannerImpl() {
    if (AdMediationWrapper* w = AdMediationWrapper::Instance()) w->HideBanner();
    if (_instance) _instance->BannerIsShown = false;
    OnBannerAction.Raise(false, std::nullopt);
}
