// Input: the state of the one pointer and the keyboard for the current frame, as the
// game reads it (held, went down this frame, went up this frame; text typed). The engine
// fills it from the backend's events at the start of each frame, then routes pointer
// events to the scene (see PointerRouter).
#pragma once

#include <array>
#include <string>

#include "engine/scene/Math.h"

namespace engine {

enum class Key {
    None, Escape, Backspace, Enter, Space, Tab, Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    PageUp, PageDown,
    Count
};

class Input {
public:
    static Input& Current();
    static void SetCurrent(Input* input);

    // Game-facing queries.
    static bool GetKeyDown(Key k) { return Current().keysDown[static_cast<int>(k)]; }
    static bool GetKey(Key k) { return Current().keysHeld[static_cast<int>(k)]; }
    // Whether any key went down this frame.
    static bool AnyKeyDown() { return Current().anyKeyDown; }
    static bool GetMouseButton() { return Current().pointerHeld; }
    static bool GetMouseButtonDown() { return Current().pointerWentDown; }
    static bool GetMouseButtonUp() { return Current().pointerWentUp; }
    static int TouchCount() { return Current().pointerHeld ? 1 : 0; }
    static Vector2 PointerPosition() { return Current().pointer; }
    static const std::string& TextTyped() { return Current().typed; }
    static bool MultiTouchEnabled() { return Current().multiTouch; }
    static void SetMultiTouchEnabled(bool v) { Current().multiTouch = v; }
    // Whether the device has a keyboard (set by the engine from its backend).
    static bool HasKeyboard() { return Current().hasKeyboard; }

    // Engine side: called once per frame before events are applied.
    void BeginFrame();
    void KeyDown(Key k);
    void KeyUp(Key k);
    void PointerDown(Vector2 p);
    void PointerUp(Vector2 p);
    void PointerMove(Vector2 p) { pointer = p; }
    void Type(const std::string& text) { typed += text; }
    void SetHasKeyboard(bool value) { hasKeyboard = value; }

private:
    std::array<bool, static_cast<int>(Key::Count)> keysDown{};
    std::array<bool, static_cast<int>(Key::Count)> keysHeld{};
    bool anyKeyDown = false;
    bool pointerHeld = false, pointerWentDown = false, pointerWentUp = false;
    bool multiTouch = true;
    bool hasKeyboard = true;
    Vector2 pointer;
    std::string typed;
};

}  // namespace engine
