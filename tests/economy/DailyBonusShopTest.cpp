#include <gtest/gtest.h>

#include "../services/ServicesFixture.h"
#include "content/QuizValues.h"
#include "economy/DailyBonus.h"
#include "economy/EnergyController.h"
#include "economy/Shop.h"
#include "economy/StoredTime.h"
#include "services/ServerConfig.h"

using namespace std::chrono;

namespace {

using State = DailyBonus::State;
constexpr auto N = State::NotAvailable;
constexpr auto A = State::Available;
constexpr auto C = State::Collected;

sys_seconds At(int d, int h, int mi = 0) {
    return sys_days{2026y / March / d} + hours{h} + minutes{mi};
}

class DailyBonusTest : public ServicesFixture {
protected:
    const std::vector<DailyBonus::Item> items{{10, ""}, {20, ""}, {30, ""}, {0, "Explorer"},
                                              {40, ""}, {50, ""}, {100, ""}};
    std::vector<State> States() { return DailyBonus::Evaluate(static_cast<int>(items.size())).states; }
    bool Offered() { return DailyBonus::Evaluate(static_cast<int>(items.size())).IsNewAvailable; }
    // Collects whatever is offered; -1 when nothing is.
    int CollectOffered() {
        const auto e = DailyBonus::Evaluate(static_cast<int>(items.size()));
        if (!e.IsNewAvailable) return -1;
        EXPECT_TRUE(DailyBonus::Collect(e.available, items));
        return e.available;
    }
};

TEST_F(DailyBonusTest, FirstLaunchOffersTheFirstItemAndCollectingStoresTheInvariantForm) {
    clock.Set(At(2, 23, 50));
    EXPECT_EQ(States(), (std::vector{A, N, N, N, N, N, N}));
    EXPECT_FALSE(DailyBonus::Collect(1, items));  // only the offered item can be taken
    EXPECT_TRUE(DailyBonus::Collect(0, items));
    EXPECT_EQ(Vars::Coins.Value(), 10);
    EXPECT_EQ(Vars::DailyBonusIndex.Value(), 0);
    EXPECT_EQ(Vars::DailyBonusLastCollectdDay.Value(), "2026-03-02T23:50:00Z");
    EXPECT_FALSE(DailyBonus::Collect(0, items));  // once
    EXPECT_EQ(Vars::Coins.Value(), 10);
    EXPECT_EQ(States(), (std::vector{C, N, N, N, N, N, N}));
}

// Each row: the clock moves to `now` (UTC), then what is offered and collected.
TEST_F(DailyBonusTest, OneItemPerUtcCalendarDayAcrossClockChanges) {
    struct Step {
        sys_seconds now;
        int offset;
        int collected;  // position collected, -1 for none offered
    } steps[] = {
        {At(2, 23, 50), 0, 0},  {At(2, 23, 59), 0, -1},
        {At(3, 0, 10), 0, 1},                          // next UTC day, twenty minutes later
        {At(2, 12, 0), 0, -1},                         // clock set back a day: nothing again
        {At(3, 8, 0), 600, -1},                        // a zone change does not move the UTC day
        {At(4, 0, 0), -600, 2}, {At(10, 0, 0), 0, 3},  // six days missed: the row goes on
    };
    for (const auto& s : steps) {
        clock.Set(s.now);
        clock.SetOffsetMinutes(s.offset);
        EXPECT_EQ(CollectOffered(), s.collected) << StoredTime::FormatUtc(s.now);
    }
    EXPECT_EQ(Vars::ActiveHero.Value(), "Explorer");  // the fourth item is a hero
    EXPECT_EQ(Vars::Coins.Value(), 60);
}

TEST_F(DailyBonusTest, StoredDateFormsAndFaultsAreRead) {
    struct Case {
        const char* stored;
        int index;
        bool offered;
        std::vector<State> states;
    } cases[] = {
        {"03/01/2026 22:00:00", 1, true, {C, C, A, N, N, N, N}},     // the invariant culture of older saves
        {"3/2/2026 9:00:00 AM", 1, false, {C, C, N, N, N, N, N}},    // US English, today
        {"02.03.2026 09:00:00", 1, false, {C, C, N, N, N, N, N}},    // Russian, today
        {"not a date", 1, true, {C, C, A, N, N, N, N}},              // unreadable: a new day
        {"2026-02-23T09:59:59Z", 4, true, {C, A, N, N, N, N, N}},    // seven full days: start over
        {"2026-02-23T10:00:01Z", 4, true, {C, C, C, C, C, A, N}},    // not quite seven
        {"2026-03-01T10:00:00Z", 6, false, {C, C, C, C, C, C, C}},   // the whole row collected
        {"2026-03-01T10:00:00Z", 42, false, {C, C, C, C, C, C, C}},  // index past the row
        {"2026-03-01T10:00:00Z", -5, true, {A, N, N, N, N, N, N}},
        {"2026-03-05T10:00:00Z", 2, false, {C, C, C, N, N, N, N}},  // a few days ahead: wait
        {"2026-03-20T10:00:00Z", 2, false, {C, C, C, N, N, N, N}},  // weeks ahead: still wait
        {"2027-03-01T10:00:00Z", 2, false, {C, C, C, N, N, N, N}},  // a year ahead: today counts as collected
        {"", 6, false, {C, C, C, C, C, C, C}},  // a damaged date read back empty, row done
        {"", 42, false, {C, C, C, C, C, C, C}},
    };
    for (const auto& c : cases) {
        Vars::DailyBonusLastCollectdDay.SetValue(c.stored);
        Vars::DailyBonusIndex.SetValue(c.index);
        const auto e = DailyBonus::Evaluate(static_cast<int>(items.size()));
        EXPECT_EQ(e.IsNewAvailable, c.offered) << c.stored << " " << c.index;
        EXPECT_EQ(e.states, c.states) << c.stored << " " << c.index;
    }
}

// A row of one item has nothing to offer after it, at a start-over as on any other day.
TEST_F(DailyBonusTest, ARowOfOneItemOffersNothingPastIt) {
    const std::vector<DailyBonus::Item> one{{10, ""}};
    for (const char* stored : {"2026-02-01T10:00:00Z", "2026-03-01T10:00:00Z", ""}) {
        Vars::DailyBonusLastCollectdDay.SetValue(stored);
        Vars::DailyBonusIndex.SetValue(0);
        const auto e = DailyBonus::Evaluate(1);
        EXPECT_FALSE(e.IsNewAvailable) << stored;
        EXPECT_EQ(e.states, (std::vector{C})) << stored;
        EXPECT_FALSE(DailyBonus::Collect(0, one)) << stored;
    }
}

// A stored time so far ahead that only a damaged save or a clock that once jumped can hold it is
// replaced by now, with nothing paid today: it costs the player one day, not years.
TEST_F(DailyBonusTest, ATimeFarAheadCostsOneDay) {
    Vars::DailyBonusIndex.SetValue(2);
    Vars::DailyBonusLastCollectdDay.SetValue("2031-06-01T10:00:00Z");
    EXPECT_EQ(CollectOffered(), -1);
    EXPECT_EQ(Vars::DailyBonusLastCollectdDay.Value(), StoredTime::FormatUtc(floor<seconds>(clock.UtcNow())));
    EXPECT_EQ(CollectOffered(), -1);
    clock.Set(clock.UtcNow() + days{1});
    EXPECT_EQ(CollectOffered(), 3);
}

// Toggling the clock between two dates a week apart pays what moving it forward once does.
TEST_F(DailyBonusTest, ClockToggledAWeekBackAndForthPaysOnce) {
    clock.Set(At(2, 10, 0));
    EXPECT_EQ(CollectOffered(), 0);
    for (int i = 0; i < 10; ++i) {
        clock.Set(At(9, 10, 0));
        EXPECT_EQ(CollectOffered(), i == 0 ? 1 : -1) << i;
        clock.Set(At(2, 10, 0));
        EXPECT_EQ(CollectOffered(), -1) << i;
    }
    EXPECT_EQ(Vars::Coins.Value(), 30);
    clock.Set(At(9, 23, 0));  // the day of the latest collection: still nothing
    EXPECT_EQ(CollectOffered(), -1);
    clock.Set(At(10, 0, 10));
    EXPECT_EQ(CollectOffered(), 2);
}

// Walks of the clock to dates far apart: each pays no more than moving the clock forward through
// the same days once would. A record left far ahead is kept aside, not erased, so coming back to
// its day finds it collected.
TEST_F(DailyBonusTest, ClockWalksFarBackAndForthPayNoMoreThanGoingForward) {
    const auto T = [](int y, int mo, int d, int h, int mi = 0) {
        return sys_days{year{y} / mo / d} + hours{h} + minutes{mi};
    };
    using Steps = std::vector<std::pair<sys_seconds, int>>;  // the clock, then the position paid or -1
    Steps roundTrips{{T(2026, 3, 3, 0, 10), 0}};
    for (int i = 0; i < 10; ++i) {
        roundTrips.push_back({T(2025, 1, 1, 12), -1});
        roundTrips.push_back({T(2026, 3, 3, 23), -1});
    }
    roundTrips.push_back({T(2026, 3, 4, 0, 10), 1});
    const struct Walk {
        const char* name;
        Steps steps;
    } walks[] = {
        {"back a year and to the same day",
         {{T(2026, 3, 3, 0, 10), 0},
          {T(2025, 1, 1, 0), -1},
          {T(2026, 3, 3, 23), -1},
          {T(2026, 3, 4, 0, 10), 1}}},
        {"ten round trips", roundTrips},
        {"a real jump ahead, then back",
         {{T(2026, 3, 3, 10), 0},
          {T(2030, 6, 1, 10), 1},  // years on: the row starts over
          {T(2026, 3, 3, 12), -1},
          {T(2026, 3, 3, 23), -1},
          {T(2026, 3, 4, 10), 2},
          {T(2026, 3, 5, 10), 3}}},
        {"a day passed at the back date, then round trips",
         {{T(2026, 3, 3, 10), 0},
          {T(2025, 1, 1, 10), -1},
          {T(2025, 1, 2, 10), 1},
          {T(2026, 3, 3, 12), -1},
          {T(2025, 1, 1, 10), -1},
          {T(2025, 1, 2, 10), -1},
          {T(2026, 3, 3, 20), -1},
          {T(2026, 3, 4, 10), 2}}},
        // Thirteen months on from the back date the row starts over; the kept day, once reached,
        // is the latest collection again and the row goes on from there.
        {"back a year, then on to just before the kept day",
         {{T(2026, 3, 3, 10), 0},
          {T(2025, 1, 1, 10), -1},
          {T(2026, 2, 20, 10), 1},
          {T(2026, 3, 3, 12), -1},
          {T(2026, 3, 4, 10), 2}}},
        // Years later the clock comes up to the day it once jumped to: play goes on as usual up to
        // that day, which counts as collected, and costs the player that one day.
        {"a real jump ahead and back, then the clock catches up with it",
         {{T(2026, 3, 3, 10), 0},
          {T(2030, 6, 1, 10), 1},
          {T(2026, 3, 3, 12), -1},
          {T(2030, 5, 20, 10), 1},
          {T(2030, 5, 21, 10), 2},
          {T(2030, 6, 1, 12), -1},
          {T(2030, 6, 2, 10), 3}}},
        {"two records far ahead",
         {{T(2026, 3, 3, 10), 0},
          {T(2030, 6, 1, 10), 1},
          {T(2026, 3, 3, 12), -1},
          {T(2020, 1, 1, 10), -1},
          {T(2026, 3, 3, 20), -1},
          {T(2026, 3, 4, 10), 2}}},
    };
    for (const auto& w : walks) {
        Vars::DailyBonusIndex.SetValue(-1);
        Vars::DailyBonusLastCollectdDay.SetValue("");
        Vars::DailyBonusKeptDay.SetValue("");
        for (const auto& [now, paid] : w.steps) {
            clock.Set(now);
            EXPECT_EQ(CollectOffered(), paid) << w.name << " at " << StoredTime::FormatUtc(now);
        }
    }
}

TEST_F(DailyBonusTest, AfterTheSeventhNothingUntilAWeekThenTheSecondItem) {
    Vars::DailyBonusIndex.SetValue(5);
    Vars::DailyBonusLastCollectdDay.SetValue(StoredTime::FormatUtc(At(1, 9, 0)));
    EXPECT_EQ(CollectOffered(), 6);
    EXPECT_EQ(Vars::Coins.Value(), 100);
    clock.Set(At(3, 10, 0));
    EXPECT_EQ(CollectOffered(), -1);
    EXPECT_TRUE(Vars::DailyBonusNextWeek.Value());
    clock.Set(At(9, 10, 0));
    EXPECT_EQ(States(), (std::vector{C, A, N, N, N, N, N}));
    EXPECT_EQ(States(), (std::vector{C, A, N, N, N, N, N}));  // shown again: still offered
    EXPECT_EQ(CollectOffered(), 1);
    EXPECT_EQ(CollectOffered(), -1);
}

TEST_F(DailyBonusTest, HeroItemForAnOwnedHeroOnlySelectsIt) {
    Vars::PurchasedHeroes.SetValue("Postman_default,Explorer");
    Vars::ActiveHero.SetValue("Postman_default");
    Vars::DailyBonusIndex.SetValue(2);
    Vars::DailyBonusLastCollectdDay.SetValue(StoredTime::FormatUtc(At(1, 9, 0)));
    int changes = 0;
    auto sub = Shop::OnHeroesChanged.Add([&] { ++changes; });
    EXPECT_EQ(CollectOffered(), 3);
    sub.Reset();
    EXPECT_EQ(Vars::PurchasedHeroes.Value(), "Postman_default,Explorer");
    EXPECT_EQ(Vars::ActiveHero.Value(), "Explorer");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Vars::Coins.Value(), 0);
}

