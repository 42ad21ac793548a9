#include "engine/routines/Scheduler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace engine {

Scheduler::~Scheduler() {
    for (auto& e : entries)
        if (e->root) e->root.destroy();
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = ++lastId;
    e.owner = owner;
    e.root = routine.Release();
    e.root.promise().state = &e.state;
    e.state.resumePoint = e.root;
    entries.push_back(std::move(entry));
    // Runs at once up to its first wait, as the caller expects.
    Resume(e, currentFrame, currentGameTime, currentRealTime);
    if (e.state.done || e.stopped) return {};
    return {e.id};
}

void Scheduler::Resume(Entry& e, long frame, double gameTime, double realTime) {
    e.running = true;
    ++depth;
    ++resumes;
    std::coroutine_handle<> point = e.state.resumePoint;
    e.state.wait = {};
    point.resume();
#if MAPPORA_ROUTINE_TRAMPOLINE
    // Nested routines starting and ending: each hands over the frame that runs next.
    while (std::coroutine_handle<> next = std::exchange(e.state.next, {})) next.resume();
#endif
    --depth;
    e.running = false;
    if (e.state.done || e.stopped) {
        e.stopped = true;
        if (e.root) e.root.destroy();
        e.root = {};
        return;
    }
    Arm(e, frame, gameTime, realTime);
}

void Scheduler::Arm(Entry& e, long frame, double gameTime, double realTime) {
    e.frameSet = frame;
    switch (e.state.wait.kind) {
        case WaitKind::GameSeconds: e.deadline = gameTime + e.state.wait.seconds; break;
        case WaitKind::RealSeconds: e.deadline = realTime + e.state.wait.seconds; break;
        default: e.deadline = 0; break;
    }
}

bool Scheduler::Ready(const Entry& e, long frame, double gameTime, double realTime) const {
    if (e.stopped || !e.root || e.running) return false;
    const Wait& w = e.state.wait;
    if (w.kind == WaitKind::EndOfFrame) return false;
    if (e.frameSet >= frame) return false;  // a wait set in this frame is first looked at in the next
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::GameSeconds: return gameTime >= e.deadline;
        case WaitKind::RealSeconds: return realTime >= e.deadline;
        case WaitKind::Until: return !w.condition || w.condition();
        case WaitKind::While: return !w.condition || !w.condition();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void Scheduler::RunFrame(long frame, double gameTime, double realTime) {
    currentFrame = frame;
    currentGameTime = gameTime;
    currentRealTime = realTime;
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries[i];
        if (Ready(e, frame, gameTime, realTime)) Resume(e, frame, gameTime, realTime);
    }
    Compact();
}

void Scheduler::RunEndOfFrame(long frame, double gameTime, double realTime) {
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries[i];
        if (e.stopped || !e.root || e.running || e.state.wait.kind != WaitKind::EndOfFrame) continue;
        Resume(e, frame, gameTime, realTime);
    }
    Compact();
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries) {
        if (e->id != handle.id || e->stopped) continue;
        e->stopped = true;
        // A routine that stops itself is destroyed once its resume returns.
        if (!e->running && e->root) {
            e->root.destroy();
            e->root = {};
        }
    }
    if (depth == 0) Compact();
}

void Scheduler::StopAll(const Component* owner) {
    for (auto& e : entries) {
        if (e->owner != owner || e->stopped) continue;
        e->stopped = true;
        if (!e->running && e->root) {
            e->root.destroy();
            e->root = {};
        }
    }
    if (depth == 0) Compact();
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries)
        if (e->id == handle.id) return !e->stopped;
    return false;
}

double Scheduler::NextDue(double gameTime, double realTime, float timeScale) const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& e : entries) {
        if (e->stopped || !e->root) continue;
        switch (e->state.wait.kind) {
            case WaitKind::RealSeconds:
                due = std::min(due, e->deadline);
                break;
            case WaitKind::GameSeconds:
                if (timeScale > 0) due = std::min(due, realTime + (e->deadline - gameTime) / timeScale);
                break;
            default:
                return realTime;  // looked at every frame
        }
    }
    return due;
}

int Scheduler::Count() const {
    int n = 0;
    for (const auto& e : entries) n += e->stopped ? 0 : 1;
    return n;
}

void Scheduler::Compact() {
    if (depth > 0) return;
    std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

}  // namespace engine
