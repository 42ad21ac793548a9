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
    double dt = lastRealTime < 0 ? 0 : real - lastRealTime;
    dt = std::clamp(dt, 0.0, 1.0 / 3.0);  // a stall must not jump the game by seconds
    lastRealTime = real;
    t.frame += 1;
    t.realTime = real;
    t.unscaledDeltaTime = static_cast<float>(dt);
    t.deltaTime = static_cast<float>(dt) * t.timeScale;
    t.gameTime += t.deltaTime;
    scheduler.SetClock(t.frame, t.gameTime, t.realTime);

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

    RunUpdate();
    scheduler.RunFrame(t.frame, t.gameTime, t.realTime);
    tweens.Update(t.deltaTime, t.unscaledDeltaTime);
    RunLayout();

    // Drawn only when the picture changed: the new list is compared with the one shown.
    BuildDrawList();
    const bool changed = forceDraw || !SameList(drawList, shownList);
    std::swap(drawList, shownList);
    if (changed || backend.NeedsRedraw()) {
        backend.Present(shownList);
        forceDraw = false;
        ++presented;
    }

    scheduler.RunEndOfFrame(t.frame, t.gameTime, t.realTime);
    FlushDestroyed();
    prefs->SaveIfDirty();
}

namespace {
void CollectActive(GameObject& o, std::vector<Component*>& out) {
    if (!o.ActiveSelf() || o.IsDestroyed()) return;
    for (const auto& c : o.Components())
        if (c->Enabled() && !c->Is(Component::kPassive)) out.push_back(c.get());
    for (const auto& child : o.Children()) CollectActive(*child, out);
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
void Draw(GameObject& o, const Affine& m, Vector2 size, float alpha, const Rect* clip, DrawContext& ctx) {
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
        static_cast<Graphic*>(c.get())->Draw(ctx);
    }
    for (const auto& child : o.Children()) {
        if (!child->ActiveSelf()) continue;
        Draw(*child, m * child->LocalMatrixIn(size, o.rect.pivot), child->rect.SizeIn(size), alpha, clip, ctx);
    }
}

bool SameCommands(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DrawCommand &x = a[i], &y = b[i];
        if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount ||
            x.clipped != y.clipped || (x.clipped && !(x.clip == y.clip)))
            return false;
    }
    return true;
}

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool SameList(const DrawList& a, const DrawList& b) {
    return a.clearColor == b.clearColor && SameBytes(a.vertices, b.vertices) && SameBytes(a.indices, b.indices) &&
           SameCommands(a.commands, b.commands);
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
        if (!c->started || !c->IsActiveAndEnabled() || c->owner->IsDestroyed()) continue;
        c->Update();
    }
}

void Engine::RunLayout() { Layout(*canvas); }

void Engine::BuildDrawList() {
    drawList.Clear();
    DrawContext ctx;
    ctx.list = &drawList;
    ctx.backend = &backend;
    Draw(*canvas, canvas->WorldMatrix(), canvas->Size(), 1, nullptr, ctx);
}

void Engine::FlushDestroyed() {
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
}

}  // namespace engine
