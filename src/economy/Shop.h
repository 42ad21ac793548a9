// Shop: what the shop sells and the owned and active hero records, apart from its screen.
// The extra life is sold once; coin videos are limited to kMaxCoinVideos in a run that falls
// back to zero kCoinVideoPause after the last one; energy videos are unlimited; heroes are
// bought once with coins (QuizValues::heroPrices; a negative price is not for sale) and then
// selected freely. The time of the last coin video is stored in the invariant form of
// StoredTime. Used by the shop screen, the daily bonus (hero items) and the opening sequence.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/Event.h"

class Shop {
public:
    static constexpr const char* kDefaultHero = "Postman_default";
    static constexpr int kMaxCoinVideos = 3;
    static constexpr std::chrono::minutes kCoinVideoPause{30};

    // Raised after every change of Vars::ActiveHero or Vars::PurchasedHeroes; the shop screen
    // refreshes its hero items on it.
    static inline engine::Event<> OnHeroesChanged;

    // Buys the permanent extra life: false when one is bought already or coins are short.
    static bool BuyLife();
    static bool LifeForSale();

    // The coin-video check: resets the run when nothing readable is stored or the pause has
    // passed (or the stored time lies more than a pause ahead: a clock set back), then
    // answers whether another coin video may be watched.
    static bool CoinVideoAllowed();
    // A coin video watched to its reward: pays VideoCoins and counts it.
    static void RewardCoinVideo();
    // An energy video watched to its reward.
    static void RewardEnergyVideo();

    // The hero's price; -1 when it has no entry or a negative one (not for sale).
    static int HeroPrice(const std::string& name);
    enum class BuyResult { Bought, NotForSale, AlreadyOwned, NoCoins };
    // Buys and selects the hero; coins are taken only on Bought.
    static BuyResult BuyHero(const std::string& name);
    // Makes an owned hero active; false for a hero not owned.
    static bool SelectHero(const std::string& name);
    // Adds the hero to the owned list (once) and makes it active: a gift of the daily bonus.
    static void GiveHero(const std::string& name);
    // Ownership is exact membership in the comma-joined list, so no hero name owns another
    // whose name contains it.
    static bool IsOwned(const std::string& name);
    // The opening's repair: the default hero is owned, and an active hero that is empty, not
    // owned or not among `shopHeroes` (when given) falls back to the default.
    static void RepairHeroes(const std::vector<std::string>& shopHeroes = {});
};
