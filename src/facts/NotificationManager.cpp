#include "facts/NotificationManager.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "facts/FactTexts.h"
#include "facts/LocalNotifications.h"
#include "services/ButtonLanguage.h"
#include "services/Localization.h"
#include "state/Vars.h"

using namespace std::chrono;

NotificationManager::~NotificationManager() {
    if (instance == this) instance = nullptr;
}

void NotificationManager::OnDestroy() {
    languageSub.Reset();
}

void NotificationManager::Awake() {
    // The opening sequence, the settings toggle and the restart run the refresh through the
    // registered one.
    if (!instance) instance = this;
    LocalNotifications::Current().RegisterChannel(
        {ChannelIdDefault, ChannelName, ChannelDescription, ChannelImportanceHigh});
    // The press is announced before the language switches: the refresh waits for the next frame.
    if (instance == this && languageSub.Size() == 0)
        languageSub.Add(
            ButtonLanguage::OnChangeLanguage.Add([this](SystemLanguage) { languageChanged = true; }));
}

double NotificationManager::NextUpdateDue() const {
    if (languageChanged) return kEveryFrame;
    auto* local = dynamic_cast<InProcessNotifications*>(&LocalNotifications::Current());
    if (!local || local->NextDue() == InProcessNotifications::LocalTime::max()) return kNever;
    // The device clock may be set forward meanwhile: a long wait is looked at again each minute.
    const double in = std::chrono::duration<double>(local->NextDue() - ReleasedFacts::Now()).count();
    return std::max(nextCheck, RealTimeIn(std::clamp(in, 0.0, 60.0)));
}

void NotificationManager::Update() {
    if (languageChanged) {
        languageChanged = false;
        CheckNotifications();
    }
    // Due notifications are looked for once a second, not every frame.
    const double now = engine::Time::realtimeSinceStartup();
    if (now < nextCheck) return;
    nextCheck = now + 1;
    const auto clock = ReleasedFacts::Now();
    // A clock set back (the end of an excursion into the future) finds the slots it passed
    // delivered and nothing ahead: the timetable is built again for the clock it sees now.
    if (lastClock && clock + kClockBackTolerance < *lastClock) CheckNotifications();
    lastClock = clock;
    if (auto* local = dynamic_cast<InProcessNotifications*>(&LocalNotifications::Current()))
        local->DeliverDue(clock);
}

void NotificationManager::CancelAll() {
    auto& service = LocalNotifications::Current();
    const int total = ReleasedFacts::TotalNews();
    for (int id = 1; id <= total; ++id) {
        const auto status = service.GetStatus(id);
        if (status == LocalNotifications::Status::Scheduled ||
            status == LocalNotifications::Status::Delivered)
            service.Cancel(id);
    }
}

std::optional<ReleasedFacts::LocalTime> NotificationManager::StoredStartDate() {
    return ReleasedFacts::Parse(Vars::NotifyStartDate.Value());
}

ReleasedFacts::LocalTime NotificationManager::FixStartDate() {
    const std::string stored = Vars::NotifyStartDate.Value();
    const auto now = ReleasedFacts::Now();
    const auto today = floor<days>(now);
    if (auto start = ReleasedFacts::Parse(stored)) {
        // A start is fixed today or tomorrow; one further ahead was fixed while the clock stood
        // in the future, and would keep every notification silent until that date comes.
        if (*start <= today + days(1)) return *start;
        engine::Log::Warning("notifications: the stored start date '" + stored +
                             "' lies ahead of the clock; a new timetable starts");
    } else if (!stored.empty()) {
        engine::Log::Warning("notifications: the stored start date '" + stored +
                             "' cannot be read; a new timetable starts");
    }
    const ReleasedFacts::LocalTime start =
        now < today + ReleasedFacts::kMorningSlot ? today : today + days(1);
    Vars::NotifyStartDate.SetValue(ReleasedFacts::Format(start));
    return start;
}

void NotificationManager::ScheduleAll(int maxCount) {
    const auto start = FixStartDate();
    if (maxCount <= 0) return;
    auto& service = LocalNotifications::Current();
    const auto now = ReleasedFacts::Now();
    const std::string title = Localization::LocalizeAsKey("Interesting");
    int k = 1;
    for (int d = 0; k <= maxCount; ++d) {
        for (auto slot : {ReleasedFacts::kMorningSlot, ReleasedFacts::kEveningSlot}) {
            if (k > maxCount) break;
            const auto at = start + days(d) + slot;
            // Past slots keep their numbers, so a fact's time never depends on when this ran.
            if (at > now)
                service.Send({k, title, Localization::LocalizeAsKey(FactTexts::NewsKey(k)), SmallIcon,
                              LargeIcon, ChannelIdDefault, at});
            ++k;
        }
    }
}

void NotificationManager::CheckNotifications() {
    CancelAll();
    if (!Vars::NotificationsAllowedByUser.Value()) {
        // The released count follows the same timetable with notifications off.
        FixStartDate();
        Vars::NotificationsScheduled.SetValue(false);
        return;
    }
    ScheduleAll(ReleasedFacts::TotalNews());
    Vars::NotificationsScheduled.SetValue(true);
}

void NotificationManager::CancelForReset() {
    CancelAll();
    Vars::NotificationsScheduled.SetValue(false);
}

int NotificationManager::GetNotificationKeyId(ReleasedFacts::LocalTime fromDate) {
    return ReleasedFacts::CountNow(fromDate);
}

int NotificationManager::ReleasedNow() {
    const auto start = StoredStartDate();
    return start ? GetNotificationKeyId(*start) : 0;
}
