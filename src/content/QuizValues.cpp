#include "content/QuizValues.h"

using nlohmann::json;

std::unique_ptr<QuizValues> QuizValues::Read(const json& document, ContentReader& reader) {
    auto v = std::make_unique<QuizValues>();
    reader.Int(document, "", "DefaultLevelTime", v->DefaultLevelTime);
    reader.Int(document, "", "DefaultLives", v->DefaultLives);
    reader.Int(document, "", "DefaultHint50_50", v->DefaultHint50_50);
    reader.Int(document, "", "DefaultHintSkip", v->DefaultHintSkip);
    reader.Int(document, "", "DefaultHintRestoreTime", v->DefaultHintRestoreTime);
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
            reader.Int(item, path, "coinPrice", price.coinPrice);
            v->heroPrices.push_back(std::move(price));
        }
    }
    reader.Int(document, "", "PriceAdditionalLive", v->PriceAdditionalLive);
    reader.Int(document, "", "PriceHint50_50", v->PriceHint50_50);
    reader.Int(document, "", "PriceHintSkip", v->PriceHintSkip);
    reader.Int(document, "", "PriceFirstLetter", v->PriceFirstLetter);
    reader.Int(document, "", "LevelUpReward", v->LevelUpReward);
    reader.Int(document, "", "TotalNews", v->TotalNews);
    reader.String(document, "", "GooglePlayLink", v->GooglePlayLink);
    reader.String(document, "", "LINK_POLICY", v->LINK_POLICY);
    reader.String(document, "", "LINK_TERMS", v->LINK_TERMS);
    reader.Int(document, "", "stockEnergy", v->stockEnergy);
    reader.Float(document, "", "timeInSecondNeedFromRestoreOneEnergy",
                 v->timeInSecondNeedFromRestoreOneEnergy);
    reader.Int(document, "", "needEnergyFromStartLevel", v->needEnergyFromStartLevel);
    reader.Byte(document, "", "countEnergyIsBuyFromVideo", v->countEnergyIsBuyFromVideo);
    return v;
}
