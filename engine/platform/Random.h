// Random: the game's one random source. Seeded from the clock in the game, from a fixed
// seed in tests, so a test sees the same draws every run.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // A whole number from min to max - 1 (min when the range is empty).
    static int Range(int min, int maxExclusive);
    // A number from min to max, both included.
    static float Range(float min, float max);
    static float Value() { return Range(0.f, 1.f); }
    static void Seed(std::uint32_t seed) { Engine().seed(seed); }

    // While one lives, draws are taken back when it ends: a trial run (can this level be
    // built?) leaves the draws of the real one as they would have been.
    class Keep {
    public:
        Keep() : saved(Engine()) {}
        ~Keep() { Engine() = saved; }
        Keep(const Keep&) = delete;
        Keep& operator=(const Keep&) = delete;

    private:
        std::mt19937 saved;
    };

private:
    static std::mt19937& Engine();
};

}  // namespace engine
