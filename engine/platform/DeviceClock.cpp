#include "engine/platform/DeviceClock.h"

#include <ctime>

namespace engine {

namespace {
DeviceClock* current = nullptr;
}

DeviceClock& DeviceClock::Current() {
    static SystemDeviceClock system;
    return current ? *current : system;
}

void DeviceClock::SetCurrent(DeviceClock* clock) { current = clock; }

int SystemDeviceClock::UtcOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace engine
