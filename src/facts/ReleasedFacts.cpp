#include "facts/ReleasedFacts.h"

#include <algorithm>

#include "content/QuizValues.h"
#include "engine/platform/DeviceClock.h"
#include "state/TimeText.h"

using namespace std::chrono;

int ReleasedFacts::Count(LocalTime start, LocalTime now, int total) {
    if (total <= 0 || now < start + kMorningSlot) return 0;
    // Whole days since the start, then the slots of the current day already reached. The
    // arithmetic is on the civil calendar, so a change of zone offset moves only "now".
    const auto elapsed = now - start;
    const auto day = floor<days>(elapsed);
    const auto inDay = elapsed - day;
    const long long dayCount = day.count();
    // Past the cap there is nothing left to count; this also keeps a far date from overflowing.
    if (dayCount >= total) return total;
    long long released = 2 * dayCount + (inDay >= kMorningSlot ? 1 : 0) + (inDay >= kEveningSlot ? 1 : 0);
    return static_cast<int>(std::min<long long>(released, total));
}

int ReleasedFacts::CountNow(LocalTime start) {
    return Count(start, Now(), TotalNews());
}

ReleasedFacts::LocalTime ReleasedFacts::Now() {
    const auto local = engine::DeviceClock::Current().LocalNow();
    return LocalTime{floor<seconds>(local.time_since_epoch())};
}

int ReleasedFacts::TotalNews() {
    const QuizValues* q = QuizValues::Instance();
    return q ? q->TotalNews : QuizValues{}.TotalNews;
}

std::optional<ReleasedFacts::LocalTime> ReleasedFacts::Parse(const std::string& text) {
    // The same fixed form as the energy time; only the meaning (local, not UTC) differs.
    const auto t = TimeText::Parse(text);
    if (!t) return std::nullopt;
    return LocalTime{t->time_since_epoch()};
}

std::string ReleasedFacts::Format(LocalTime t) {
    return TimeText::Format(sys_seconds{t.time_since_epoch()});
}