class ShopTest : public ServicesFixture {
protected:
    void TearDown() override {
        QuizValues::DropInstance();
        ServicesFixture::TearDown();
    }
    void Prices(std::vector<QuizValues::HeroCoinPrice> prices) {
        auto v = std::make_unique<QuizValues>();
        v->heroPrices = std::move(prices);
        QuizValues::ReplaceInstance(std::move(v));
    }
};

TEST_F(ShopTest, ExtraLifeIsSoldOnceForItsPrice) {
    Vars::Coins.SetValue(999);
    EXPECT_FALSE(Shop::BuyLife());
    EXPECT_EQ(Vars::Coins.Value(), 999);
    Vars::Coins.SetValue(2000);
    EXPECT_TRUE(Shop::BuyLife());
    EXPECT_EQ(Vars::Coins.Value(), 1000);
    EXPECT_EQ(Vars::LivesAdditional.Value(), 1);
    EXPECT_FALSE(Shop::LifeForSale());
    EXPECT_FALSE(Shop::BuyLife());
    EXPECT_EQ(Vars::Coins.Value(), 1000);
}

TEST_F(ShopTest, CoinVideosThreePerHalfHour) {
    const int coins = ServerConfig::Data().VideoCoins;
    struct Step {
        minutes advance;
        bool allowedBefore;  // then a video is watched when allowed
    } steps[] = {
        {minutes{0}, true},   {minutes{10}, true}, {minutes{10}, true},
        {minutes{29}, false}, {minutes{1}, true},   // thirty minutes after the third
        {minutes{5}, true},   {minutes{30}, true},  // a pause of thirty minutes after two resets
    };
    int watched = 0;
    for (const auto& s : steps) {
        clock.Advance(s.advance);
        ASSERT_EQ(Shop::CoinVideoAllowed(), s.allowedBefore) << "after " << watched << " videos";
        if (s.allowedBefore) {
            Shop::RewardCoinVideo();
            ++watched;
        }
    }
    EXPECT_EQ(Vars::Coins.Value(), watched * coins);
    EXPECT_EQ(Vars::ShopRewardedCount.Value(), 1);
    EXPECT_EQ(StoredTime::ParseUtc(Vars::ShopRewardedLastDate.Value()), floor<seconds>(clock.UtcNow()));
}

