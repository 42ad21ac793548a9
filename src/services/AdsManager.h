// AdsManager: the advertising facade the screens call. It applies the configuration's
// switches (BannerAds, InterstitialAds, VideoAds; all off when no configuration could be
// read) and hands each caller's callbacks to AdMediationWrapper. A rewarded video calls its
// reward callback only once it was closed after the reward, then the close callback; when no
// video can be shown nothing is called back, so callers never wait for one.
#pragma once

#include <functional>
#include <optional>

#include "engine/platform/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class AdsManager : public engine::ComponentT<AdsManager> {
public:
    static constexpr const char* kTypeName = "AdsManager";

    // The scene's manager; it clears itself when it goes, so a new scene starts afresh.
    static inline AdsManager* _instance = nullptr;
    bool BannerIsShown = false;
    // Raised when the banner has loaded (the main menu then shows or hides it).
    static inline engine::Event<> OnBannerLoaded;
    // Raised when the banner is shown (with its size in screen pixels) or hidden.
    static inline engine::Event<bool, std::optional<engine::Vector2>> OnBannerAction;
    int rewardedAdNumber = 0;
    int interstitialAdNumber = 0;
    bool CanShowBanner = true;

    AdsManager() = default;
    ~AdsManager() override;

    // The manager: found in the scene, or made on a new object (which also makes the wrapper).
    static AdsManager* Initialize();

    // Whether the banner is on screen; never before a manager exists.
    static bool BannerShown() { return _instance && _instance->BannerIsShown; }
    // A banner has loaded: the banner may be shown again.
    static void BannerLoaded();

    static bool IsInterstitialAvailable();
    // Whether ShowBannerImpl would show the banner now.
    static bool BannerAvailable();
    static bool IsRewardedVideoAvailable();
    // Each callback may be empty. Only with a configuration whose VideoAds is set.
    static void ShowRewardedVideoImpl(std::function<void()> AdStart, std::function<void()> AdClosed,
                                      std::function<void()> AdRewarded);
    // Only with a configuration whose InterstitialAds is set; AdClosed is called however it closed.
    static void ShowInterstitialImpl(std::function<void()> OnOpened, std::function<void()> AdClosed);
    static void ShowBannerImpl();
    static void HideBannerImpl();
};
