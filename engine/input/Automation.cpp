#include "engine/input/Automation.h"

#include "engine/ui/Text.h"

namespace engine {

GameObject* Automation::Find(const std::string& path) const {
    std::string p = path;
    if (p.rfind("Canvas/", 0) == 0) p = p.substr(7);
    return engine.Canvas().Find(p);
}

std::optional<Vector2> Automation::ScreenCenter(const std::string& path) const {
    GameObject* o = Find(path);
    if (!o || !o->ActiveInHierarchy()) return std::nullopt;
    engine.RunLayout();
    return o->WorldMatrix().Apply(o->LocalRect().Center());
}

bool Automation::Tap(const std::string& path, const std::function<void()>& frame) {
    auto at = ScreenCenter(path);
    if (!at) return false;
    InputEvent move{InputEvent::Type::PointerMove, *at};
    InputEvent down{InputEvent::Type::PointerDown, *at};
    push(move);
    push(down);
    frame();
    push(InputEvent{InputEvent::Type::PointerUp, *at});
    frame();
    return true;
}

bool Automation::Drag(const std::string& path, Vector2 delta, const std::function<void()>& frame) {
    auto at = ScreenCenter(path);
    if (!at) return false;
    push(InputEvent{InputEvent::Type::PointerMove, *at});
    push(InputEvent{InputEvent::Type::PointerDown, *at});
    frame();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        const float f = static_cast<float>(i) / kSteps;
        push(InputEvent{InputEvent::Type::PointerMove, {at->x + delta.x * f, at->y + delta.y * f}});
        frame();
    }
    push(InputEvent{InputEvent::Type::PointerUp, {at->x + delta.x, at->y + delta.y}});
    frame();
    return true;
}

void Automation::PressKey(Key key, const std::function<void()>& frame) {
    InputEvent down{InputEvent::Type::KeyDown, {}};
    down.key = static_cast<int>(key);
    push(down);
    frame();
    InputEvent up{InputEvent::Type::KeyUp, {}};
    up.key = static_cast<int>(key);
    push(up);
}

void Automation::TypeText(const std::string& utf8) {
    InputEvent e{InputEvent::Type::Text, {}};
    e.text = utf8;
    push(e);
}

std::optional<std::string> Automation::TextAt(const std::string& path) const {
    GameObject* o = Find(path);
    if (!o) return std::nullopt;
    auto* t = o->GetComponentInChildren<Text>(true);
    if (!t) return std::nullopt;
    return t->text;
}

bool Automation::ActiveAt(const std::string& path) const {
    GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

}  // namespace engine
