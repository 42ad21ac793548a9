// The fact timetable: start date, slots, the released count by the local civil clock, the
// refresh rule, the reset and the channel.
#include <gtest/gtest.h>

#include "engine/platform/DeviceClock.h"
#include "engine/platform/PreferenceStore.h"
#include "facts/FactTexts.h"
#include "facts/LocalNotifications.h"
#include "facts/NotificationManager.h"
#include "services/Localization.h"
#include "state/Vars.h"

using namespace std::chrono;

namespace {

// UTC seconds of a civil date and time.
engine::DeviceClock::TimePoint At(int y, unsigned m, unsigned d, int hh, int mm, int offsetMinutes = 0) {
    const sys_days date{year{y} / month{m} / std::chrono::day{d}};
    return engine::DeviceClock::TimePoint{date + hours(hh) + minutes(mm) - minutes(offsetMinutes)};
}

class NotificationsTest : public ::testing::Test {
protected:
    engine::ManualDeviceClock clock;
    engine::PreferenceStore prefs;
    InProcessNotifications service;

    void SetUp() override {
        engine::PreferenceStore::SetCurrent(&prefs);
        engine::DeviceClock::SetCurrent(&clock);
        LocalNotifications::SetCurrent(&service);
        Vars::Reload();
    }
    void TearDown() override {
        LocalNotifications::SetCurrent(nullptr);
        engine::DeviceClock::SetCurrent(nullptr);
        engine::PreferenceStore::SetCurrent(nullptr);
    }
    // Local civil time as the device shows it, in a zone `offset` minutes east of UTC.
    void SetLocal(int y, unsigned m, unsigned d, int hh, int mm, int offset = 0) {
        clock.SetOffsetMinutes(offset);
        clock.Set(At(y, m, d, hh, mm, offset));
    }
    std::string FireTime(int id) { return ReleasedFacts::Format(service.Scheduled().at(id).fireTime); }
};

TEST_F(NotificationsTest, ReleasedCountFollowsTheLocalCivilClock) {
    Vars::NotifyStartDate.SetValue("03/02/2026 00:00:00");
    struct Case {
        int day, hh, mm, offset, released;
    };
    const Case cases[] = {
        {1, 23, 0, 0, 0},     // the evening before the start
        {2, 10, 29, 0, 0},    // just before the first slot
        {2, 10, 30, 0, 1},    // exactly at a slot: released
        {2, 20, 29, 0, 1},    // before the second
        {2, 20, 30, 0, 2},    // at the second
        {5, 12, 0, 0, 7},     // three days later at noon
        {2, 10, 30, 180, 1},  // zone offsets move the clock, not the slots
        {2, 10, 29, -300, 0}, {3, 20, 30, 600, 4}, {31, 0, 0, 0, 58},  // days later
    };
    for (const auto& c : cases) {
        SetLocal(2026, 3, static_cast<unsigned>(c.day), c.hh, c.mm, c.offset);
        EXPECT_EQ(NotificationManager::ReleasedNow(), c.released)
            << "day " << c.day << " " << c.hh << ":" << c.mm << " offset " << c.offset;
    }
    SetLocal(2026, 12, 1, 12, 0);
    EXPECT_EQ(NotificationManager::ReleasedNow(), ReleasedFacts::TotalNews()) << "never past the last fact";

    // The same instant read in another zone: the civil time decides.
    Vars::NotifyStartDate.SetValue("03/02/2026 00:00:00");
    clock.Set(At(2026, 3, 2, 9, 0));  // 09:00 UTC
    clock.SetOffsetMinutes(0);
    EXPECT_EQ(NotificationManager::ReleasedNow(), 0);
    clock.SetOffsetMinutes(120);  // 11:00 local
    EXPECT_EQ(NotificationManager::ReleasedNow(), 1);
}

TEST_F(NotificationsTest, NoOrUnreadableStartDateReleasesNothing) {
    SetLocal(2026, 3, 9, 12, 0);
    for (const char* stored :
         {"", "3/2/2026 0:00:00", "2026-03-02 00:00:00", "03/02/2026", "13/45/2026 00:00:00"}) {
        Vars::NotifyStartDate.SetValue(stored);
        EXPECT_EQ(NotificationManager::ReleasedNow(), 0) << stored;
    }
}

TEST_F(NotificationsTest, FirstSchedulingFixesTheStartDate) {
    SetLocal(2026, 3, 2, 9, 0);
    NotificationManager::ScheduleAll(ReleasedFacts::TotalNews());
    EXPECT_EQ(Vars::NotifyStartDate.Value(), "03/02/2026 00:00:00");
    EXPECT_EQ(FireTime(1), "03/02/2026 10:30:00");
    EXPECT_EQ(FireTime(2), "03/02/2026 20:30:00");
    EXPECT_EQ(FireTime(3), "03/03/2026 10:30:00");
    EXPECT_EQ(service.Scheduled().size(), static_cast<std::size_t>(ReleasedFacts::TotalNews()));
    const auto& first = service.Scheduled().at(1);
    EXPECT_EQ(first.title, Localization::LocalizeAsKey("Interesting"));
    EXPECT_EQ(first.text, Localization::LocalizeAsKey("News_001"));
    EXPECT_EQ(first.channel, "Mappora Notifications Channel");
    EXPECT_EQ(first.smallIcon, "s_ico_1");
    EXPECT_EQ(first.largeIcon, "l_ico_1");

    Vars::NotifyStartDate.SetValue("");
    service.Clear();
    SetLocal(2026, 3, 2, 10, 30);
    NotificationManager::ScheduleAll(3);
    EXPECT_EQ(Vars::NotifyStartDate.Value(), "03/03/2026 00:00:00")
        << "at 10:30 the timetable starts tomorrow";
    EXPECT_EQ(FireTime(1), "03/03/2026 10:30:00");
}

TEST_F(NotificationsTest, ReschedulingSkipsPastSlotsAndKeepsNumbers) {
    Vars::NotifyStartDate.SetValue("03/02/2026 00:00:00");
    SetLocal(2026, 3, 5, 12, 0);
    NotificationManager::ScheduleAll(10);
    ASSERT_FALSE(service.Scheduled().empty());
    EXPECT_EQ(service.Scheduled().begin()->first, 8);
    EXPECT_EQ(FireTime(8), "03/05/2026 20:30:00");
    EXPECT_EQ(service.Scheduled().rbegin()->first, 10);

    service.Clear();
    Vars::NotifyStartDate.SetValue("");
    SetLocal(2026, 3, 2, 8, 0);
    NotificationManager::ScheduleAll(5);
    EXPECT_EQ(service.Scheduled().size(), 5u);
    EXPECT_EQ(service.Scheduled().rbegin()->first, 5);
    service.Clear();
    Vars::NotifyStartDate.SetValue("");
    NotificationManager::ScheduleAll(0);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(Vars::NotifyStartDate.Value(), "03/02/2026 00:00:00");
}

TEST_F(NotificationsTest, UnreadableStoredDateIsReplacedOnce) {
    SetLocal(2026, 3, 2, 9, 0);
    Vars::NotifyStartDate.SetValue("2/3/2026 junk");
    NotificationManager::ScheduleAll(2);
    EXPECT_EQ(Vars::NotifyStartDate.Value(), "03/02/2026 00:00:00");
    EXPECT_EQ(service.Scheduled().size(), 2u);
}

TEST_F(NotificationsTest, EveryRefreshKeepsTheTimetableWhileAllowed) {
    SetLocal(2026, 3, 2, 9, 0);
    for (int launch = 0; launch < 3; ++launch) {
        NotificationManager::CheckNotifications();
        EXPECT_TRUE(Vars::NotificationsScheduled.Value()) << launch;
        EXPECT_EQ(service.Scheduled().size(), static_cast<std::size_t>(ReleasedFacts::TotalNews())) << launch;
    }
    const std::string start = Vars::NotifyStartDate.Value();
    Vars::NotificationsAllowedByUser.SetValue(false);
    NotificationManager::CheckNotifications();
    EXPECT_FALSE(Vars::NotificationsScheduled.Value());
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_EQ(Vars::NotifyStartDate.Value(), start) << "turning them off keeps the start date";
}

// The timetable follows the clock it sees: a start fixed during an excursion to 2100 is
// replaced once the clock is back, so the notifications do not stay silent until then.
TEST_F(NotificationsTest, AnExcursionIntoTheFutureDoesNotSilenceTheTimetable) {
    SetLocal(2100, 1, 1, 12, 0);
    NotificationManager::CheckNotifications();
    EXPECT_EQ(Vars::NotifyStartDate.Value(), "01/02/2100 00:00:00");
    SetLocal(2026, 3, 2, 9, 0);
    EXPECT_EQ(NotificationManager::ReleasedNow(), 0);
    NotificationManager::CheckNotifications();  // the next start
    EXPECT_EQ(Vars::NotifyStartDate.Value(), "03/02/2026 00:00:00");
    EXPECT_EQ(service.Scheduled().size(), static_cast<std::size_t>(ReleasedFacts::TotalNews()));
    EXPECT_EQ(FireTime(1), "03/02/2026 10:30:00");
    // A start fixed for tomorrow is a real one and stays.
    SetLocal(2026, 3, 1, 23, 0);
    NotificationManager::CheckNotifications();
    EXPECT_EQ(Vars::NotifyStartDate.Value(), "03/02/2026 00:00:00");
}

// With notifications off the released count follows the same timetable: a refresh fixes the
// start date, replacing one that cannot be read, as the allowed path does.
TEST_F(NotificationsTest, NotificationsOffStillFixTheStartDate) {
    Vars::NotificationsAllowedByUser.SetValue(false);
    for (const char* stored : {"", "not a date"}) {
        Vars::NotifyStartDate.SetValue(stored);
        SetLocal(2026, 3, 2, 9, 0);
        NotificationManager::CheckNotifications();
        EXPECT_EQ(Vars::NotifyStartDate.Value(), "03/02/2026 00:00:00") << stored;
        EXPECT_TRUE(service.Scheduled().empty()) << stored;
        SetLocal(2026, 3, 3, 12, 0);
        EXPECT_EQ(NotificationManager::ReleasedNow(), 3) << stored;
    }
}

TEST_F(NotificationsTest, DueNotificationsAreDeliveredAndResetCancelsThem) {
    SetLocal(2026, 3, 2, 9, 0);
    std::vector<int> shown;
    service.deliverer = [&](const LocalNotifications::Notification& n) { shown.push_back(n.id); };
    NotificationManager::CheckNotifications();
    SetLocal(2026, 3, 2, 20, 30);
    service.DeliverDue(ReleasedFacts::Now());
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
    EXPECT_EQ(service.GetStatus(2), LocalNotifications::Status::Delivered);
    EXPECT_EQ(service.GetStatus(3), LocalNotifications::Status::Scheduled);

    NotificationManager::CancelForReset();
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(service.Delivered().empty());
    EXPECT_FALSE(Vars::NotificationsScheduled.Value());
}

TEST_F(NotificationsTest, ChannelIsRegisteredAsHighImportance) {
    NotificationManager manager;
    manager.Awake();
    ASSERT_EQ(service.Channels().size(), 1u);
    const auto& c = service.Channels()[0];
    EXPECT_EQ(c.id, "Mappora Notifications Channel");
    EXPECT_EQ(c.name, "Default Channel");
    EXPECT_EQ(c.description, "Generic notifications");
    EXPECT_EQ(c.importance, 4);
    EXPECT_EQ(NotificationManager::Instance(), &manager);
}

}  // namespace
