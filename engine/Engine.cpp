#include "engine/Engine.h"

#include <algorithm>
#include <cstring>

#include "engine/assets/AnimationClip.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {
Engine* current = nullptr;

Key ToKey(int k) { return k > 0 && k < static_cast<int>(Key::Count) ? static_cast<Key>(k) : Key::None; }
bool SameList(const DrawList& a, const DrawList& b);
void CollectActive(GameObject& o, std::vector<Component*>& out, const GameObject* mark = nullptr,
                   std::size_t* markAt = nullptr);
}  // namespace

Engine::Engine(Backend& b, std::vector<std::filesystem::path> dataRoots, PreferenceStore* store)
    : backend(b), resources(b, std::move(dataRoots)), prefs(store) {
    if (!prefs) {
        ownPrefs = std::make_unique<PreferenceStore>();
        prefs = ownPrefs.get();
    }
    current = this;
    Resources::SetCurrent(&resources);
    Tweens::SetCurrent(&tweens);
    Input::SetCurrent(&input);
    input.SetHasKeyboard(backend.HasKeyboard());
    PreferenceStore::SetCurrent(prefs);
    Time::Reset();
    RegisterEngineComponents();
    RegisterLayoutLoader(resources);
    RegisterAnimationLoaders(resources);
    canvas = std::make_unique<GameObject>("Canvas");
    canvas->rect.anchorMin = canvas->rect.anchorMax = {0, 0};
    canvas->rect.pivot = {0, 0};
    canvas->rect.sizeDelta = {kCanvasWidth, kCanvasHeight};
    canvas->MarkSceneRoot();
}

Engine::~Engine() {
    // Components go first, while the scheduler and tweens they stop are still here.
    canvas.reset();
    tweens.Clear();
    if (current == this) current = nullptr;
    Input::SetCurrent(nullptr);
    Tweens::SetCurrent(nullptr);
    Resources::SetCurrent(nullptr);
    if (&PreferenceStore::Current() == prefs) PreferenceStore::SetCurrent(nullptr);
}

Engine& Engine::Current() { return *current; }
bool Engine::Exists() { return current != nullptr; }

void Engine::QueueDestroy(GameObject* object) { destroyQueue.push_back(object); }

