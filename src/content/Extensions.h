// Extensions: small shared helpers of the game. Randomize is the one list shuffle used by the
// catalogue, the letter grid and question generation, so every shuffle draws from the
// engine's random source in the same way and tests with a fixed seed see the same orders.
// ReplaceToHero puts the chosen hero's figure on the screens that show one (each a HeroStage);
// ReplaceFigure is how each screen swaps its figure.
#pragma once

#include <cstddef>
#include <utility>

#include "engine/platform/Random.h"

namespace engine {
class GameObject;
}

// A screen that shows the player's hero figure. The shop changes the hero without knowing
// which screens show it: ReplaceToHero finds them in the scene.
class HeroStage {
public:
    virtual ~HeroStage() = default;
    // Shows a copy of `figure` in place of the screen's hero; nothing when it already shows it.
    virtual void ChangeHero(const engine::GameObject& figure) = 0;
};

class Extensions {
public:
    // For n elements, 2·n times: draw a position uniformly from 0 to n - 1 and swap the first
    // element with it. Not a uniform shuffle, but the one the game's orders depend on.
    // Works on any list with size() and operator[] (vectors, strings, arrays); returns it.
    template <class List>
    static List& Randomize(List& list) {
        const int n = static_cast<int>(list.size());
        if (n < 2) return list;
        for (int k = 0; k < 2 * n; ++k) {
            int i = engine::Random::Range(0, n);
            if (i != 0) std::swap(list[0], list[static_cast<std::size_t>(i)]);
        }
        return list;
    }

    // Puts a copy of the hero's figure template on every HeroStage in the template's scene,
    // built screens hidden or shown; each keeps its figure when it already shows this hero.
    static void ReplaceToHero(const engine::GameObject& heroAnimator);
    // Puts a copy of `figure` where `current` stands (same parent and place among its siblings,
    // centred, scale 1), destroys `current` and answers the copy; null when `current` has no parent.
    static engine::GameObject* ReplaceFigure(engine::GameObject& current, const engine::GameObject& figure);
};
