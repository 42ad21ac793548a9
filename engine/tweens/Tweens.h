// Tweens: the manager that runs every tween once per frame, after the routines phase.
// Tweens run whether or not their target is active. Kill or complete all tweens of a
// target by the target's address (a component, a game object). A tween is killed with its
// target when that goes; delayed calls, number tweens and sequences, whose callbacks
// usually capture the object that made them, take that object as their target.
//
//   Tweens::Fade(group, 1, 0.3f).OnComplete([&] { group.interactable = true; });
//   auto& seq = Tweens::NewSequence(*this);
//   seq.Append(Tweens::Scale(obj, {1.2f, 1.2f, 1}, 0.1f)).AppendInterval(0.2f);
#pragma once

#include <memory>
#include <vector>

#include "engine/tweens/Tween.h"

namespace engine {

class CanvasGroup;
class Component;
class Graphic;
class Image;
class GameObject;

// The object a tween belongs to: a component or a game object, both of which kill their
// tweens when destroyed.
struct TweenOwner {
    TweenOwner(const Component& component);
    TweenOwner(const GameObject& object);
    const void* address;
};

class Tweens {
public:
    Tweens() = default;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    static Tweens& Current();
    static void SetCurrent(Tweens* tweens);

    // Adds a tween to be run; returns it for setting options.
    template <class T>
    T& Add(std::unique_ptr<T> tween) {
        T& ref = *tween;
        tween->id = ++lastId;
        running.push_back(std::move(tween));
        return ref;
    }

    // The run-time step: scaled and unscaled seconds of this frame.
    void Update(float deltaTime, float unscaledDeltaTime);
    // Ends the tween; `complete` jumps it to its end and runs its completion step first.
    void Kill(std::uint64_t id, bool complete = false);
    // Every running tween of a target; answers how many.
    int KillTarget(const void* target, bool complete = false);
    int CompleteTarget(const void* target) { return KillTarget(target, true); }
    bool IsRunning(std::uint64_t id) const;
    int Count() const;
    // The real time the next tween starts to move, from now and this frame's time scale:
    // `realTime` while one moves, infinity when none runs. A tween waits out its delay
    // without doing anything, which a still screen can sleep through.
    double NextDue(double realTime, float timeScale) const;
    // Moves the delays still being waited out on by `scaled` (game) and `unscaled` (real)
    // seconds of a sleep beyond the frame's own step, up to their ends.
    void SleepThrough(float scaled, float unscaled);
    void Clear();

    // Removes a running tween so a sequence can own it.
    std::unique_ptr<Tween> Detach(Tween& tween);

    // Shortcuts on the current manager.
    static Tween& Fade(CanvasGroup& group, float to, float seconds);
    static Tween& Fade(Graphic& graphic, float to, float seconds);
    static Tween& ColorTo(Graphic& graphic, Color to, float seconds);
    static Tween& FillTo(Image& image, float to, float seconds);
    static Tween& Move(GameObject& object, Vector2 anchoredTo, float seconds);
    static Tween& MoveLocal(GameObject& object, Vector2 localTo, float seconds);
    static Tween& Scale(GameObject& object, Vector3 to, float seconds);
    static Tween& Rotate(GameObject& object, float degreesTo, float seconds);
    // A number from `from` to `to`, handed to `step` every frame while `owner` lives.
    static Tween& Number(TweenOwner owner, float from, float to, float seconds,
                         std::function<void(float)> step);
    // Calls `fn` after `seconds` unless `owner` is gone by then; real time unless told otherwise.
    static Tween& DelayedCall(TweenOwner owner, float seconds, std::function<void()> fn,
                              bool ignoreTimeScale = true);
    static Sequence& NewSequence(TweenOwner owner);
    static int Kill(const void* target, bool complete = false) { return Current().KillTarget(target, complete); }
    static int Complete(const void* target) { return Current().KillTarget(target, true); }

private:
    std::vector<std::unique_ptr<Tween>> running;
    std::uint64_t lastId = 0;
    int updating = 0;
};

}  // namespace engine
