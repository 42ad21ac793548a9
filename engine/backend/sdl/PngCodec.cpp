#include "engine/backend/sdl/PngCodec.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/assets/PictureFile.h"

namespace engine {

namespace {
// Where a PNG's rows go as libpng hands them out (8-bit BGRA, what a conversion of the
// file to BGRA32 gives). Plain callbacks: nothing that unwinds may cross libpng's frames.
struct PngRows {
    void* context;
    // Told the size; false stops the read.
    bool (*begin)(void* context, int width, int height, bool interlaced);
    std::uint8_t* (*buffer)(void* context, int y);  // where row y is written
    void (*done)(void* context, int y);             // row y is complete
};

void PngError(png_structp png, png_const_charp message) {
    auto* why = static_cast<char*>(png_get_error_ptr(png));
    std::snprintf(why, 256, "%s", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// Reads the file row by row; `why` (256 bytes) says what failed.
bool ReadPng(std::FILE* file, const PngRows& rows, char* why) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, why, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unusual size");
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_error(png, "unexpected pixel layout");
    const int width = static_cast<int>(w), height = static_cast<int>(h);
    if (!rows.begin(rows.context, width, height, passes > 1)) png_error(png, "out of memory");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            png_read_row(png, rows.buffer(rows.context, y), nullptr);
            if (passes == 1) rows.done(rows.context, y);
        }
    if (passes > 1)
        for (int y = 0; y < height; ++y) rows.done(rows.context, y);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

SDL_Surface* DecodePng(const std::string& file, int width, int height, std::string& error) {
    struct Target {
        int wantW = 0, wantH = 0;
        SDL_Surface* surface = nullptr;
        std::vector<std::uint8_t> rows;  // one row, or all of an interlaced file, when reducing
        std::optional<RowReducer> reducer;
        int fileW = 0;
        bool whole = false;
    } target;
    target.wantW = width;
    target.wantH = height;
    PngRows sink{&target,
                 [](void* c, int w, int h, bool interlaced) {
                     auto& t = *static_cast<Target*>(c);
                     try {
                         const bool reduce = t.wantW < w || t.wantH < h;
                         const int ow = reduce ? std::clamp(t.wantW, 1, w) : w;
                         const int oh = reduce ? std::clamp(t.wantH, 1, h) : h;
                         t.surface = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_BGRA32);
                         if (!t.surface) return false;
                         t.fileW = w;
                         t.whole = interlaced;
                         if (reduce) {
                             if (t.surface->pitch != ow * 4) return false;
                             t.rows.resize(static_cast<std::size_t>(w) * 4 * (interlaced ? static_cast<std::size_t>(h) : 1));
                             t.reducer.emplace(w, h, static_cast<std::uint8_t*>(t.surface->pixels), ow, oh);
                         }
                         return true;
                     } catch (...) {
                         return false;
                     }
                 },
                 [](void* c, int y) {
                     auto& t = *static_cast<Target*>(c);
                     if (!t.reducer)
                         return static_cast<std::uint8_t*>(t.surface->pixels) +
                                static_cast<std::ptrdiff_t>(y) * t.surface->pitch;
                     return t.rows.data() + (t.whole ? static_cast<std::size_t>(y) * static_cast<std::size_t>(t.fileW) * 4 : 0);
                 },
                 [](void* c, int y) {
                     auto& t = *static_cast<Target*>(c);
                     if (t.reducer)
                         t.reducer->AddRow(t.rows.data() +
                                           (t.whole ? static_cast<std::size_t>(y) * static_cast<std::size_t>(t.fileW) * 4 : 0));
                 }};
    char why[256] = "cannot be opened";
    std::FILE* f = std::fopen(file.c_str(), "rb");
    const bool ok = f && ReadPng(f, sink, why);
    if (f) std::fclose(f);
    if (!ok) {
        SDL_FreeSurface(target.surface);
        error = file + ": not a readable PNG picture (" + why + ")";
        return nullptr;
    }
    return target.surface;
}

bool WritePng(const std::filesystem::path& path, const SDL_Surface* s) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(s->w);
    image.height = static_cast<png_uint_32>(s->h);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.string().c_str(), 0, s->pixels, s->pitch, nullptr) != 0;
    if (!ok) SDL_SetError("%s", image.message);
    png_image_free(&image);
    return ok;
}

}  // namespace engine
