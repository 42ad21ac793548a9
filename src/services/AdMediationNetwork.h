// AdMediationNetwork: the ad mediation SDK as the game sees it: metadata flags, start-up
// with the application key, consent, interstitials, rewarded videos, a bottom banner of
// adaptive size, and their events. Every event is delivered on the main thread, in the
// frame loop. The desktop build uses SimulatedAdNetwork (adverts drawn by the game itself);
// tests install a double with SetCurrent. Only AdMediationWrapper and the banner adapter
// talk to it.
#pragma once

#include <string>

#include "engine/platform/Event.h"
#include "engine/scene/Math.h"

class AdMediationNetwork {
public:
    virtual ~AdMediationNetwork() = default;

    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;

    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // An adaptive-size banner at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    // The banner's size and the screen's height, both in screen pixels.
    virtual engine::Vector2 BannerSize() = 0;
    virtual float ScreenHeight() = 0;

    virtual void OnApplicationPause(bool paused) = 0;
    virtual void ShowConsentView(const std::string& type) = 0;

    engine::Event<> InterstitialAdOpenedEvent;
    engine::Event<int> InterstitialAdLoadFailedEvent;  // error code
    engine::Event<> InterstitialAdShowSucceededEvent;
    engine::Event<> InterstitialAdClosedEvent;

    engine::Event<> RewardedVideoAdOpenedEvent;
    engine::Event<const std::string&> RewardedVideoAdClickedEvent;  // reward name
    engine::Event<> RewardedVideoAdClosedEvent;
    engine::Event<const std::string&> RewardedVideoAdRewardedEvent;         // reward name
    engine::Event<int, const std::string&> RewardedVideoAdShowFailedEvent;  // code, description

    engine::Event<> BannerAdLoadedEvent;
    engine::Event<int> BannerAdLoadFailedEvent;
    engine::Event<> BannerAdClickedEvent;
    engine::Event<> BannerAdScreenPresentedEvent;
    engine::Event<> BannerAdScreenDismissedEvent;
    engine::Event<> BannerAdLeftApplicationEvent;

    engine::Event<> ConsentViewDidShowSuccessEvent;
    engine::Event<int> ConsentViewDidFailToShowWithErrorEvent;
    engine::Event<> ConsentViewDidLoadSuccessEvent;
    engine::Event<int> ConsentViewDidFailToLoadWithErrorEvent;
    engine::Event<> ConsentViewDidAcceptEvent;
    engine::Event<> ConsentViewDidDismissEvent;

    // The network in use: the one set, else the simulated desktop network (made on first use
    // under the running engine's canvas).
    static AdMediationNetwork& Current();
    static void SetCurrent(AdMediationNetwork* network);

private:
    static inline AdMediationNetwork* current = nullptr;
};