void Engine::Frame() {
    // Clocks.
    auto& t = Time::Mutable();
    const double real = backend.RealTimeSeconds();
    const double elapsed = lastRealTime < 0 ? 0 : std::max(0.0, real - lastRealTime);
    const double dt = std::min(elapsed, 1.0 / 3.0);  // a stall must not jump the game by seconds
    double gameStep = dt;
    // Woken by something due: what it changes may need a frame more to show.
    const bool woken = lastRealTime >= 0 && idleUntil > lastRealTime && real >= idleUntil;
    // Woken only for an animation that draws (the hero's next visible pose): it is drawn in this
    // frame and nothing else reacts to it, so no frame more is needed.
    const bool wokenToDraw = woken && real < idleUntilOther;
    // The loop may have slept with nothing moving: game time and the delays of tweens follow
    // the whole sleep, so what waits for them still starts when due.
    if (lastRealTime >= 0 && idleUntil > lastRealTime) {
        gameStep = elapsed;
        const auto beyond = static_cast<float>(elapsed - dt);  // what the frame's own step leaves out
        tweens.SleepThrough(beyond * t.timeScale, beyond);
    }
    lastRealTime = real;
    t.frame += 1;
    t.realTime = real;
    t.unscaledDeltaTime = static_cast<float>(dt);
    t.deltaTime = static_cast<float>(dt) * t.timeScale;
    t.gameTime += gameStep * t.timeScale;
    scheduler.SetClock(t.frame, t.gameTime, t.realTime);

    OnFrameStart.Raise();

    // Input.
    input.BeginFrame();
    events.clear();
    backend.PollEvents(events);
    for (const InputEvent& e : events) {
        switch (e.type) {
            case InputEvent::Type::Quit: quit = true; break;
            case InputEvent::Type::KeyDown: input.KeyDown(ToKey(e.key)); break;
            case InputEvent::Type::KeyUp: input.KeyUp(ToKey(e.key)); break;
            case InputEvent::Type::Text: input.Type(e.text); break;
            case InputEvent::Type::PointerDown: input.PointerDown(e.position); router.Handle(*canvas, e); break;
            case InputEvent::Type::PointerUp: input.PointerUp(e.position); router.Handle(*canvas, e); break;
            case InputEvent::Type::PointerMove: input.PointerMove(e.position); router.Handle(*canvas, e); break;
            case InputEvent::Type::Wheel: router.Handle(*canvas, e); break;
            case InputEvent::Type::Expose: forceDraw = true; break;
            case InputEvent::Type::FocusLost: SetApplicationPaused(true); break;
            case InputEvent::Type::FocusGained: SetApplicationPaused(false); break;
        }
    }

    const std::uint64_t resumesBefore = scheduler.Resumes();
    RunUpdate();
    scheduler.RunFrame(t.frame, t.gameTime, t.realTime);
    const int tweenCount = tweens.Count();
    const bool moving = tweens.NextDue(t.realTime, t.timeScale) <= t.realTime;
    tweens.Update(t.deltaTime, t.unscaledDeltaTime);
    const bool tweening = moving || tweens.Count() != tweenCount;  // one moved, ended or began
    RunLayout();

    // Drawn only when the picture changed: the new list is compared with the one shown.
    BuildDrawList();
    const bool changed = forceDraw || !SameList(drawList, shownList);
    std::swap(drawList, shownList);
    const bool drawn = changed || backend.NeedsRedraw();
    if (drawn) {
        backend.Present(shownList);
        forceDraw = false;
        ++presented;
    }

    scheduler.RunEndOfFrame(t.frame, t.gameTime, t.realTime);
    const bool destroyed = FlushDestroyed();
    prefs->SaveIfDirty();
    const bool followUp = (woken || drawn) && !(wokenToDraw && events.empty());
    idleUntil = ComputeIdleUntil(followUp || !events.empty() || tweening || destroyed ||
                                 scheduler.Resumes() != resumesBefore);
}

double Engine::ComputeIdleUntil(bool active) {
    const auto& t = Time::Mutable();
    const double now = t.realTime;
    // Whatever happened in this frame may give the next one work (an Update reacts a frame
    // late): only a frame in which nothing happened lets the loop sleep.
    idleUntilOther = now;
    if (active || quit || forceDraw || prefs->IsDirty() || backend.NeedsRedraw()) return now;
    // A delay is counted in float steps: waking a millisecond after it surely ends it.
    double due = std::min(scheduler.NextDue(t.gameTime, now, t.timeScale), tweens.NextDue(now, t.timeScale) + 0.001);
    if (due <= now) return now;
    double other = due;
    updateList.clear();
    std::size_t underOccluder = 0;
    CollectActive(*canvas, updateList, occluder, &underOccluder);
    // Objects met before the occluder, other than its ancestors, draw only under it.
    for (std::size_t i = 0; i < updateList.size(); ++i) {
        const Component* c = updateList[i];
        if (!c->started) return now;  // its Start is still to run
        const double next = c->NextUpdateDue();
        if (next <= now && i < underOccluder && c->DrawsOnly() && !c->owner->IsAncestorOf(occluder)) continue;
        due = std::min(due, next);
        if (due <= now) return now;
        if (!c->DrawsOnly()) other = std::min(other, next);
    }
    idleUntilOther = other;
    return due;
}

namespace {
// In hierarchy order; `markAt` gets how many came before `mark`.
void CollectActive(GameObject& o, std::vector<Component*>& out, const GameObject* mark, std::size_t* markAt) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (&o == mark) *markAt = out.size();
    for (const auto& c : o.Components())
        if (c->Enabled() && !c->Is(Component::kPassive)) out.push_back(c.get());
    for (const auto& child : o.Children()) CollectActive(*child, out, mark, markAt);
}

