#include "facts/LocalNotifications.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "facts/ReleasedFacts.h"

namespace {
LocalNotifications* current = nullptr;
}  // namespace

LocalNotifications& LocalNotifications::Current() {
    if (!current) {
        engine::Log::Error("notifications: the platform set no notification service");
        std::abort();
    }
    return *current;
}

void LocalNotifications::SetCurrent(LocalNotifications* service) {
    current = service;
}

void InProcessNotifications::RegisterChannel(const Channel& channel) {
    auto same =
        std::find_if(channels.begin(), channels.end(), [&](const Channel& c) { return c.id == channel.id; });
    if (same != channels.end())
        *same = channel;
    else
        channels.push_back(channel);
}

void InProcessNotifications::Send(const Notification& notification) {
    delivered.erase(notification.id);
    scheduled[notification.id] = notification;
    UpdateNextDue();
}

LocalNotifications::Status InProcessNotifications::GetStatus(int id) const {
    if (scheduled.count(id)) return Status::Scheduled;
    if (delivered.count(id)) return Status::Delivered;
    return Status::Unknown;
}

void InProcessNotifications::Cancel(int id) {
    scheduled.erase(id);
    delivered.erase(id);
    UpdateNextDue();
}

void InProcessNotifications::DeliverDue(LocalTime now) {
    if (!AnyDue(now)) return;
    for (auto it = scheduled.begin(); it != scheduled.end();) {
        if (it->second.fireTime <= now) {
            Notification n = it->second;
            it = scheduled.erase(it);
            delivered[n.id] = n;
            if (deliverer) deliverer(n);
        } else {
            ++it;
        }
    }
    UpdateNextDue();
}

void InProcessNotifications::UpdateNextDue() {
    nextDue = LocalTime::max();
    for (const auto& [id, n] : scheduled) nextDue = std::min(nextDue, n.fireTime);
}

void InProcessNotifications::Print(std::ostream& out) const {
    for (const auto& c : channels)
        out << "channel \"" << c.id << "\" name \"" << c.name << "\" description \"" << c.description
            << "\" importance " << c.importance << "\n";
    out << "scheduled " << scheduled.size() << ", delivered " << delivered.size() << "\n";
    // The first few of each: a full timetable is 149 lines.
    auto list = [&](const char* what, const std::map<int, Notification>& m, bool fromEnd) {
        int shown = 0;
        auto line = [&](const Notification& n) {
            out << what << " " << n.id << " " << ReleasedFacts::Format(n.fireTime) << " \"" << n.title
                << "\" \"" << n.text << "\"\n";
        };
        if (fromEnd) {
            for (auto it = m.rbegin(); it != m.rend() && shown < 3; ++it, ++shown) line(it->second);
        } else {
            for (auto it = m.begin(); it != m.end() && shown < 3; ++it, ++shown) line(it->second);
        }
    };
    list("next", scheduled, false);
    list("delivered", delivered, true);
}

void InProcessNotifications::Clear() {
    channels.clear();
    scheduled.clear();
    delivered.clear();
    UpdateNextDue();
}
