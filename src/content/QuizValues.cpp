#include "content/QuizValues.h"

using nlohmann::json;

namespace {
// Counts and prices from the file stay in ranges the game's arithmetic can hold: a level of
// a million seconds or a price near the 32-bit limit would overflow sums and timers.
constexpr int kMaxCoins = 1000000000;
constexpr int kMaxSeconds = 24 * 3600;
constexpr int kMaxCount = 100000;
}  // namespace

std::unique_ptr<QuizValues> QuizValues::Read(const json& document, ContentReader& reader) {
    auto v = std::make_unique<QuizValues>();
    reader.Int(document, "", "DefaultLevelTime", v->DefaultLevelTime, 1, kMaxSeconds);
    reader.Int(document, "", "DefaultLives", v->DefaultLives, 1, kMaxCount);
    reader.Int(document, "", "DefaultHint50_50", v->DefaultHint50_50, 0, kMaxCount);
    reader.Int(document, "", "DefaultHintSkip", v->DefaultHintSkip, 0, kMaxCount);
    reader.Int(document, "", "DefaultHintRestoreTime", v->DefaultHintRestoreTime, 0, kMaxSeconds);
    if (const json* heroes = reader.Array(document, "", "heroPrices")) {
        for (std::size_t i = 0; i < heroes->size(); ++i) {
            const json& item = (*heroes)[i];
            std::string path = ContentReader::Step("/heroPrices", i);
            if (!item.is_object()) {
                reader.Fail(path, "expected a JSON object");
                continue;
            }
            HeroCoinPrice price;
            reader.String(item, path, "heroName", price.heroName);
            // A negative price marks a hero that is not for sale (given only as a gift).
            reader.Int(item, path, "coinPrice", price.coinPrice, -kMaxCoins, kMaxCoins);
            v->heroPrices.push_back(std::move(price));
        }
    }
    reader.Int(document, "", "PriceAdditionalLive", v->PriceAdditionalLive, 0, kMaxCoins);
    reader.Int(document, "", "PriceHint50_50", v->PriceHint50_50, 0, kMaxCoins);
    reader.Int(document, "", "PriceHintSkip", v->PriceHintSkip, 0, kMaxCoins);
    reader.Int(document, "", "PriceFirstLetter", v->PriceFirstLetter, 0, kMaxCoins);
    reader.Int(document, "", "LevelUpReward", v->LevelUpReward, 0, kMaxCoins);
    reader.Int(document, "", "TotalNews", v->TotalNews, 0, 9999);
    reader.String(document, "", "GooglePlayLink", v->GooglePlayLink);
    reader.String(document, "", "LINK_POLICY", v->LINK_POLICY);
    reader.String(document, "", "LINK_TERMS", v->LINK_TERMS);
    reader.Int(document, "", "stockEnergy", v->stockEnergy, 1, kMaxCount);
    float period = v->timeInSecondNeedFromRestoreOneEnergy;
    if (reader.Float(document, "", "timeInSecondNeedFromRestoreOneEnergy", period)) {
        if (period >= 1 && period <= kMaxSeconds)
            v->timeInSecondNeedFromRestoreOneEnergy = period;
        else
            reader.Fail("/timeInSecondNeedFromRestoreOneEnergy", "expected seconds from 1 to 86400");
    }
    reader.Int(document, "", "needEnergyFromStartLevel", v->needEnergyFromStartLevel, 0, kMaxCount);
    reader.Byte(document, "", "countEnergyIsBuyFromVideo", v->countEnergyIsBuyFromVideo);
    return v;
}
