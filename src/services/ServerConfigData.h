// ServerConfigData: the configuration document that tunes rewards, experience and
// advertising (config.json), as one record. Keys are matched without regard to letter case;
// an absent key keeps its default. A document that is not an object of the right types is
// not a record at all, so the caller can fall back to another one. Read through ServerConfig.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ServerConfigData {
    struct CrossPromoGame {
        bool active = false;
        std::string name;
        std::string description;
        std::string urlImageSmall;
        std::string urlImageLarge;
        std::string urlRedirect;
    };

    std::int32_t CoinsRewardForLevel = 5;
    std::int32_t VideoCoins = 25;
    std::int32_t XpWin = 5;
    std::int32_t XpLose = 2;
    std::int32_t XpWinDaily = 25;
    std::int32_t XpLoseDaily = 3;
    double AdInterMins = 2.2;
    bool PromoActive = false;
    bool BannerAds = false;
    bool InterstitialAds = false;
    bool VideoAds = false;
    std::vector<CrossPromoGame> CrossPromoGames;

    // The numbers the game can use, one row per key: the reader refuses a document with a value
    // outside its row, and the content check reports the same through the reader.
    struct Range {
        const char* key;
        double min;
        double max;
    };
    static constexpr Range kRanges[] = {
        {"CoinsRewardForLevel", 0, 1'000'000},
        {"VideoCoins", 0, 1'000'000},
        {"XpWin", 0, 1'000'000},
        {"XpLose", 0, 1'000'000},
        {"XpWinDaily", 0, 1'000'000},
        {"XpLoseDaily", 0, 1'000'000},
        {"AdInterMins", 0, 24 * 60},  // minutes between interstitials: at most a day
    };

    // The record of a JSON text; nothing (and the reason in `problem`) when the text is empty,
    // `null`, malformed, not an object, or has a known key of the wrong type.
    static std::optional<ServerConfigData> Parse(std::string_view text, std::string* problem = nullptr);
};
