// What SdlBackend's own sources share about drawing a frame: the canvas size, colour bytes as
// SDL rounds them and the quads the blitters draw. Not for use outside the SDL backend.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backend/sdl/SdlBackend.h"

namespace engine {

namespace sdldraw {
constexpr float kCanvasW = 1080, kCanvasH = 1920;

inline Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace sdldraw

struct SdlBackend::Blit {
    std::uint32_t index;  // its first index in the list
    SDL_Rect src, dst;
    SDL_Color color;
    bool scaled;
    bool fill;  // a stretched part of one colour: filled with `color` (the texel times the tint)
};

}  // namespace engine
