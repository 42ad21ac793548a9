#include "economy/Shop.h"

#include <algorithm>

#include "content/QuizValues.h"
#include "economy/CoinsMapper.h"
#include "economy/EnergyController.h"
#include "economy/StoredTime.h"
#include "engine/platform/DeviceClock.h"
#include "services/AnalyticsManager.h"
#include "services/ServerConfig.h"
#include "state/Vars.h"

using namespace std::chrono;

namespace {

sys_seconds NowUtc() {
    return floor<seconds>(engine::DeviceClock::Current().UtcNow());
}
sys_seconds MinDate() {
    return sys_days{year{1} / January / 1};
}

std::vector<std::string> Owned() {
    std::vector<std::string> names;
    const std::string& list = Vars::PurchasedHeroes.Value();
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        if (comma > start) names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

void AddOwned(const std::string& name) {
    if (Shop::IsOwned(name)) return;
    const std::string& list = Vars::PurchasedHeroes.Value();
    Vars::PurchasedHeroes.SetValue(list.empty() ? name : list + "," + name);
}

void ResetCoinVideos() {
    Vars::ShopRewardedLastDate.SetValue(StoredTime::FormatUtc(MinDate()));
    Vars::ShopRewardedCount.SetValue(0);
}

}  // namespace

bool Shop::LifeForSale() {
    return Vars::LivesAdditional.Value() == 0;
}

bool Shop::BuyLife() {
    const QuizValues* values = QuizValues::Instance();
    if (!values || !LifeForSale()) return false;
    if (!CoinsMapper::ChangeByValue(-values->PriceAdditionalLive)) return false;
    Vars::LivesAdditional.SetValue(Vars::LivesAdditional.Value() + 1);
    return true;
}

bool Shop::CoinVideoAllowed() {
    const auto stored = StoredTime::ParseUtc(Vars::ShopRewardedLastDate.Value());
    if (!stored) {
        ResetCoinVideos();
    } else {
        const auto now = NowUtc();
        if (now - *stored >= kCoinVideoPause || *stored - now > kCoinVideoPause) ResetCoinVideos();
    }
    return Vars::ShopRewardedCount.Value() < kMaxCoinVideos;
}

void Shop::RewardCoinVideo() {
    CoinsMapper::Pay(ServerConfig::Data().VideoCoins);
    Vars::ShopRewardedCount.SetValue(std::min(Vars::ShopRewardedCount.Value() + 1, kMaxCoinVideos));
    Vars::ShopRewardedLastDate.SetValue(StoredTime::FormatUtc(NowUtc()));
}

void Shop::RewardEnergyVideo() {
    const QuizValues* values = QuizValues::Instance();
    if (auto* energy = EnergyController::Instance(); energy && values)
        energy->AddEnergy(values->countEnergyIsBuyFromVideo);
}

int Shop::HeroPrice(const std::string& name) {
    const QuizValues* values = QuizValues::Instance();
    if (!values) return -1;
    for (const auto& h : values->heroPrices)
        if (h.heroName == name) return h.coinPrice < 0 ? -1 : h.coinPrice;
    return -1;
}

Shop::BuyResult Shop::BuyHero(const std::string& name) {
    if (IsOwned(name)) return BuyResult::AlreadyOwned;
    const int price = HeroPrice(name);
    if (price < 0) return BuyResult::NotForSale;
    if (!CoinsMapper::ChangeByValue(-price)) return BuyResult::NoCoins;
    AddOwned(name);
    Vars::ActiveHero.SetValue(name);
    OnHeroesChanged.Raise();
    AnalyticsManager::LogGamePurchase(name, price);
    return BuyResult::Bought;
}

bool Shop::SelectHero(const std::string& name) {
    if (!IsOwned(name)) return false;
    Vars::ActiveHero.SetValue(name);
    OnHeroesChanged.Raise();
    return true;
}

void Shop::GiveHero(const std::string& name) {
    if (name.empty()) return;
    AddOwned(name);
    Vars::ActiveHero.SetValue(name);
    OnHeroesChanged.Raise();
}

bool Shop::IsOwned(const std::string& name) {
    const auto owned = Owned();
    return !name.empty() && std::find(owned.begin(), owned.end(), name) != owned.end();
}

void Shop::RepairHeroes(const std::vector<std::string>& shopHeroes) {
    AddOwned(kDefaultHero);
    const std::string& active = Vars::ActiveHero.Value();
    const bool inShop =
        shopHeroes.empty() || std::find(shopHeroes.begin(), shopHeroes.end(), active) != shopHeroes.end();
    if (active.empty() || !IsOwned(active) || !inShop) Vars::ActiveHero.SetValue(kDefaultHero);
}
