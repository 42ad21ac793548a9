// Scheduler: runs the timed routines of every component. Routines waiting for a frame,
// for seconds or for a condition resume in the routines phase of a later frame; routines
// waiting for the end of the frame resume after drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"

namespace engine {

class Component;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int Count() const;

    // Called at the start of every frame, so routines started in it know the frame.
    void SetClock(long frame, double gameTime, double realTime) {
        currentFrame = frame;
        currentGameTime = gameTime;
        currentRealTime = realTime;
    }
    // The routines phase (gameTime and realTime are this frame's clocks).
    void RunFrame(long frame, double gameTime, double realTime);
    void RunEndOfFrame(long frame, double gameTime, double realTime);
    // Times a routine has been resumed (started ones included): the engine compares it
    // between frames to tell whether anything ran.
    std::uint64_t Resumes() const { return resumes; }
    // The real time the next routine wakes at, from this frame's clocks: `realTime` or earlier
    // when one waits frame by frame (a frame, a condition, the end of the frame); infinity
    // when none waits. Game-time waits follow the time scale (none wakes while it is 0).
    double NextDue(double gameTime, double realTime, float timeScale) const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        Routine::Handle root;
        RoutineState state;
        double deadline = 0;
        long frameSet = 0;
        bool stopped = false;
        bool running = false;
    };
    void Resume(Entry& e, long frame, double gameTime, double realTime);
    void Arm(Entry& e, long frame, double gameTime, double realTime);
    bool Ready(const Entry& e, long frame, double gameTime, double realTime) const;
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t lastId = 0;
    long currentFrame = 0;
    double currentGameTime = 0, currentRealTime = 0;
    int depth = 0;  // > 0 while a routine is being resumed
    std::uint64_t resumes = 0;
};

}  // namespace engine
