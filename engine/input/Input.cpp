#include "engine/input/Input.h"

#include <cstdlib>

#include "engine/platform/Log.h"

namespace engine {

namespace {
Input* current = nullptr;
}

Input& Input::Current() {
    // The engine sets its input for its lifetime; input read with no engine is a fault.
    if (!current) {
        Log::Error("input read with no engine running");
        std::abort();
    }
    return *current;
}

void Input::SetCurrent(Input* input) {
    current = input;
}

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

void Input::KeyUp(Key k) {
    keysHeld[static_cast<int>(k)] = false;
}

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
