// DeviceClock: the calendar clock of the device (UTC now, local now, time zone), apart
// from the frame clocks. Energy, daily tasks, the daily bonus and notifications read it;
// the program sets the one in use (SystemDeviceClock; a ManualDeviceClock in tests and
// scripts, to move the calendar without waiting). None set is a fault of the program.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

class DeviceClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~DeviceClock() = default;
    virtual TimePoint UtcNow() const = 0;
    // Offset of local time from UTC, in minutes (east positive).
    virtual int UtcOffsetMinutes() const = 0;
    TimePoint LocalNow() const { return UtcNow() + std::chrono::minutes(UtcOffsetMinutes()); }

    static DeviceClock& Current();
    static void SetCurrent(DeviceClock* clock);
};

class SystemDeviceClock : public DeviceClock {
public:
    TimePoint UtcNow() const override { return std::chrono::system_clock::now(); }
    int UtcOffsetMinutes() const override;
};

class ManualDeviceClock : public DeviceClock {
public:
    explicit ManualDeviceClock(TimePoint start = TimePoint{}, int offsetMinutes = 0)
        : now(start), offset(offsetMinutes) {}
    TimePoint UtcNow() const override { return now; }
    int UtcOffsetMinutes() const override { return offset; }
    void Set(TimePoint t) { now = t; }
    void Advance(std::chrono::system_clock::duration d) { now += d; }
    void SetOffsetMinutes(int minutes) { offset = minutes; }

private:
    TimePoint now;
    int offset;
};

}  // namespace engine