void Layout(GameObject& o) {
    if (!o.ActiveSelf()) return;
    for (const auto& c : o.Components())
        if (c->Is(Component::kLayoutGroup) && c->Enabled()) static_cast<LayoutGroup*>(c.get())->Arrange();
    for (const auto& child : o.Children()) Layout(*child);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Walks the tree once with each object's size and matrix handed down, so nothing is
// computed twice.
// Whether the last four vertices, one quad of plain colour, are opaque and cover the canvas
// upright: nothing drawn before them shows.
bool CoversCanvas(const DrawList& list, std::size_t first) {
    if (list.vertices.size() != first + 4 || list.commands.empty() || list.commands.back().texture != 0)
        return false;
    float x0 = list.vertices[first].x, x1 = x0, y0 = list.vertices[first].y, y1 = y0;
    for (std::size_t i = first; i < first + 4; ++i) {
        const Vertex& v = list.vertices[i];
        if (v.color.a < 1) return false;
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    if (x0 > 0 || y0 > 0 || x1 < Engine::kCanvasWidth || y1 < Engine::kCanvasHeight) return false;
    unsigned corners = 0;
    for (std::size_t i = first; i < first + 4; ++i) {
        const Vertex& v = list.vertices[i];
        if ((v.x != x0 && v.x != x1) || (v.y != y0 && v.y != y1)) return false;
        corners |= 1u << ((v.x == x1 ? 2 : 0) + (v.y == y1 ? 1 : 0));
    }
    return corners == 0xF;
}

void Draw(GameObject& o, const Affine& m, Vector2 size, float alpha, const Rect* clip, DrawContext& ctx,
          GameObject*& occluder) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    if (auto* g = o.FindTrait(Component::kCanvasGroup)) alpha *= static_cast<CanvasGroup*>(g)->alpha;
    if (alpha <= 0.001f) return;
    const Rect local{-o.rect.pivot.x * size.x, -o.rect.pivot.y * size.y, size.x, size.y};
    Rect maskRect;
    if (o.FindTrait(Component::kMask)) {
        Vector2 a = m.Apply({local.x, local.y}), b = m.Apply({local.xMax(), local.yMax()});
        maskRect = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        if (clip) maskRect = Intersect(maskRect, *clip);
        clip = &maskRect;
    }
    for (const auto& c : o.Components()) {
        if (!c->Is(Component::kGraphic) || !c->Enabled()) continue;
        ctx.matrix = m;
        ctx.rect = local;
        ctx.alpha = alpha;
        ctx.clip = clip;
        const std::size_t first = ctx.list->vertices.size();
        static_cast<Graphic*>(c.get())->Draw(ctx);
        if (!clip && CoversCanvas(*ctx.list, first)) {
            ctx.list->hiddenVertices = static_cast<std::uint32_t>(first);
            ctx.list->hiddenIndices = static_cast<std::uint32_t>(ctx.list->indices.size() - 6);
            occluder = &o;
        }
    }
    for (const auto& child : o.Children()) {
        if (!child->ActiveSelf()) continue;
        Draw(*child, m * child->LocalMatrixIn(size, o.rect.pivot), child->rect.SizeIn(size), alpha, clip, ctx,
             occluder);
    }
}

// The commands from the first that draws a shown index on, with indices counted from the
// first shown one.
bool SameCommands(const DrawList& a, const DrawList& b) {
    auto firstShown = [](const DrawList& l) {
        std::size_t i = 0;
        while (i < l.commands.size() &&
               l.commands[i].firstIndex + l.commands[i].indexCount <= l.hiddenIndices)
            ++i;
        return i;
    };
    std::size_t i = firstShown(a), j = firstShown(b);
    if (a.commands.size() - i != b.commands.size() - j) return false;
    for (; i < a.commands.size(); ++i, ++j) {
        const DrawCommand &x = a.commands[i], &y = b.commands[j];
        const std::uint32_t xf = std::max(x.firstIndex, a.hiddenIndices),
                            yf = std::max(y.firstIndex, b.hiddenIndices);
        if (x.texture != y.texture || xf - a.hiddenIndices != yf - b.hiddenIndices ||
            x.firstIndex + x.indexCount - xf != y.firstIndex + y.indexCount - yf || x.clipped != y.clipped ||
            (x.clipped && !(x.clip == y.clip)))
            return false;
    }
    return true;
}

template <class T>
bool SameBytes(const std::vector<T>& a, std::size_t aFrom, const std::vector<T>& b, std::size_t bFrom) {
    const std::size_t n = a.size() - aFrom;
    return n == b.size() - bFrom &&
           (n == 0 || std::memcmp(a.data() + aFrom, b.data() + bFrom, n * sizeof(T)) == 0);
}

bool SameIndices(const DrawList& a, const DrawList& b) {
    if (a.hiddenVertices == b.hiddenVertices)
        return SameBytes(a.indices, a.hiddenIndices, b.indices, b.hiddenIndices);
    if (a.indices.size() - a.hiddenIndices != b.indices.size() - b.hiddenIndices) return false;
    for (std::size_t i = a.hiddenIndices, j = b.hiddenIndices; i < a.indices.size(); ++i, ++j)
        if (a.indices[i] - a.hiddenVertices != b.indices[j] - b.hiddenVertices) return false;
    return true;
}

// Compares what the two lists show: what lies under an opaque full-canvas quad may differ.
bool SameList(const DrawList& a, const DrawList& b) {
    return a.clearColor == b.clearColor &&
           SameBytes(a.vertices, a.hiddenVertices, b.vertices, b.hiddenVertices) && SameIndices(a, b) &&
           SameCommands(a, b);
}
}  // namespace

