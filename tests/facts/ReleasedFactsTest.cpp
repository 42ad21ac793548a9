// The released-fact count: two facts a day at 10:30 and 20:30 local civil time from the start
// date, capped at the number of facts, read from the device clock with its zone offset.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "content/QuizValues.h"
#include "facts/ReleasedFacts.h"
#include "support/EngineFixture.h"

using namespace std::chrono;

namespace {

class ReleasedFactsTest : public testing_support::EngineFixture {
protected:
    // The device clock at a UTC time with a zone offset in minutes.
    void SetClock(sys_days day, minutes timeOfDay, int offsetMinutes) {
        clock.Set(engine::DeviceClock::TimePoint{day + timeOfDay});
        clock.SetOffsetMinutes(offsetMinutes);
    }
};

constexpr sys_days kStartDay = year{2026} / March / 1;
const std::string kStartText = "03/01/2026 00:00:00";  // midnight of the first local day

minutes At(int h, int m) {
    return hours{h} + minutes{m};
}

TEST_F(ReleasedFactsTest, CountFollowsTheLocalSlotsAndTheCap) {
    const int total = QuizValues::Instance()->TotalNews;
    ASSERT_GT(total, 10);
    struct Case {
        const char* what;
        int day;          // UTC days after the start date
        minutes utcTime;  // UTC time of day
        int offset;       // zone offset, minutes east of UTC
        int expected;     // -1: the cap
    };
    const Case cases[] = {
        {"before the first slot", 0, At(10, 29), 0, 0},
        {"at the first slot", 0, At(10, 30), 0, 1},
        {"between the slots", 0, At(20, 29), 0, 1},
        {"at the second slot", 0, At(20, 30), 0, 2},
        {"next morning before 10:30", 1, At(10, 29), 0, 2},
        {"next morning at 10:30", 1, At(10, 30), 0, 3},
        {"day 3 at noon", 3, At(12, 0), 0, 7},
        {"day 3 at 20:30", 3, At(20, 30), 0, 8},
        {"far past the last fact", 400, At(0, 0), 0, -1},
        {"the day before the start", -1, At(21, 0), 0, 0},
        {"east of UTC: 08:30 UTC is 10:30 local", 0, At(8, 30), 120, 1},
        {"east of UTC: 08:29 UTC is 10:29 local", 0, At(8, 29), 120, 0},
        {"west of UTC: 10:30 UTC is 07:30 local", 0, At(10, 30), -180, 0},
        {"west of UTC: 23:30 UTC is 20:30 local", 0, At(23, 30), -180, 2},
        {"east of UTC past local midnight", 0, At(23, 0), 180, 2},
    };
    const auto start = ReleasedFacts::Parse(kStartText);
    ASSERT_TRUE(start);
    for (const auto& c : cases) {
        SetClock(kStartDay + days{c.day}, c.utcTime, c.offset);
        EXPECT_EQ(ReleasedFacts::CountNow(*start), c.expected < 0 ? total : c.expected) << c.what;
    }
}

TEST_F(ReleasedFactsTest, TheCapHoldsOnTheDayItIsReached) {
    const auto start = ReleasedFacts::Parse(kStartText);
    ASSERT_TRUE(start);
    const auto local = [](int day, minutes t) { return local_days{year{2026} / March / 1} + days{day} + t; };
    EXPECT_EQ(ReleasedFacts::Count(*start, local(1, At(10, 30)), 3), 3);
    EXPECT_EQ(ReleasedFacts::Count(*start, local(1, At(20, 30)), 3), 3);  // slot 4 does not exist
    EXPECT_EQ(ReleasedFacts::Count(*start, local(5, At(20, 30)), 0), 0);
}

TEST_F(ReleasedFactsTest, StartDateParsesOnlyInItsExactForm) {
    const auto start = ReleasedFacts::Parse(kStartText);
    ASSERT_TRUE(start);
    EXPECT_EQ(ReleasedFacts::Format(*start), kStartText);
    for (const char* bad : {"", "3/1/2026 00:00:00", "13/01/2026 00:00:00", "03/01/2026 24:00:00",
                            "2026-03-01 00:00:00", "03/01/2026 00:00:00 "})
        EXPECT_FALSE(ReleasedFacts::Parse(bad)) << bad;
}

}  // namespace
