// A vibration service for tests: says it is there (or not) and keeps every pattern it is handed.
// Installed for the object's lifetime.
#pragma once

#include <vector>

#include "services/Haptics.h"

namespace testing_support {

class FakeHaptics : public Haptics {
public:
    bool available = true;
    std::vector<std::vector<int>> felt;

    FakeHaptics() { Haptics::SetCurrent(this); }
    ~FakeHaptics() override { Haptics::SetCurrent(nullptr); }
    bool Available() const override { return available; }
    void Vibrate(std::span<const int> pattern) override { felt.emplace_back(pattern.begin(), pattern.end()); }
};

}  // namespace testing_support
