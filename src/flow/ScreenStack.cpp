/*
 * Keeps two lists: the views held, and those shown, ordered from bottom to top. Awake fills the
 * first and hooks Apply to the frame start; Apply compares the views' state with the second,
 * notifies the old and new top, and resets the pointer barrier. Update then hands keys to the top.
 * Both lists hold plain pointers that Apply reads, so a view must be forgotten before it is freed.
 */
#include "flow/ScreenStack.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace {
bool IsShown(const ViewBase& view) {
    return !view.Inner() && view.Enabled() && view.gameObject().ActiveInHierarchy() &&
           !view.gameObject().IsDestroyed();
}

// The object's place in drawing order: its sibling indexes from the root down.
std::vector<int> DrawPath(const engine::GameObject& object) {
    // The climb runs from the object upwards, hence the reverse; the root's own index is left out.
    // Sibling index 2 under index 1 under the root gives {1, 2}.
    std::vector<int> path;
    for (const engine::GameObject* o = &object; o->Parent(); o = o->Parent())
        path.push_back(o->SiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

// Whether `a` is drawn after (over) `b`: a later sibling's subtree, or a descendant.
bool DrawnOver(const ViewBase& a, const ViewBase& b) {
    const std::vector<int> pa = DrawPath(a.gameObject()), pb = DrawPath(b.gameObject());
    // Asks whether b's path sorts before a's: {1, 4} comes before {2}, and a parent {1} before its
    // child {1, 0}. Equal paths give false.
    return std::lexicographical_compare(pb.begin(), pb.end(), pa.begin(), pa.end());
}
}  // namespace

ScreenStack::~ScreenStack() {
    Release();
}

void ScreenStack::Awake() {
    TakeViewsBelow();
    if (!frameStart.Connected() && engine::Engine::Exists())
        frameStart = engine::Engine::Current().OnFrameStart.Add([this] { Apply(); });
}

void ScreenStack::OnDestroy() {
    Release();
}

void ScreenStack::Release() {
    // Runs from both OnDestroy and the destructor. The second time frameStart is no longer
    // connected, so a barrier set by another stack is left alone.
    if (frameStart.Connected() && engine::Engine::Exists() && engine::Engine::Current().Pointer().Barrier())
        engine::Engine::Current().Pointer().SetBarrier(nullptr);
    frameStart.Reset();
    for (ViewBase* v : views) v->SetHolder(nullptr);
    views.clear();
    shown.clear();
}

void ScreenStack::TakeViewsBelow() {
    std::vector<ViewBase*> found;
    gameObject().GetComponentsInChildren<ViewBase>(found, true);
    for (ViewBase* v : found) Take(*v);
}

void ScreenStack::Take(ViewBase& view) {
    if (std::find(views.begin(), views.end(), &view) != views.end()) return;
    views.push_back(&view);
    view.SetHolder(this);
}

void ScreenStack::Forget(ViewBase& view) {
    std::erase(views, &view);
    // Must be read before the erase, which changes Top().
    const bool wasTop = Top() == &view;
    std::erase(shown, &view);
    if (wasTop && Top()) Top()->SetOnTop(true);
    SetBarrier();
}

void ScreenStack::Apply() {
    ViewBase* oldTop = Top();
    const std::size_t before = shown.size();
    std::erase_if(shown, [](const ViewBase* v) { return !IsShown(*v); });
    bool changed = shown.size() != before;
    for (ViewBase* v : views) {
        if (!IsShown(*v) || std::find(shown.begin(), shown.end(), v) != shown.end()) continue;
        // Starts at the top and moves down past each view drawn over the new one: with {A, B}
        // shown, a view over A but under B gives {A, C, B}.
        auto at = shown.end();
        while (at != shown.begin() && DrawnOver(**(at - 1), *v)) --at;
        shown.insert(at, v);
        changed = true;
    }
    if (!changed) return;
    if (oldTop && oldTop != Top()) oldTop->SetOnTop(false);
    // Also reached when only a lower view changed, so the same top can be told true repeatedly.
    if (Top()) Top()->SetOnTop(true);
    SetBarrier();
}

void ScreenStack::SetBarrier() {
    if (!engine::Engine::Exists()) return;
    const engine::GameObject* barrier = nullptr;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->Modal()) {
            barrier = &(*it)->gameObject();
            break;
        }
    // With no modal view shown this passes null, which lifts the barrier.
    engine::Engine::Current().Pointer().SetBarrier(barrier);
}

void ScreenStack::Update() {
    using engine::Input;
    if (!Input::AnyKeyDown()) return;
    ViewBase* top = Top();
    // The stack dates from the last Apply, so its top may have been switched off since; it then
    // gets no keys.
    if (!top || !top->IsActiveAndEnabled()) return;
    if (Input::GetKeyDown(engine::Key::Escape)) top->OnBackButton();
    // The back key may have closed or destroyed it.
    if (Top() == top && top->IsActiveAndEnabled()) top->OnKeys();
}
