// AdMediationWrapper: the thin, always-present component over the ad mediation network. It
// starts the network (with the age flags of the player), listens to its events and turns
// them into a few single-slot callbacks that AdsManager fills per request. Its log lines
// all carry the PREFIXLOG tag. Banner loads that fail are retried every 10 s by a timed
// routine, so the frame loop never waits.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Event.h"
#include "engine/scene/Component.h"

class AdMediationWrapper : public engine::ComponentT<AdMediationWrapper> {
public:
    static constexpr const char* kTypeName = "AdMediationWrapper";
    static constexpr const char* PREFIXLOG = "[AdMediationWrap] ";  // 18 characters
    static const char* const APPID;                                 // build setting, 9 characters
    static constexpr double kBannerRetrySeconds = 10;

    std::function<void(bool)> InterstitialClosed;
    std::function<void()> InterstitialOpen;
    std::function<void()> RewardAccepted;
    std::function<void()> RewardStart;
    std::function<void()> RewardClose;

    AdMediationWrapper() = default;
    ~AdMediationWrapper() override;

    // The wrapper, made on first use.
    static AdMediationWrapper* Instance();
    // Makes a new scene object with the wrapper and starts its configuration routine.
    static AdMediationWrapper* InitWrapperInstance();
    static bool Exists() { return _instance != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowVideo(const std::string& placement, const std::function<void()>& eventIfAdsReady = {});
    void ShowInterstitial();
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    // The application was paused (true) or resumed.
    void OnApplicationPause(bool paused);

    // Tells the network whether the player is a child (under 16) from Vars::AgePlayer; done at
    // start-up and again when the age gate ran after a reset.
    void ApplyAgeFlags();

    bool GrantRewardPending() const { return _grantReward; }
    // Whether a full-screen advert covers the game now: game time stands still (time scale
    // 0) and the sounds are silent until it closes.
    bool Covering() const { return covering; }
    void SetCovered(bool covered);

private:
    engine::Routine Configure();
    engine::Routine RetryBanner();
    void Subscribe();
    void Unsubscribe();
    void SubscribeApplicationPause();
    void Log(const std::string& message) const;

    static inline AdMediationWrapper* _instance = nullptr;
    bool _grantReward = false;
    bool consentSubscribed = false;
    engine::Connections subscriptions;
    engine::Connection consentLoaded;
    engine::RoutineHandle bannerRetry;
    bool covering = false;
    float coveredTimeScale = 1;
    float coveredMusic = 1, coveredSound = 1;
};
