// PictureFile: what the asset pipeline knows about a picture without a backend: its size
// from the PNG header (no decoding), and the area-averaging reduction backends use to keep
// a picture at the size it is drawn instead of the size of its file.
#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

// Width and height from the PNG's IHDR chunk; false when the file is not a PNG.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);

// Reduces an RGBA picture (8 bits a channel, straight alpha) to `outW` x `outH` by averaging
// the source area under each output pixel, weighted by alpha so that transparent pixels do
// not darken edges. `out` holds outW * outH * 4 bytes, rows packed. Sizes must be no larger
// than the source.
void ReduceRgba(const std::uint8_t* pixels, int width, int height, int pitch, std::uint8_t* out, int outW,
                int outH);

}  // namespace engine
