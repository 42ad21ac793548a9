#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/PictureFile.h"

using engine::ReadPngSize;
using engine::ReduceRgba;

namespace {

std::string Be32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    return s;
}

std::filesystem::path TempFile(const char* name, const std::string& bytes) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

std::string Header(std::uint32_t w, std::uint32_t h) {
    return kSignature + Be32(13) + "IHDR" + Be32(w) + Be32(h) + "\x08\x06";
}

TEST(PictureFile, ReadsTheSizeFromTheHeaderAndRefusesWhatIsNoPng) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        int w, h;
    } cases[] = {
        {"size-ok.png", Header(720, 480), true, 720, 480},
        {"size-truncated.png", Header(720, 480).substr(0, 20), false, 0, 0},
        {"size-not-png.png", "GIF89a" + std::string(40, '\0'), false, 0, 0},
        {"size-zero.png", Header(0, 480), false, 0, 0},
        {"size-huge.png", Header(0x7fffffff, 16), false, 0, 0},
        {"size-wrong-chunk.png", kSignature + Be32(13) + "IDAT" + Be32(10) + Be32(10), false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = -1, h = -1;
        EXPECT_EQ(ReadPngSize(TempFile(c.name, c.bytes), w, h), c.ok) << c.name;
        EXPECT_EQ(w, c.w) << c.name;
        EXPECT_EQ(h, c.h) << c.name;
    }
    int w = 0, h = 0;
    EXPECT_FALSE(ReadPngSize(std::filesystem::temp_directory_path() / "no-such-picture.png", w, h));
}

// Pixels are r, g, b, a.
using Pixels = std::vector<std::uint8_t>;

Pixels Reduce(const Pixels& in, int w, int h, int outW, int outH) {
    Pixels out(static_cast<std::size_t>(outW * outH * 4), 0xAB);
    ReduceRgba(in.data(), w, h, w * 4, out.data(), outW, outH);
    return out;
}

TEST(PictureFile, TransparentPixelsDoNotDarkenWhatTheyAreAveragedWith) {
    // Opaque red beside transparent black: half-covered red, not dark red.
    const Pixels in = {255, 0, 0, 255, 0, 0, 0, 0};
    EXPECT_EQ(Reduce(in, 2, 1, 1, 1), (Pixels{255, 0, 0, 128}));
    // All transparent stays transparent.
    EXPECT_EQ(Reduce(Pixels(16, 0), 2, 2, 1, 1), (Pixels{0, 0, 0, 0}));
}

TEST(PictureFile, EachOutputPixelAveragesTheAreaItCovers) {
    // A 4 x 4 black and white checkerboard halves into four mid greys.
    Pixels board;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            board.insert(board.end(), {v, v, v, 255});
        }
    const Pixels halved = Reduce(board, 4, 4, 2, 2);
    for (std::size_t i = 0; i < halved.size(); i += 4) {
        EXPECT_EQ(halved[i], 128) << i;
        EXPECT_EQ(halved[i + 3], 255) << i;
    }
    // Three pixels into two: each output covers one and a half source pixels.
    const Pixels row = {0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    EXPECT_EQ(Reduce(row, 3, 1, 2, 1), (Pixels{85, 85, 85, 255, 85, 85, 85, 255}));
    // The same size is a copy; the row pitch may be wider than the pixels.
    const Pixels padded = {1, 2, 3, 4, 9, 9, 9, 9, 5, 6, 7, 8, 9, 9, 9, 9};
    Pixels out(8, 0);
    ReduceRgba(padded.data(), 1, 2, 8, out.data(), 1, 2);
    EXPECT_EQ(out, (Pixels{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
