#include "engine/assets/PictureFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

namespace engine {

bool ReadPngSize(const std::filesystem::path& file, int& width, int& height) {
    width = height = 0;
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, header) || !std::equal(header + 12, header + 16, "IHDR")) return false;
    auto be = [&](int at) {
        return (static_cast<std::uint32_t>(header[at]) << 24) |
               (static_cast<std::uint32_t>(header[at + 1]) << 16) |
               (static_cast<std::uint32_t>(header[at + 2]) << 8) | static_cast<std::uint32_t>(header[at + 3]);
    };
    const std::uint32_t w = be(16), h = be(20);
    // The format allows 2^31 - 1; no picture of ours comes near 32768.
    if (w == 0 || h == 0 || w > 32768 || h > 32768) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {
// For each output index, the source span [first, first + weights.size()) and its coverage.
using Span = RowReducer::Span;

std::vector<Span> Spans(int from, int to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double a = i * step, b = std::min<double>(from, (i + 1) * step);
        Span& s = spans[static_cast<std::size_t>(i)];
        s.first = static_cast<int>(std::floor(a));
        const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int k = s.first; k <= last; ++k) {
            const double cover = std::min<double>(b, k + 1) - std::max<double>(a, k);
            s.weights.push_back(static_cast<float>(cover / step));
        }
    }
    return spans;
}
}  // namespace

RowReducer::RowReducer(int width, int height, std::uint8_t* out, int outW, int outH)
    : height(height), outW(outW), outH(outH), out(out) {
    if (width <= 0 || height <= 0 || outW <= 0 || outH <= 0) {
        this->outH = 0;  // nothing to make
        return;
    }
    xs = Spans(width, outW);
    ys = Spans(height, outH);
    for (const auto& s : ys) window = std::max(window, s.weights.size());
    rows.resize(window * static_cast<std::size_t>(outW) * 4);
}

float* RowReducer::RowAt(int y) {
    return rows.data() + static_cast<std::size_t>(y) % window * static_cast<std::size_t>(outW) * 4;
}

// Rows reduced horizontally, premultiplied, then columns: two passes of a box filter. A row
// is kept only while an output row still needs it.
void RowReducer::AddRow(const std::uint8_t* row) {
    if (added >= height || made >= outH) return;
    const int y = added++;
    float* dst = RowAt(y);
    for (int x = 0; x < outW; ++x) {
        const auto& s = xs[static_cast<std::size_t>(x)];
        float r = 0, g = 0, b = 0, a = 0;
        for (std::size_t k = 0; k < s.weights.size(); ++k) {
            const std::uint8_t* p = row + (s.first + static_cast<int>(k)) * 4;
            const float wa = s.weights[k] * p[3];
            r += wa * p[0];
            g += wa * p[1];
            b += wa * p[2];
            a += wa;
        }
        dst[x * 4] = r, dst[x * 4 + 1] = g, dst[x * 4 + 2] = b, dst[x * 4 + 3] = a;
    }
    while (made < outH) {
        const auto& s = ys[static_cast<std::size_t>(made)];
        if (s.first + static_cast<int>(s.weights.size()) - 1 > y) break;  // a row still to come
        MakeRow(made++);
    }
}

void RowReducer::MakeRow(int y) {
    const auto& s = ys[static_cast<std::size_t>(y)];
    std::uint8_t* dst = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(outW) * 4;
    for (int x = 0; x < outW; ++x) {
        float r = 0, g = 0, b = 0, a = 0;
        for (std::size_t k = 0; k < s.weights.size(); ++k) {
            const float* p = RowAt(s.first + static_cast<int>(k)) + static_cast<std::size_t>(x) * 4;
            const float w = s.weights[k];
            r += w * p[0];
            g += w * p[1];
            b += w * p[2];
            a += w * p[3];
        }
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        // Colours were weighted by alpha (0..255 here), so divide it back out.
        dst[x * 4] = a > 0 ? byte(r / a) : 0;
        dst[x * 4 + 1] = a > 0 ? byte(g / a) : 0;
        dst[x * 4 + 2] = a > 0 ? byte(b / a) : 0;
        dst[x * 4 + 3] = byte(a);
    }
}

void ReduceRgba(const std::uint8_t* pixels, int width, int height, int pitch, std::uint8_t* out, int outW,
                int outH) {
    RowReducer reducer(width, height, out, outW, outH);
    for (int y = 0; y < height; ++y) reducer.AddRow(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
}

}  // namespace engine
