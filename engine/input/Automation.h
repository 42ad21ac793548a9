// Automation: drives the scene the way a player would, by object path: tap an element,
// type text, press a key, read texts and active states. Tests and the --script runner
// use it, so both see exactly what the player would.
#pragma once

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace engine {

class Automation {
public:
    // Events go through this backend hook, the same way the real device's events do.
    using Push = std::function<void(InputEvent)>;
    Automation(Engine& engine, Push push) : engine(engine), push(std::move(push)) {}

    // The object at a path below the canvas ("Menu/Play"), or nullptr.
    GameObject* Find(const std::string& path) const;
    // Where a tap on the object lands: the centre of its rect on the canvas (y down).
    std::optional<Vector2> ScreenCenter(const std::string& path) const;
    // Queues press and release on the object's centre; false when it is missing or hidden.
    // `frame` runs a frame between press and release.
    bool Tap(const std::string& path, const std::function<void()>& frame);
    // Presses on the object's centre, moves by `delta` canvas pixels over a few frames, releases.
    bool Drag(const std::string& path, Vector2 delta, const std::function<void()>& frame);
    void PressKey(Key key, const std::function<void()>& frame);
    void TypeText(const std::string& utf8);
    // The text of the first Text at or under the object; nullopt when there is none.
    std::optional<std::string> TextAt(const std::string& path) const;
    bool ActiveAt(const std::string& path) const;

private:
    Engine& engine;
    Push push;
};

}  // namespace engine
