// ReleasedFacts: how many geography facts the timetable has released by now. Two facts a day,
// at 10:30 and 20:30 local civil time, counted from the timetable's start date (midnight of
// its first day, stored in Vars::NotifyStartDate as "MM/dd/yyyy HH:mm:ss"), never more than
// QuizValues::TotalNews. Read by the menu's news badge, the fact list and the
// notification schedule, so all of them agree on the same count.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "state/TimeText.h"

class ReleasedFacts {
public:
    // A civil local date and time (no zone attached), to the second.
    using LocalTime = std::chrono::local_seconds;

    static constexpr const char* format = TimeText::kFormat;
    static constexpr std::chrono::minutes kMorningSlot{10 * 60 + 30};
    static constexpr std::chrono::minutes kEveningSlot{20 * 60 + 30};

    // Facts released at `now` for a timetable starting at `start`: slot k (from 1) falls on
    // day (k - 1) / 2 after the start, at 10:30 for odd k and 20:30 for even k; a slot counts
    // once its time is not later than `now`. 0 before the first slot, at most `total`.
    static int Count(LocalTime start, LocalTime now, int total);
    // The same with the device's local clock and QuizValues::TotalNews.
    static int CountNow(LocalTime start);

    // The device's local time now (UTC plus its current offset).
    static LocalTime Now();
    static int TotalNews();

    // The stored start date; nothing unless the text is exactly in `format`.
    static std::optional<LocalTime> Parse(const std::string& text);
    static std::string Format(LocalTime t);
};