void Engine::RunUpdate() {
    updateList.clear();
    CollectActive(*canvas, updateList);
    // Start runs for every new component before any Update of the frame.
    for (std::size_t i = 0; i < updateList.size(); ++i) {
        Component* c = updateList[i];
        if (c->started || !c->IsActiveAndEnabled()) continue;
        c->started = true;
        c->Start();
    }
    for (std::size_t i = 0; i < updateList.size(); ++i) {
        Component* c = updateList[i];
        if (!c->started || !c->ownUpdate || !c->IsActiveAndEnabled() || c->owner->IsDestroyed()) continue;
        c->Update();
    }
}

void Engine::RunLayout() { Layout(*canvas); }

void Engine::BuildDrawList() {
    drawList.Clear();
    DrawContext ctx;
    ctx.list = &drawList;
    ctx.backend = &backend;
    occluder = nullptr;
    Draw(*canvas, canvas->WorldMatrix(), canvas->Size(), 1, nullptr, ctx, occluder);
}

bool Engine::FlushDestroyed() {
    const bool any = !destroyQueue.empty();
    while (!destroyQueue.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue);
        // An object whose ancestor goes too is removed with that ancestor.
        std::vector<GameObject*> tops;
        for (GameObject* o : batch) {
            bool under = false;
            for (GameObject* p = o->Parent(); p && !under; p = p->Parent()) under = p->IsDestroyed();
            if (!under) tops.push_back(o);
        }
        for (GameObject* o : tops) {
            if (o->ActiveInHierarchy()) o->DeactivateTree();
            o->DestroyHooks();
            router.Forget(o);
        }
        for (GameObject* o : tops) {
            if (o == canvas.get()) continue;
            if (GameObject* p = o->Parent()) {
                auto& kids = p->children;
                auto it = std::find_if(kids.begin(), kids.end(), [o](const auto& c) { return c.get() == o; });
                if (it != kids.end()) {
                    std::unique_ptr<GameObject> doomed = std::move(*it);
                    kids.erase(it);
                }
            }
            // Detached roots made by Instantiate are owned by whoever holds them.
        }
    }
    return any;
}

}  // namespace engine
