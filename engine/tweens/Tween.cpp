#include "engine/tweens/Tween.h"

#include <cmath>

namespace engine {

void Tween::Begin() {
    if (started) return;
    started = true;
    OnStart();
}

void Tween::ApplyTime(float loopTime) {
    float t = duration > 0 ? loopTime / duration : 1.f;
    Apply(Evaluate(ease, t));
}

bool Tween::Step(float dt) {
    if (killed) return true;
    if (completed) return true;
    dt *= timeScale;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return false;
        dt = delayElapsed - delay;
    }
    Begin();
    elapsed += dt;
    const bool forever = loops < 0;
    const int loopCount = loops == 0 ? 1 : loops;
    const float total = duration * static_cast<float>(loopCount);
    if (!forever && elapsed >= total) {
        Finish(true);
        return true;
    }
    float loopTime = elapsed;
    int loopIndex = 0;
    if (duration > 0) {
        loopIndex = static_cast<int>(elapsed / duration);
        loopTime = elapsed - static_cast<float>(loopIndex) * duration;
    }
    if (loopType == LoopType::Yoyo && (loopIndex % 2) == 1) loopTime = duration - loopTime;
    ApplyTime(loopTime);
    if (onUpdate) onUpdate();
    if (forever && duration <= 0) {  // a zero-length endless loop would never end; treat it as done
        Finish(true);
        return true;
    }
    return false;
}

void Tween::Finish(bool runCompletion) {
    if (completed || killed) return;
    Begin();
    const int loopCount = loops <= 0 ? 1 : loops;
    elapsed = duration * static_cast<float>(loopCount);
    const bool endsReversed = loopType == LoopType::Yoyo && loopCount % 2 == 0;
    ApplyTime(endsReversed ? 0 : duration);
    if (onUpdate) onUpdate();
    completed = true;
    if (runCompletion && onComplete) {
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
}

void Sequence::Place(float at, std::unique_ptr<Tween> t) {
    float end = at + t->delay + t->duration * static_cast<float>(t->loops <= 0 ? 1 : t->loops);
    if (end > duration) duration = end;
    Item item;
    item.at = at;
    item.tween = std::move(t);
    items.push_back(std::move(item));
}

Sequence& Sequence::AppendInterval(float seconds) {
    duration += seconds < 0 ? 0 : seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(duration, std::move(fn)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    Item item;
    item.at = at;
    item.callback = std::move(fn);
    if (at > duration) duration = at;
    items.push_back(std::move(item));
    return *this;
}

void Sequence::ApplyTime(float loopTime) {
    // Children run in the order they were placed; each one is driven to its own local time.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        if (item.done || loopTime < item.at) continue;
        if (item.callback) {
            item.done = true;
            auto fn = item.callback;
            fn();
            continue;
        }
        Tween& t = *item.tween;
        float local = loopTime - item.at;
        float already = t.delayElapsed + t.elapsed;
        if (local > already && t.timeScale > 0) t.Step((local - already) / t.timeScale);
        if (local >= t.delay + t.duration * static_cast<float>(t.loops <= 0 ? 1 : t.loops)) {
            t.Finish(true);
            item.done = true;
        }
    }
}

}  // namespace engine
