#include "economy/DailyBonus.h"

#include <algorithm>
#include <chrono>

#include "economy/CoinsMapper.h"
#include "economy/Shop.h"
#include "economy/StoredTime.h"
#include "engine/platform/DeviceClock.h"
#include "state/Vars.h"

using namespace std::chrono;

namespace {
sys_seconds NowUtc() {
    return floor<seconds>(engine::DeviceClock::Current().UtcNow());
}
}  // namespace

DailyBonus::Evaluation DailyBonus::Evaluate(int itemCount) {
    Evaluation e;
    itemCount = std::max(0, itemCount);
    const auto now = NowUtc();
    const std::string stored = Vars::DailyBonusLastCollectdDay.Value();
    // The index as stored may lie outside this row (an edited save, a shorter row).
    int index = std::clamp(Vars::DailyBonusIndex.Value(), -1, std::max(-1, itemCount - 1));
    if (stored.empty()) {
        e.IsNewAvailable = true;
    } else if (const auto last = StoredTime::ParseUtc(stored); !last) {
        e.IsNewAvailable = true;
    } else if (*last - now > days{DamagedAheadDays}) {
        // Only a damaged save or a clock that once jumped far ahead holds such a time: today
        // counts as collected, so it costs the player one day rather than holding the row for years.
        Vars::DailyBonusLastCollectdDay.SetValue(StoredTime::FormatUtc(now));
    } else if (now - *last >= days{DailyResetDays}) {
        // Start over: the first item counts as collected yesterday, so the second stays offered
        // all of today, and a clock set back from here offers nothing.
        e.IsNewAvailable = true;
        index = std::min(0, itemCount - 1);
        Vars::DailyBonusIndex.SetValue(index);
        Vars::DailyBonusLastCollectdDay.SetValue(StoredTime::FormatUtc(floor<days>(now) - seconds{1}));
    } else {
        // Calendar days after the latest collection: a clock set back offers nothing until it
        // has passed that day again.
        e.IsNewAvailable = floor<days>(now) > floor<days>(*last);
        if (e.IsNewAvailable && index + 1 >= itemCount && !Vars::DailyBonusNextWeek.Value())
            Vars::DailyBonusNextWeek.SetValue(true);
    }
    // Nothing lies past the end of the row, whichever way the stored values got here.
    if (index + 1 >= itemCount) e.IsNewAvailable = false;
    e.states.resize(static_cast<std::size_t>(itemCount), State::NotAvailable);
    for (int i = 0; i < itemCount; ++i)
        e.states[static_cast<std::size_t>(i)] = i <= index ? State::Collected : State::NotAvailable;
    if (e.IsNewAvailable) {
        e.available = index + 1;
        e.states[static_cast<std::size_t>(e.available)] = State::Available;
    }
    return e;
}

bool DailyBonus::Collect(int position, const std::vector<Item>& items) {
    const Evaluation e = Evaluate(static_cast<int>(items.size()));
    if (!e.IsNewAvailable || position != e.available) return false;
    Vars::DailyBonusIndex.SetValue(position);
    Vars::DailyBonusLastCollectdDay.SetValue(StoredTime::FormatUtc(NowUtc()));
    const Item& item = items[static_cast<std::size_t>(position)];
    if (item.coinsCount > 0)
        CoinsMapper::Pay(item.coinsCount);
    else if (!item.heroName.empty())
        Shop::GiveHero(item.heroName);
    return true;
}
