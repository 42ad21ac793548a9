// Tween: a value animated over time, with easing, delay, loops and callbacks.
// Tweens are owned by the Tweens manager (or by the Sequence they were put in) and are
// named later by Id(); the reference a factory returns is only for setting options.
// Start values are read when the tween first runs (after its delay), not when created.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/tweens/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease e) { ease = e; return *this; }
    Tween& SetDelay(float seconds) { delay = seconds; return *this; }
    // Runs on real time, untouched by the game's time scale.
    Tween& SetIgnoreTimeScale(bool value = true) { ignoreTimeScale = value; return *this; }
    Tween& SetTarget(const void* t) { target = t; return *this; }
    // loops = -1 repeats for ever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart) { loops = count; loopType = type; return *this; }
    // Multiplies the time this tween (or sequence) receives.
    Tween& SetTimeScale(float scale) { timeScale = scale; return *this; }
    Tween& OnComplete(std::function<void()> fn) { onComplete = std::move(fn); return *this; }
    Tween& OnUpdate(std::function<void()> fn) { onUpdate = std::move(fn); return *this; }

    std::uint64_t Id() const { return id; }
    const void* Target() const { return target; }
    float Duration() const { return duration; }
    float Elapsed() const { return elapsed; }
    bool IsComplete() const { return completed; }
    bool IgnoresTimeScale() const { return ignoreTimeScale; }
    float TimeScale() const { return timeScale; }

    // Advances by dt seconds; true once the tween has ended.
    bool Step(float dt);
    // Jumps to the end; runs the completion step when asked and not yet run.
    void Finish(bool runCompletion);

protected:
    explicit Tween(float durationSeconds) : duration(durationSeconds < 0 ? 0 : durationSeconds) {}
    virtual void OnStart() {}
    virtual void Apply(float easedProgress) { (void)easedProgress; }
    // Sequences place their children by time instead of eased progress.
    virtual void ApplyTime(float loopTime);

    float duration;
    Ease ease = Ease::OutQuad;

private:
    friend class Tweens;
    friend class Sequence;
    void Begin();
    float delay = 0;
    float delayElapsed = 0;
    float elapsed = 0;
    int loops = 1;
    float timeScale = 1;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool started = false;
    bool completed = false;
    bool killed = false;
    const void* target = nullptr;
    std::uint64_t id = 0;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

// Animates a value through a getter and a setter, from the value read at start to `to`.
template <class V>
class ValueTween : public Tween {
public:
    ValueTween(std::function<V()> getter, std::function<void(V)> setter, V toValue, float seconds)
        : Tween(seconds), get(std::move(getter)), set(std::move(setter)), to(toValue) {}
    // A tween with a fixed start value (the getter is not used).
    ValueTween(V fromValue, V toValue, float seconds, std::function<void(V)> setter)
        : Tween(seconds), set(std::move(setter)), from(fromValue), to(toValue) {}

protected:
    void OnStart() override {
        if (get) from = get();
    }
    void Apply(float e) override { set(from + (to - from) * e); }

private:
    std::function<V()> get;
    std::function<void(V)> set;
    V from{};
    V to{};
};

template <>
inline void ValueTween<Color>::Apply(float e) {
    set(Color::Lerp(from, to, e));
}

// Calls a function after a delay.
class DelayedCallTween : public Tween {
public:
    explicit DelayedCallTween(std::function<void()> fn) : Tween(0), call(std::move(fn)) {}

protected:
    void OnStart() override {
        if (call) call();
    }

private:
    std::function<void()> call;
};

// Sequence: tweens and callbacks placed on one timeline, with its own time scale.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) { ease = Ease::Linear; }
    Sequence& Append(Tween& t);
    Sequence& Join(Tween& t);  // starts with the last appended tween
    Sequence& Insert(float at, Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

protected:
    void ApplyTime(float loopTime) override;

private:
    friend class Tweens;
    struct Item {
        float at = 0;
        std::unique_ptr<Tween> tween;
        std::function<void()> callback;
        bool done = false;
    };
    void Place(float at, std::unique_ptr<Tween> t);
    std::vector<Item> items;
    float lastStart = 0;
};

}  // namespace engine
