#include "engine/input/Input.h"

namespace engine {

namespace {
Input* current = nullptr;
}

Input& Input::Current() {
    static Input fallback;
    return current ? *current : fallback;
}

void Input::SetCurrent(Input* input) { current = input; }

void Input::BeginFrame() {
    keysDown.fill(false);
    anyKeyDown = false;
    pointerWentDown = pointerWentUp = false;
    typed.clear();
}

void Input::KeyDown(Key k) {
    if (!keysHeld[static_cast<int>(k)]) keysDown[static_cast<int>(k)] = anyKeyDown = true;
    keysHeld[static_cast<int>(k)] = true;
}

void Input::KeyUp(Key k) { keysHeld[static_cast<int>(k)] = false; }

void Input::PointerDown(Vector2 p) {
    pointer = p;
    pointerHeld = true;
    pointerWentDown = true;
}

void Input::PointerUp(Vector2 p) {
    pointer = p;
    pointerHeld = false;
    pointerWentUp = true;
}

}  // namespace engine
