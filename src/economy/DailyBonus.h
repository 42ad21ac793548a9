// DailyBonus: the row of daily reward items, one collected per calendar day (UTC) in order,
// apart from its screen. After seven or more full days without collecting the row starts over
// (the first item counts as collected, the second is offered). The time of the last collection
// is stored in the invariant form of StoredTime (ISO 8601 UTC), and the culture forms of older
// saves still read; a text that reads as no date counts as a new day. A clock set back never
// makes anything collectable. A record so far ahead of the clock that it can only be damaged, or
// left by a clock that once jumped ahead, gives way to today (nothing paid today) and is kept
// aside until the clock comes back near it. Used by ViewDailyBonus.
#pragma once

#include <string>
#include <vector>

class DailyBonus {
public:
    static constexpr int DailyResetDays = 7;
    // A stored collection time further ahead of the clock than this is put aside, not waited for.
    static constexpr int DamagedAheadDays = 30;

    enum class State { NotAvailable = 0, Available = 1, Collected = 2 };

    struct Item {
        int coinsCount = 0;
        std::string heroName;  // given when coinsCount is 0 or less
    };

    struct Evaluation {
        bool IsNewAvailable = false;
        int available = -1;  // position of the item offered, -1 when none
        std::vector<State> states;
    };

    // Evaluates the stored state for a row of `itemCount` items (may start the row over).
    static Evaluation Evaluate(int itemCount);
    // Collects the item at `position` of `items` when it is the one offered: pays its coins or
    // gives its hero, and records the day. False, and nothing changed, for any other item.
    static bool Collect(int position, const std::vector<Item>& items);
};
