// The shared test fixture: a headless engine with a manual real clock, a manual device
// clock, a seeded random source and an in-memory preference store. Helpers advance
// frames or seconds, tap by path and read texts.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Automation.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Random.h"

namespace testing_support {

// Data folders as the game sees them: generated pictures first, then the sources.
inline std::vector<std::filesystem::path> DataRoots() {
    return {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR};
}

class EngineFixture : public ::testing::Test {
protected:
    engine::HeadlessBackend backend;
    // 2026-03-02 10:00 UTC: a weekday morning, far from midnight.
    engine::ManualDeviceClock clock{engine::DeviceClock::TimePoint{std::chrono::seconds(1772445600)}};
    engine::PreferenceStore prefs;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Automation> automation;

    void SetUp() override {
        engine::Random::Seed(12345);
        engine::DeviceClock::SetCurrent(&clock);
        engine = std::make_unique<engine::Engine>(backend, DataRoots(), &prefs);
        automation =
            std::make_unique<engine::Automation>(*engine, [this](engine::InputEvent e) { backend.Push(e); });
        engine->Frame();  // the first frame has no duration; later ones advance the clocks
    }
    void TearDown() override {
        automation.reset();
        engine.reset();
        engine::DeviceClock::SetCurrent(nullptr);
    }

    engine::GameObject& Canvas() { return engine->Canvas(); }
    void Frame(double seconds = engine::HeadlessBackend::kFrameSeconds) {
        backend.Advance(seconds);
        engine->Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Runs frames of 1/60 s until `seconds` of real time have passed.
    void Seconds(double seconds) {
        int n = static_cast<int>(seconds / engine::HeadlessBackend::kFrameSeconds + 0.5);
        Frames(n);
    }
    bool Tap(const std::string& path) {
        return automation->Tap(path, [this] { Frame(); });
    }
    std::string TextAt(const std::string& path) { return automation->TextAt(path).value_or("<no text>"); }
    bool ActiveAt(const std::string& path) { return automation->ActiveAt(path); }
};

}  // namespace testing_support
