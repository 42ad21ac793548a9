// PNG decoding for the desktop backend: every kind of PNG file comes out as the same BGRA
// pixels, at the file's size or reduced with ReduceRgba's filter while it is read.
#if MAPPORA_TEST_SDL
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/PictureFile.h"
#include "engine/backend/sdl/PngCodec.h"

using namespace engine;

namespace {

constexpr int kW = 4, kH = 3;

struct Kind {
    const char* what;
    int colorType, depth;
    bool interlaced;
};

// Samples of pixel i (0..kW*kH-1) in the file's own layout, and the BGRA the game must see.
std::vector<unsigned char> FileRow(const Kind& k, int y, std::vector<unsigned char>& bgra) {
    std::vector<unsigned char> row;
    for (int x = 0; x < kW; ++x) {
        const int i = y * kW + x;
        const unsigned char r = static_cast<unsigned char>(40 * i + 7), g = static_cast<unsigned char>(255 - 20 * i),
                            b = static_cast<unsigned char>(90 + 13 * i), a = static_cast<unsigned char>(i * 23);
        switch (k.colorType) {
            case PNG_COLOR_TYPE_RGB_ALPHA: row.insert(row.end(), {r, g, b, a}); bgra.insert(bgra.end(), {b, g, r, a}); break;
            case PNG_COLOR_TYPE_RGB: row.insert(row.end(), {r, g, b}); bgra.insert(bgra.end(), {b, g, r, 255}); break;
            case PNG_COLOR_TYPE_GRAY:  // 16 bits: the low byte is dropped
                row.insert(row.end(), {r, static_cast<unsigned char>(i)});
                bgra.insert(bgra.end(), {r, r, r, 255});
                break;
            case PNG_COLOR_TYPE_GRAY_ALPHA: row.insert(row.end(), {g, a}); bgra.insert(bgra.end(), {g, g, g, a}); break;
            case PNG_COLOR_TYPE_PALETTE: {  // entry i % 4; entries 0 and 1 see-through
                const int e = i % 4;
                row.push_back(static_cast<unsigned char>(e));
                const unsigned char alpha[4] = {0, 128, 255, 255};
                bgra.insert(bgra.end(), {static_cast<unsigned char>(10 + e), static_cast<unsigned char>(30 * e),
                                         static_cast<unsigned char>(60 * e), alpha[e]});
                break;
            }
        }
    }
    return row;
}

std::vector<unsigned char> Write(const std::filesystem::path& path, const Kind& k) {
    std::vector<unsigned char> bgra;
    std::vector<std::vector<unsigned char>> rows;
    for (int y = 0; y < kH; ++y) rows.push_back(FileRow(k, y, bgra));
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, kW, kH, k.depth, k.colorType, k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4];
        for (int e = 0; e < 4; ++e)
            palette[e] = {static_cast<png_byte>(60 * e), static_cast<png_byte>(30 * e), static_cast<png_byte>(10 + e)};
        png_set_PLTE(png, info, palette, 4);
        png_byte trns[2] = {0, 128};
        png_set_tRNS(png, info, trns, 2, nullptr);
    }
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return bgra;
}

std::vector<unsigned char> Pixels(SDL_Surface* s) {
    std::vector<unsigned char> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + s->w * 4);
    }
    return out;
}

TEST(PngCodec, EveryKindOfFileDecodesToTheSamePixelsWholeOrReduced) {
    const Kind kinds[] = {
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
        {"RGB", PNG_COLOR_TYPE_RGB, 8, false},
        {"grey, 16 bits", PNG_COLOR_TYPE_GRAY, 16, false},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false},
    };
    const auto file = std::filesystem::temp_directory_path() / "mappora-png-codec.png";
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const std::vector<unsigned char> expected = Write(file, k);
        std::string error;
        SDL_Surface* whole = DecodePng(file.string(), kW, kH, error);
        ASSERT_NE(whole, nullptr) << error;
        EXPECT_EQ(whole->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_BGRA32));
        EXPECT_EQ(Pixels(whole), expected);
        SDL_FreeSurface(whole);

        SDL_Surface* small = DecodePng(file.string(), 3, 2, error);
        ASSERT_NE(small, nullptr) << error;
        ASSERT_EQ(small->w, 3);
        ASSERT_EQ(small->h, 2);
        std::vector<unsigned char> reduced(3 * 2 * 4);
        ReduceRgba(expected.data(), kW, kH, kW * 4, reduced.data(), 3, 2);
        EXPECT_EQ(Pixels(small), reduced);
        SDL_FreeSurface(small);
    }
    std::filesystem::remove(file);
}

TEST(PngCodec, AFileThatIsNotAPictureGivesNothingAndSaysWhich) {
    const auto file = std::filesystem::temp_directory_path() / "mappora-png-codec-bad.png";
    std::ofstream(file) << "\x89PNG\r\n\x1a\n not really";
    std::string error;
    EXPECT_EQ(DecodePng(file.string(), 10, 10, error), nullptr);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(DecodePng((file.string() + ".missing"), 10, 10, error), nullptr);
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(file);
}

}  // namespace
#endif
