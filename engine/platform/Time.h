// Time: the frame clocks as the game reads them. Game time is scaled by the time scale;
// real time since launch is not. Set by the engine at the start of every frame.
#pragma once

namespace engine {

struct TimeState {
    double gameTime = 0, realTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    long frame = 0;
    int targetFrameRate = 60;
};

class Time {
public:
    static double time() { return state.gameTime; }
    static double realtimeSinceStartup() { return state.realTime; }
    static float deltaTime() { return state.deltaTime; }
    static float unscaledDeltaTime() { return state.unscaledDeltaTime; }
    static float timeScale() { return state.timeScale; }
    static void SetTimeScale(float s) { state.timeScale = s < 0 ? 0 : s; }
    static long frameCount() { return state.frame; }
    static int targetFrameRate() { return state.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state.targetFrameRate = fps > 0 ? fps : 60; }

    using State = TimeState;
    // Engine side.
    static State& Mutable() { return state; }
    static void Reset() { state = State{}; }

private:
    static inline State state{};
};

}  // namespace engine
