// LocalNotifications: the platform's local notification service as the game needs it:
// register a channel, send a notification with an explicit identifier at a civil local time,
// ask whether an identifier is scheduled or delivered, cancel one. NotificationManager is its
// only user. The desktop and the browser set an InProcessNotifications, an in-memory timetable
// that delivers due notifications while the game runs (through an optional deliverer, e.g. the
// desktop's notification service); tests set their own and read and move it directly.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class LocalNotifications {
public:
    using LocalTime = std::chrono::local_seconds;
    enum class Status { Unknown, Scheduled, Delivered };
    struct Channel {
        std::string id, name, description;
        int importance = 3;  // the service's scale: Default 3, High 4
    };
    struct Notification {
        int id = 0;
        std::string title, text, smallIcon, largeIcon, channel;
        LocalTime fireTime{};
    };

    virtual ~LocalNotifications() = default;
    virtual void RegisterChannel(const Channel& channel) = 0;
    virtual void Send(const Notification& notification) = 0;
    virtual Status GetStatus(int id) const = 0;
    virtual void Cancel(int id) = 0;
    // Whether the player has let the platform show notifications; only the browser asks, so
    // elsewhere this holds. AskPermission puts the question and calls `answered` afterwards.
    virtual bool Permitted() const { return true; }
    virtual void AskPermission(std::function<void()> answered) { answered(); }

    // The service the platform set (the desktop's and the browser's keep the timetable in
    // process); none set is a fault of the program and stops it.
    static LocalNotifications& Current();
    static void SetCurrent(LocalNotifications* service);
};

class InProcessNotifications : public LocalNotifications {
public:
    // Called once per notification when it falls due; may be empty.
    std::function<void(const Notification&)> deliverer;

    void RegisterChannel(const Channel& channel) override;
    void Send(const Notification& notification) override;
    Status GetStatus(int id) const override;
    void Cancel(int id) override;

    // Moves every notification whose time is not later than `now` to the delivered ones.
    void DeliverDue(LocalTime now);
    // Earliest scheduled time, for a cheap "anything due?" check.
    bool AnyDue(LocalTime now) const { return !scheduled.empty() && nextDue <= now; }
    // The earliest scheduled time; LocalTime::max() when none is.
    LocalTime NextDue() const { return scheduled.empty() ? LocalTime::max() : nextDue; }

    const std::map<int, Notification>& Scheduled() const { return scheduled; }
    const std::map<int, Notification>& Delivered() const { return delivered; }
    const std::vector<Channel>& Channels() const { return channels; }
    // One line per channel, scheduled and delivered notification (the `print notifications`).
    void Print(std::ostream& out) const;
    void Clear();

private:
    void UpdateNextDue();
    std::vector<Channel> channels;
    std::map<int, Notification> scheduled, delivered;
    LocalTime nextDue{};
};
