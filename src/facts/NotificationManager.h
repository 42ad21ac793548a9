// NotificationManager: releases the geography facts on a fixed timetable, two a day at 10:30
// and 20:30 local civil time from a start date fixed the first time it schedules. It registers
// the notification channel, schedules and cancels the whole timetable at once, and runs the
// refresh rule that the opening sequence, the settings toggle and the language buttons call.
// The in-process service it schedules on delivers due notifications from Update. A language
// button's press reschedules the timetable with the texts of the new language.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "engine/platform/Event.h"
#include "engine/scene/Component.h"
#include "facts/ReleasedFacts.h"

class NotificationManager : public engine::ComponentT<NotificationManager> {
public:
    static constexpr const char* kTypeName = "NotificationManager";
    static constexpr const char* ChannelIdDefault = "Mappora Notifications Channel";
    static constexpr const char* ChannelName = "Default Channel";
    static constexpr const char* ChannelDescription = "Generic notifications";
    static constexpr int ChannelImportanceHigh = 4;
    static constexpr const char* format = ReleasedFacts::format;
    static constexpr const char* SmallIcon = "s_ico_1";
    static constexpr const char* LargeIcon = "l_ico_1";

    ~NotificationManager() override;
    static NotificationManager* Instance() { return instance; }

    void Awake() override;
    void Update() override;
    double NextUpdateDue() const override;
    void OnDestroy() override;

    // Every identifier 1..TotalNews that is scheduled or delivered is cancelled.
    static void CancelAll();
    // Fixes the start date if needed, then schedules the future slots 1..maxCount.
    static void ScheduleAll(int maxCount);
    // The refresh: allowed, it cancels and schedules again and sets the flag; not allowed,
    // it cancels and clears the flag.
    static void CheckNotifications();
    // A full reset of the saved data: nothing scheduled may outlive it.
    static void CancelForReset();

    // The start date as stored; nothing when empty or not exactly "MM/dd/yyyy HH:mm:ss".
    static std::optional<ReleasedFacts::LocalTime> StoredStartDate();
    // The stored start date, or a new one (today's midnight before 10:30, else tomorrow's)
    // fixed and stored when there is none, it cannot be read or it lies beyond tomorrow (one
    // warning).
    static ReleasedFacts::LocalTime FixStartDate();
    // Facts released for a start date, by the device's local clock.
    static int GetNotificationKeyId(ReleasedFacts::LocalTime fromDate);
    // Facts released now; none while no start date is stored.
    static int ReleasedNow();

private:
    static inline NotificationManager* instance = nullptr;
    // A step back of the device clock beyond this rebuilds the timetable (rebuilding is
    // harmless, so a zone change may do it too).
    static constexpr std::chrono::minutes kClockBackTolerance{1};
    double nextCheck = 0;
    std::optional<ReleasedFacts::LocalTime> lastClock;  // the local clock at the last look
    bool languageChanged = false;                       // reschedule once the new language is in place
    // One subscription at most; a copy starts without it.
    engine::Connections languageSub;
};
