// QuizValues: the global tuning values (clock, lives, hint and shop prices, level-up reward,
// number of facts, energy) as one read-only configuration asset
// (data/assets/QuizValues.json), reached as QuizValues::Instance(). Read by the quiz, the
// hints, the flow controller, the shop, energy and the notifications. The initial values
// below are those of a freshly made asset; the authored asset may override each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/AssetSingleton.h"

class QuizValues : public AssetSingleton<QuizValues> {
public:
    static constexpr const char* kAssetName = "QuizValues";

    class HeroCoinPrice {
    public:
        std::string heroName;  // the object name of the hero's figure template
        int coinPrice = 0;
    };

    int DefaultLevelTime = 15;        // seconds per question, also the clock's ceiling
    int DefaultLives = 3;             // before bought extra lives
    int DefaultHint50_50 = 2;         // first value of Vars::Hint50_50
    int DefaultHintSkip = 1;          // first value of Vars::HintSkip
    int DefaultHintRestoreTime = 10;  // seconds added when a fifty-fifty or skip hint is used
    std::vector<HeroCoinPrice> heroPrices;
    int PriceAdditionalLive = 1000;
    int PriceHint50_50 = 10;
    int PriceHintSkip = 10;
    int PriceFirstLetter = 1;
    int LevelUpReward = 50;  // coins for a new experience level
    int TotalNews = 149;     // number of geography facts
    std::string GooglePlayLink;
    // Read from the asset, which still carries them, and used by nothing: the privacy and terms
    // links are build settings (LinkSettings.h).
    std::string LINK_POLICY;
    std::string LINK_TERMS;
    int stockEnergy = 30;
    float timeInSecondNeedFromRestoreOneEnergy = 600;
    int needEnergyFromStartLevel = 5;
    std::uint8_t countEnergyIsBuyFromVideo = 5;

    static std::unique_ptr<QuizValues> Read(const nlohmann::json& document, ContentReader& reader);
};
