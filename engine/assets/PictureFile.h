// PictureFile: what the asset pipeline knows about a picture without a backend: its size
// from the PNG header (no decoding), and the area-averaging reduction backends use to keep
// a picture at the size it is drawn instead of the size of its file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Width and height from the PNG's IHDR chunk; false when the file is not a PNG.
bool ReadPngSize(const std::filesystem::path& file, int& width, int& height);

// Reduces an RGBA picture (8 bits a channel, straight alpha) to `outW` x `outH` by averaging
// the source area under each output pixel, weighted by alpha so that transparent pixels do
// not darken edges. `out` holds outW * outH * 4 bytes, rows packed. Sizes must be no larger
// than the source.
void ReduceRgba(const std::uint8_t* pixels, int width, int height, int pitch, std::uint8_t* out, int outW,
                int outH);

// The same reduction fed one source row at a time (4 bytes a pixel, alpha last, the colour
// bytes in any order), as a decoder hands them out: only the few rows the filter still needs
// are held, so a big file never has to be in memory whole. Output rows are written to `out`
// as soon as their last source row has arrived; AddRow allocates nothing.
class RowReducer {
public:
    RowReducer(int width, int height, std::uint8_t* out, int outW, int outH);
    void AddRow(const std::uint8_t* row);

    // The source pixels under one output pixel along one axis, and how much of each.
    struct Span {
        int first = 0;
        std::vector<float> weights;
    };

private:
    float* RowAt(int y);
    void MakeRow(int y);
    int height, outW, outH;
    std::uint8_t* out;
    std::vector<Span> xs, ys;
    std::size_t window = 1;
    std::vector<float> rows;  // `window` rows reduced horizontally, in a ring
    int added = 0, made = 0;
};

}  // namespace engine
