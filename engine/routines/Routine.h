// Routine: a timed routine written as a C++20 coroutine and owned by a component.
//
//   Routine Blink() {
//       co_await WaitSeconds(0.5f);     // game time
//       co_await WaitRealSeconds(1);    // real time, ignores the time scale
//       co_await WaitFrame();           // next frame
//       co_await WaitUntil([&] { return ready; });
//       co_await WaitEndOfFrame();
//       co_await Other();               // nested routine, runs to its end
//   }
//
// A routine starts at once when handed to Component::StartCoroutine and runs to its first
// wait; the scheduler resumes it in the frame phase its wait belongs to.
#pragma once

#include "engine/routines/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Until, While, EndOfFrame };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;  // for the timed waits, filled by the scheduler with the deadline
    std::function<bool()> condition;
};

// Shared by a routine and every routine nested inside it.
struct RoutineState {
    Wait wait;
    std::coroutine_handle<> resumePoint;  // innermost suspended frame
    bool done = false;
#if MAPPORA_ROUTINE_TRAMPOLINE
    // Where tail calls are missing, a routine hands the next frame to resume to the
    // scheduler's loop instead of resuming it from inside its own frame.
    std::coroutine_handle<> next;
#endif
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
#if MAPPORA_ROUTINE_TRAMPOLINE
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) p.state->next = p.continuation;
                else if (p.state) p.state->done = true;
            }
#else
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
#endif
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // co_await on a routine runs it nested: the caller resumes when it ends.
    bool await_ready() const noexcept { return !handle || handle.done(); }
#if MAPPORA_ROUTINE_TRAMPOLINE
    template <class P>
    void await_suspend(std::coroutine_handle<P> caller) noexcept {
        handle.promise().state = caller.promise().state;
        handle.promise().continuation = caller;
        caller.promise().state->next = handle;
    }
#else
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        handle.promise().state = caller.promise().state;
        handle.promise().continuation = caller;
        return handle;
    }
#endif
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// The awaitable behind every Wait*: records the wait in the routine's state.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        RoutineState* s = h.promise().state;
        s->wait = std::move(wait);
        s->resumePoint = h;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter WaitFrame() { return {Wait{WaitKind::Frame, 0, {}}}; }
inline WaitAwaiter WaitSeconds(double s) { return {Wait{WaitKind::GameSeconds, s, {}}}; }
inline WaitAwaiter WaitRealSeconds(double s) { return {Wait{WaitKind::RealSeconds, s, {}}}; }
inline WaitAwaiter WaitUntil(std::function<bool()> c) { return {Wait{WaitKind::Until, 0, std::move(c)}}; }
inline WaitAwaiter WaitWhile(std::function<bool()> c) { return {Wait{WaitKind::While, 0, std::move(c)}}; }
inline WaitAwaiter WaitEndOfFrame() { return {Wait{WaitKind::EndOfFrame, 0, {}}}; }

// Names a running routine so it can be stopped; empty when the routine is not running.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
