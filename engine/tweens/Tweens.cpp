#include "engine/tweens/Tweens.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
Tweens* current = nullptr;
}

Tweens& Tweens::Current() { return *current; }
void Tweens::SetCurrent(Tweens* tweens) { current = tweens; }

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    ++updating;
    const std::size_t count = running.size();  // tweens made during the step start next frame
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = running[i].get();
        if (!t || t->killed || t->completed) continue;
        t->Step(t->ignoreTimeScale ? unscaledDeltaTime : deltaTime);
    }
    --updating;
    if (updating == 0)
        std::erase_if(running, [](const std::unique_ptr<Tween>& t) { return !t || t->killed || t->completed; });
}

double Tweens::NextDue(double realTime, float timeScale) const {
    double due = std::numeric_limits<double>::infinity();
    for (const auto& t : running) {
        if (!t || t->killed || t->completed) continue;
        if (t->delayElapsed >= t->delay) return realTime;  // it moves
        const float scale = t->timeScale * (t->ignoreTimeScale ? 1.f : timeScale);
        if (scale > 0) due = std::min(due, realTime + static_cast<double>(t->delay - t->delayElapsed) / scale);
    }
    return due;
}

void Tweens::SleepThrough(float scaled, float unscaled) {
    for (const auto& t : running) {
        if (!t || t->killed || t->completed || t->delayElapsed >= t->delay) continue;
        const float step = (t->ignoreTimeScale ? unscaled : scaled) * t->timeScale;
        t->delayElapsed = std::min(t->delay, t->delayElapsed + step);
    }
}

void Tweens::Kill(std::uint64_t id, bool complete) {
    for (std::size_t i = 0; i < running.size(); ++i) {
        Tween* t = running[i].get();
        if (!t || t->id != id || t->killed) continue;
        if (complete) t->Finish(true);
        t->killed = true;
    }
}

int Tweens::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Completion steps may start new tweens on the same target; those live on.
    const std::size_t count = running.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween* t = running[i].get();
        if (!t || t->target != target || t->killed || t->completed) continue;
        ++n;
        if (complete) t->Finish(true);
        t->killed = true;
    }
    return n;
}

bool Tweens::IsRunning(std::uint64_t id) const {
    for (const auto& t : running)
        if (t && t->id == id) return !t->killed && !t->completed;
    return false;
}

int Tweens::Count() const {
    int n = 0;
    for (const auto& t : running) n += (t && !t->killed && !t->completed) ? 1 : 0;
    return n;
}

void Tweens::Clear() {
    for (auto& t : running)
        if (t) t->killed = true;
    if (updating == 0) running.clear();
}

std::unique_ptr<Tween> Tweens::Detach(Tween& tween) {
    for (auto& t : running)
        if (t.get() == &tween) {
            // Leave an empty slot: an update may be walking the list right now.
            return std::move(t);
        }
    return nullptr;
}

Sequence& Sequence::Append(Tween& t) {
    lastStart = duration;
    if (auto owned = Tweens::Current().Detach(t)) Place(lastStart, std::move(owned));
    return *this;
}

Sequence& Sequence::Join(Tween& t) {
    if (auto owned = Tweens::Current().Detach(t)) Place(lastStart, std::move(owned));
    return *this;
}

Sequence& Sequence::Insert(float at, Tween& t) {
    if (auto owned = Tweens::Current().Detach(t)) Place(at, std::move(owned));
    return *this;
}

Tween& Tweens::Fade(CanvasGroup& group, float to, float seconds) {
    CanvasGroup* g = &group;
    auto& t = Current().Add(std::make_unique<ValueTween<float>>([g] { return g->alpha; },
                                                                [g](float v) { g->alpha = v; }, to, seconds));
    t.SetTarget(g);
    return t;
}

Tween& Tweens::Fade(Graphic& graphic, float to, float seconds) {
    Graphic* g = &graphic;
    auto& t = Current().Add(std::make_unique<ValueTween<float>>([g] { return g->color.a; },
                                                                [g](float v) { g->color.a = v; }, to, seconds));
    t.SetTarget(g);
    return t;
}

Tween& Tweens::ColorTo(Graphic& graphic, Color to, float seconds) {
    Graphic* g = &graphic;
    auto& t = Current().Add(
        std::make_unique<ValueTween<Color>>([g] { return g->color; }, [g](Color v) { g->color = v; }, to, seconds));
    t.SetTarget(g);
    return t;
}

Tween& Tweens::FillTo(Image& image, float to, float seconds) {
    Image* img = &image;
    auto& t = Current().Add(std::make_unique<ValueTween<float>>(
        [img] { return img->fillAmount; }, [img](float v) { img->fillAmount = v; }, to, seconds));
    t.SetTarget(img);
    return t;
}

Tween& Tweens::Move(GameObject& object, Vector2 anchoredTo, float seconds) {
    GameObject* o = &object;
    auto& t = Current().Add(std::make_unique<ValueTween<Vector2>>(
        [o] { return o->rect.anchoredPosition; }, [o](Vector2 v) { o->rect.anchoredPosition = v; }, anchoredTo,
        seconds));
    t.SetTarget(o);
    return t;
}

Tween& Tweens::MoveLocal(GameObject& object, Vector2 localTo, float seconds) {
    GameObject* o = &object;
    auto& t = Current().Add(std::make_unique<ValueTween<Vector2>>(
        [o] { return o->LocalPosition(); }, [o](Vector2 v) { o->SetLocalPosition(v); }, localTo, seconds));
    t.SetTarget(o);
    return t;
}

Tween& Tweens::Scale(GameObject& object, Vector3 to, float seconds) {
    GameObject* o = &object;
    auto& t = Current().Add(std::make_unique<ValueTween<Vector3>>(
        [o] { return o->rect.localScale; }, [o](Vector3 v) { o->rect.localScale = v; }, to, seconds));
    t.SetTarget(o);
    return t;
}

Tween& Tweens::Rotate(GameObject& object, float degreesTo, float seconds) {
    GameObject* o = &object;
    auto& t = Current().Add(std::make_unique<ValueTween<float>>(
        [o] { return o->rect.rotation; }, [o](float v) { o->rect.rotation = v; }, degreesTo, seconds));
    t.SetTarget(o);
    return t;
}

TweenOwner::TweenOwner(const Component& component) : address(&component) {}
TweenOwner::TweenOwner(const GameObject& object) : address(&object) {}

Tween& Tweens::Number(TweenOwner owner, float from, float to, float seconds,
                      std::function<void(float)> step) {
    return Current()
        .Add(std::make_unique<ValueTween<float>>(from, to, seconds, std::move(step)))
        .SetTarget(owner.address);
}

Tween& Tweens::DelayedCall(TweenOwner owner, float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    auto& t = Current().Add(std::make_unique<DelayedCallTween>(std::move(fn)));
    t.SetDelay(seconds).SetIgnoreTimeScale(ignoreTimeScale).SetTarget(owner.address);
    return t;
}

Sequence& Tweens::NewSequence(TweenOwner owner) {
    auto& s = Current().Add(std::make_unique<Sequence>());
    s.SetTarget(owner.address);
    return s;
}

}  // namespace engine
