// PngCodec: PNG files to and from SDL surfaces for the desktop backend, through libpng.
// Pictures decode row by row straight into the size they are drawn at, so a big file is
// never held whole; screenshots are written as RGBA.
#pragma once

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace engine {

// Decodes `file` into 32-bit ARGB (SDL_PIXELFORMAT_BGRA32: alpha the fourth byte on every
// machine, the format the blitters are fast from), reduced with ReduceRgba's filter to
// width x height when that is smaller than the file. The file's full size is held only
// when it is interlaced. Safe off the main thread. nullptr (and `error`) when unreadable.
SDL_Surface* DecodePng(const std::string& file, int width, int height, std::string& error);

// Writes a surface of SDL_PIXELFORMAT_ABGR8888 (bytes R, G, B, A) as a PNG; false (and
// SDL_GetError) when it cannot.
bool WritePng(const std::filesystem::path& path, const SDL_Surface* rgba);

}  // namespace engine
