#include "engine/platform/DeviceClock.h"

#include <cstdlib>
#include <ctime>

#include "engine/platform/Log.h"

namespace engine {

namespace {
DeviceClock* current = nullptr;
}

DeviceClock& DeviceClock::Current() {
    if (!current) {
        Log::Error("the program set no device clock");
        std::abort();
    }
    return *current;
}

void DeviceClock::SetCurrent(DeviceClock* clock) {
    current = clock;
}

int SystemDeviceClock::UtcOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace engine