TEST_F(ShopTest, CoinVideoTimeFaultsStartTheCountAgain) {
    for (const char* stored : {"", "garbage", "0001-01-01T00:00:00Z", "2026-03-02T11:00:00Z"}) {
        Vars::ShopRewardedCount.SetValue(3);
        Vars::ShopRewardedLastDate.SetValue(stored);
        EXPECT_TRUE(Shop::CoinVideoAllowed()) << stored;
        EXPECT_EQ(Vars::ShopRewardedCount.Value(), 0) << stored;
    }
    // A culture form of an older save is read: 10 minutes ago, so three videos stay counted.
    Vars::ShopRewardedCount.SetValue(3);
    Vars::ShopRewardedLastDate.SetValue("3/2/2026 9:50:00 AM");
    EXPECT_FALSE(Shop::CoinVideoAllowed());
}

TEST_F(ShopTest, EnergyVideoAddsItsEnergy) {
    Vars::energy.SetValue(3);
    EnergyController::Instance()->Init();
    Shop::RewardEnergyVideo();
    EXPECT_EQ(Vars::energy.Value(), 3 + QuizValues::Instance()->countEnergyIsBuyFromVideo);
}

TEST_F(ShopTest, HeroesAreBoughtOnceAndSelected) {
    Prices({{"Postman_default", 0}, {"Explorer", 500}, {"Free", 0}, {"Gift", -1}, {"Explorer2", 10}});
    Shop::RepairHeroes();
    EXPECT_EQ(Vars::PurchasedHeroes.Value(), "Postman_default");
    EXPECT_EQ(Vars::ActiveHero.Value(), "Postman_default");
    Vars::Coins.SetValue(499);
    struct Case {
        const char* hero;
        Shop::BuyResult result;
        int coinsAfter;
        const char* activeAfter;
    } cases[] = {
        {"Explorer", Shop::BuyResult::NoCoins, 499, "Postman_default"},
        {"Gift", Shop::BuyResult::NotForSale, 499, "Postman_default"},
        {"Nobody", Shop::BuyResult::NotForSale, 499, "Postman_default"},
        {"Free", Shop::BuyResult::Bought, 499, "Free"},
        {"Explorer2", Shop::BuyResult::Bought, 489, "Explorer2"},
        {"Explorer", Shop::BuyResult::NoCoins, 489, "Explorer2"},  // "Explorer2" does not own "Explorer"
        {"Postman_default", Shop::BuyResult::AlreadyOwned, 489, "Explorer2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shop::BuyHero(c.hero), c.result) << c.hero;
        EXPECT_EQ(Vars::Coins.Value(), c.coinsAfter) << c.hero;
        EXPECT_EQ(Vars::ActiveHero.Value(), c.activeAfter) << c.hero;
    }
    EXPECT_EQ(Vars::PurchasedHeroes.Value(), "Postman_default,Free,Explorer2");
    EXPECT_EQ(Shop::HeroPrice("Gift"), -1);
    EXPECT_FALSE(Shop::SelectHero("Explorer"));
    EXPECT_TRUE(Shop::SelectHero("Postman_default"));
    EXPECT_EQ(Vars::ActiveHero.Value(), "Postman_default");
    EXPECT_EQ(Vars::PurchasedHeroes.Value(), "Postman_default,Free,Explorer2");
}

TEST_F(ShopTest, RepairFallsBackToTheDefaultHero) {
    struct Case {
        const char* owned;
        const char* active;
        const char* ownedAfter;
        const char* activeAfter;
    } cases[] = {
        {"", "", "Postman_default", "Postman_default"},
        {"Sailor", "Sailor", "Sailor,Postman_default", "Sailor"},
        {"Postman_default,Retired", "Retired", "Postman_default,Retired",
         "Postman_default"},                                                  // not in the shop
        {"Postman_default", "Sailor", "Postman_default", "Postman_default"},  // not owned
    };
    for (const auto& c : cases) {
        Vars::PurchasedHeroes.SetValue(c.owned);
        Vars::ActiveHero.SetValue(c.active);
        Shop::RepairHeroes({"Postman_default", "Explorer", "Sailor"});
        EXPECT_EQ(Vars::PurchasedHeroes.Value(), c.ownedAfter) << c.active;
        EXPECT_EQ(Vars::ActiveHero.Value(), c.activeAfter) << c.active;
    }
}

}  // namespace
