// Engine: owns the scene and runs the frame loop over a backend. Per frame:
// OnFrameStart (what was asked for during the last frame takes effect) -> input events ->
// Update of every active component in hierarchy order (Start first for new ones) -> resumed
// routines -> tweens and delayed calls -> layout -> drawing -> end-of-frame routines ->
// removal of destroyed objects -> preference store write-back.
// One engine exists at a time and is reachable through Engine::Current().
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Event.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/routines/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tweens/Tweens.h"

namespace engine {

class Engine {
public:
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;

    // `prefs` may be null: the engine then keeps an in-memory store.
    Engine(Backend& backend, std::vector<std::filesystem::path> dataRoots, PreferenceStore* prefs = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool Exists();

    GameObject& Canvas() { return *canvas; }
    Backend& GetBackend() { return backend; }
    Scheduler& Routines() { return scheduler; }
    Tweens& GetTweens() { return tweens; }
    Input& GetInput() { return input; }
    Resources& GetResources() { return resources; }
    PreferenceStore& Prefs() { return *prefs; }
    PointerRouter& Pointer() { return router; }

    // Runs one frame.
    void Frame();
    bool QuitRequested() const { return quit; }
    void RequestQuit() { quit = true; }

    // Engine side of GameObject::Destroy.
    void QueueDestroy(GameObject* object);
    // Lays out every layout group now (the frame does it before drawing).
    void RunLayout();

    // What the screen shows now.
    const DrawList& LastDrawList() const { return shownList; }
    long PresentedFrames() const { return presented; }
    // Forces the next frame to be drawn even if nothing changed.
    void Invalidate() { forceDraw = true; }
    // Real time (as Backend::RealTimeSeconds) until which, after the last frame, nothing is due
    // unless input arrives: no tween, no routine waiting frame by frame, no component that
    // polls, nothing drawn or changed in that frame. The frame loop may sleep until then (or
    // until input); it is that frame's time or earlier while anything moves, infinity when
    // only input can start work.
    double IdleUntil() const { return idleUntil; }
    // Raised first in every frame, before input is read: what the game queued during the last
    // frame (a screen change) takes effect here, between frames.
    Event<> OnFrameStart;
    // Raised when the application goes to the background (true: focus lost, minimised) and
    // when it comes back; repeated reports of the same state are dropped.
    Event<bool> OnApplicationPause;
    bool ApplicationPaused() const { return appPaused; }
    void SetApplicationPaused(bool paused) {
        if (paused == appPaused) return;
        appPaused = paused;
        OnApplicationPause.Raise(paused);
    }

private:
    void RunUpdate();
    void BuildDrawList();
    bool FlushDestroyed();
    double ComputeIdleUntil(bool active);

    Backend& backend;
    bool appPaused = false;
    Resources resources;
    std::unique_ptr<PreferenceStore> ownPrefs;
    PreferenceStore* prefs;
    Scheduler scheduler;
    Tweens tweens;
    Input input;
    PointerRouter router;
    std::unique_ptr<GameObject> canvas;
    std::vector<InputEvent> events;
    std::vector<Component*> updateList;
    std::vector<GameObject*> destroyQueue;
    DrawList drawList;   // being built
    DrawList shownList;  // on screen; the two swap so neither reallocates once warm
    GameObject* occluder = nullptr;  // draws the last opaque full-canvas quad of the frame
    bool forceDraw = true;
    long presented = 0;
    double lastRealTime = -1;
    double idleUntil = 0;
    // Of what idleUntil waits for, the earliest that is not an animation that only draws.
    double idleUntilOther = 0;
    bool quit = false;
};

}  // namespace engine
