// Vars: the registry of every persistent variable of the game, each with its key (the member
// name, case-sensitive), type and default. It is the one place that lists them; every other
// part of the game names a variable only, as `Vars::Coins.Value()`. The registry is built on
// first use of any variable: each is loaded from the current preference store, and seeded
// with its default when the store has none, so after the first run every key has an entry.
// A damaged save loads every value that reads; only the unreadable ones start from their
// defaults, named in one warning, with a copy of the file kept. A save written with another
// key is kept aside whole and the game starts afresh. Counters are held to their ranges.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "state/Var.h"

// The variables in declaration order: X(type, key, default). Written once here; the members,
// the build order and the table for tools all come from this list.
#define MAPPORA_VARS(X)                           \
    X(std::string, Language, "")                  \
    X(std::string, KnownCountries, "")            \
    X(std::string, SeenNews, "")                  \
    X(int, AgePlayer, -1)                         \
    X(std::string, ShopRewardedLastDate, "")      \
    X(int, ShopRewardedCount, 0)                  \
    X(int, LivesAdditional, 0)                    \
    X(int, Hint50_50, -1)                         \
    X(int, HintSkip, -1)                          \
    X(int, Coins, 0)                              \
    X(int, Rated, 0)                              \
    X(bool, NotificationsScheduled, false)        \
    X(bool, NotificationsAllowedByUser, true)     \
    X(int, Category_Title, 1)                     \
    X(int, Title_Logo, 1)                         \
    X(int, Logo_Title, 1)                         \
    X(int, Logo_Country, 1)                       \
    X(int, Birth_2Correct, 1)                     \
    X(int, Logo_Letters, 1)                       \
    X(bool, IsMusic, true)                        \
    X(bool, IsSound, true)                        \
    X(int, ActiveTask, 0)                         \
    X(int, XpLevel, 0)                            \
    X(int, XpCollected, 0)                        \
    X(std::string, DailyTasksData, "")            \
    X(bool, DailyTasksAvailableShowed, false)     \
    X(std::string, PurchasedPacks, "")            \
    X(std::string, ActiveHero, "")                \
    X(std::string, PurchasedHeroes, "")           \
    X(std::string, NotifyStartDate, "")           \
    X(int, NotifyLastSeenNewId, 0)                \
    X(bool, PPAccepted, false)                    \
    X(int, DailyBonusIndex, -1)                   \
    X(std::string, DailyBonusLastCollectdDay, "") \
    X(bool, DailyBonusNextWeek, false)            \
    X(int, energy, 30)                            \
    X(std::string, TimeForEnergy, "")             \
    X(std::string, AnsweredCountries, "")

class Vars {
public:
#define MAPPORA_DECLARE_VAR(type, key, value) static Var<type> key;
    MAPPORA_VARS(MAPPORA_DECLARE_VAR)
#undef MAPPORA_DECLARE_VAR

    // Whether the registry has been built.
    static bool IsInitialized() {
        return isInited;
    }
    // Wipes all saved state and rebuilds every variable with its default. Handlers added to
    // OnUpdate before are dropped: the variables are new.
    static void ResetAll();
    // Drops every cached value and builds the registry again from the current store, as a
    // restart would; handlers are kept. For tests and tools that switch stores.
    static void Reload();

    // One row per variable, in declaration order, for tools that show or edit a save.
    struct Info {
        const char* key;
        const char* type;         // "int", "bool", "float" or "string"
        std::string defaultText;  // the default as the store holds it
        std::string (*valueText)();
    };
    static std::span<const Info> Table();

    // The values an int variable can take without breaking the game (counters that would
    // overflow when added to, indices past their lists); nothing for the others.
    struct Range {
        int min, max;
    };
    static const Range* RangeOf(std::string_view key);
    // The upper bound of counts (lives, hints, energy, level numbers).
    static constexpr int kMaxCount = 1'000'000;

private:
    static void Init();
    static void ClearCaches();
    static bool isInited;
};
