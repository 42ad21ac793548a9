// Navigator: what a screen may ask of the game's flow: open another screen, play a daily
// task, go back to the menu. The flow controller implements it on the
// scene's root; a component finds the one above it with NavigatorOf, so screens never reach
// for the controller itself and a screen loaded on its own (in tests) simply has none.
#pragma once

#include <string>
#include <vector>

#include "content/LevelType.h"
#include "engine/scene/GameObject.h"

class Navigator {
public:
    enum class Screen { Settings, Shop, Tasks, DailyBonus };

    virtual ~Navigator() = default;

    virtual void Show(Screen screen) = 0;
    // The menu again, when it is not on already.
    virtual void BackToMenu() = 0;
    virtual void PlayTask(LevelType levelType, const std::vector<std::string>& countries) = 0;
};

// The navigator of the scene `component` belongs to; null when it stands outside one.
inline Navigator* NavigatorOf(const engine::Component& component) {
    return component.gameObject().GetComponentInParent<Navigator>();
}
