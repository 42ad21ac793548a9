// A test double of the ad mediation network: tests set what is available, read what was
// asked for, and raise its events themselves.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "services/AdMediationNetwork.h"

class FakeAdNetwork : public AdMediationNetwork {
public:
    bool interstitialReady = false;
    bool videoAvailable = false;
    std::vector<std::pair<std::string, std::string>> metadata;
    std::vector<std::string> calls;  // every other operation, in order
    std::string appKey;
    int bannerLoads = 0;

    void SetMetaData(const std::string& key, const std::string& value) override {
        metadata.emplace_back(key, value);
    }
    void Init(const std::string& key) override {
        appKey = key;
        calls.push_back("Init");
    }
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void SetConsent(bool c) override { calls.push_back(c ? "SetConsent(true)" : "SetConsent(false)"); }
    void ShouldTrackNetworkState(bool t) override { calls.push_back(t ? "Track(true)" : "Track(false)"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    bool IsRewardedVideoAvailable() override { return videoAvailable; }
    void ShowRewardedVideo(const std::string& placement) override {
        calls.push_back("ShowRewardedVideo(" + placement + ")");
    }
    void LoadBanner() override {
        ++bannerLoads;
        calls.push_back("LoadBanner");
    }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    engine::Vector2 BannerSize() override { return {1440, 200}; }
    float ScreenHeight() override { return 2560; }
    void OnApplicationPause(bool p) override { calls.push_back(p ? "Pause(true)" : "Pause(false)"); }
    void ShowConsentView(const std::string& type) override {
        calls.push_back("ShowConsentView(" + type + ")");
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};
