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
    } else {
        const auto last = StoredTime::ParseUtc(stored);
        // A time a week or more ahead (a clock that was set far forward) would hold the row for as
        // long; it starts over as a week's absence does.
        if (last && (now - *last >= days{DailyResetDays} || *last - now >= days{DailyResetDays})) {
            e.IsNewAvailable = true;
            index = std::min(0, itemCount - 1);
            Vars::DailyBonusIndex.SetValue(index);
            // No date: the offer stands until it is collected, however often the row is
            // evaluated again today (a stored "now" would withdraw it at the next showing).
            Vars::DailyBonusLastCollectdDay.SetValue("");
        } else {
            // Calendar days: a clock set back to the same or an earlier day offers nothing.
            e.IsNewAvailable = !last || floor<days>(now) > floor<days>(*last);
            if (index + 1 >= itemCount) {
                if (e.IsNewAvailable && !Vars::DailyBonusNextWeek.Value())
                    Vars::DailyBonusNextWeek.SetValue(true);
                e.IsNewAvailable = false;
            }
        }
    }
    if (itemCount == 0) e.IsNewAvailable = false;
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
        CoinsMapper::ChangeByValue(item.coinsCount);
    else if (!item.heroName.empty())
        Shop::GiveHero(item.heroName);
    return true;
}
