#include "MediaCheck.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"

namespace media_check {

namespace {

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint32_t Be(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Music loops (files named music_*) play end to start again: a step there is a click at
// every turn. The join is measured as the second difference across it (what the ear hears as
// a click) against the 99.9th percentile of the same anywhere else in the file.
bool IsLoop(const std::filesystem::path& file) {
    return file.stem().string().rfind("music_", 0) == 0;
}

std::string LoopJoin(const std::vector<float>& interleaved, int channels) {
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    if (frames < 1024) return "";
    auto at = [&](std::size_t i, int c) {
        return interleaved[(i % frames) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
    };
    float join = 0;
    std::vector<float> rest;
    rest.reserve(interleaved.size());
    for (int c = 0; c < channels; ++c) {
        for (std::size_t i = frames - 1; i <= frames; ++i)  // the last sample and the first
            join = std::max(join, std::fabs(at(i + 1, c) - 2 * at(i, c) + at(i - 1, c)));
        for (std::size_t i = 1; i + 1 < frames; ++i)
            rest.push_back(std::fabs(at(i + 1, c) - 2 * at(i, c) + at(i - 1, c)));
    }
    const auto nth = rest.begin() + static_cast<std::ptrdiff_t>(rest.size() * 999 / 1000);
    std::nth_element(rest.begin(), nth, rest.end());
    const float usual = *nth;
    if (join <= 2 * usual + 1e-4f) return "";
    char why[160];
    std::snprintf(why, sizeof why,
                  "the loop clicks where it joins: second difference %.4f there against %.4f (99.9th "
                  "percentile) in the rest of the file",
                  join, usual);
    return why;
}

std::string Wav(const std::string& b, bool loop) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return "not a WAVE file";
    bool haveFormat = false;
    std::uint32_t channels = 0, rate = 0, align = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint64_t size = Le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return "chunk '" + b.substr(at, 4) + "' runs past the end (truncated)";
        if (b.compare(at, 4, "fmt ") == 0) {
            if (size < 16) return "the format chunk is too short";
            const std::uint32_t format = Le(b, at + 8, 2);
            channels = Le(b, at + 10, 2);
            rate = Le(b, at + 12, 4);
            align = Le(b, at + 20, 2);
            bits = Le(b, at + 22, 2);
            if (format != 1 && format != 3 && format != 0xFFFE)
                return "not PCM samples (format " + std::to_string(format) + ")";
            if (channels == 0 || rate == 0 || bits == 0 || align != channels * ((bits + 7) / 8))
                return "the format chunk is inconsistent";
            haveFormat = true;
        } else if (b.compare(at, 4, "data") == 0) {
            if (!haveFormat) return "samples before the format chunk";
            if (size == 0) return "no samples";
            if (size % align != 0) return "the samples end inside a frame (truncated)";
            if (!loop || bits != 16) return "";
            std::vector<float> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] =
                    static_cast<float>(static_cast<std::int16_t>(Le(b, at + 8 + 2 * i, 2))) / 32768.f;
            return LoopJoin(samples, static_cast<int>(channels));
        }
        at += 8 + size + (size & 1);
    }
    return haveFormat ? "no data chunk" : "no format chunk";
}

// A stream cut short still decodes up to the cut; its last page is then incomplete or lacks
// the end-of-stream mark.
bool OggEndsWhole(const std::string& b) {
    const std::size_t last = b.rfind("OggS");
    if (last == std::string::npos || last + 27 > b.size()) return false;
    const std::size_t segments = static_cast<unsigned char>(b[last + 26]);
    if (last + 27 + segments > b.size()) return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(b[last + 27 + i]);
    return last + 27 + segments + body == b.size() && (b[last + 5] & 0x04) != 0;
}

std::string Ogg(const std::filesystem::path& file, const std::string& bytes, bool loop) {
    OggVorbis_File vf;
    if (ov_fopen(file.string().c_str(), &vf) != 0) return "not an Ogg Vorbis stream";
    if (!OggEndsWhole(bytes)) {
        ov_clear(&vf);
        return "the stream ends without its last page (truncated)";
    }
    std::string problem;
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels <= 0 || info->rate <= 0) problem = "no audio stream";
    long total = 0;
    std::vector<float> samples;  // kept for loops only
    int section = 0;
    while (problem.empty()) {
        float** pcm = nullptr;
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            problem = got == OV_HOLE ? "data is missing or damaged" : "the stream cannot be decoded";
            break;
        }
        total += got;
        const int channels = ov_info(&vf, -1)->channels;
        if (loop && channels == info->channels)
            for (long i = 0; i < got; ++i)
                for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
    }
    if (problem.empty() && total == 0) problem = "no samples";
    if (problem.empty() && loop) problem = LoopJoin(samples, info->channels);
    ov_clear(&vf);
    return problem;
}

}  // namespace

std::string Png(const std::filesystem::path& file) {
    std::string bytes;
    if (!engine::Resources::ReadTextFile(file, bytes)) return "cannot be read";
    if (bytes.empty()) return "empty";
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return std::string("not a readable PNG picture: ") + image.message;
    image.format = PNG_FORMAT_RGBA;
    // Textures of phones stop at 8192 pixels a side; the pixel cap also bounds the check's memory.
    if (image.width == 0 || image.height == 0 || image.width > 8192 || image.height > 8192 ||
        std::uint64_t{image.width} * image.height > 16u * 1024 * 1024) {
        png_image_free(&image);
        return "a picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               " pixels (at most 8192 a side and 16 million in all)";
    }
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return "the pixels cannot be decoded: " + message;
    }
    return "";
}

std::string Sound(const std::filesystem::path& file) {
    std::string bytes;
    if (!engine::Resources::ReadTextFile(file, bytes)) return "cannot be read";
    if (bytes.empty()) return "empty";
    return file.extension() == ".wav" ? Wav(bytes, IsLoop(file)) : Ogg(file, bytes, IsLoop(file));
}

std::string Font(const std::filesystem::path& file) {
    std::string b;
    if (!engine::Resources::ReadTextFile(file, b)) return "cannot be read";
    if (b.empty()) return "empty";
    if (b.size() < 12) return "too short for a font";
    const std::uint32_t tag = Be(b, 0, 4);
    if (tag != 0x00010000 && b.compare(0, 4, "OTTO") != 0 && b.compare(0, 4, "true") != 0)
        return "not a TrueType or OpenType font";
    const std::uint32_t tables = Be(b, 4, 2);
    if (tables == 0 || 12 + 16ull * tables > b.size()) return "the table directory runs past the end";
    bool head = false, cmap = false;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
        const std::uint64_t offset = Be(b, at + 8, 4), length = Be(b, at + 12, 4);
        if (offset + length > b.size())
            return "table '" + b.substr(at, 4) + "' runs past the end (truncated)";
        head = head || b.compare(at, 4, "head") == 0;
        cmap = cmap || b.compare(at, 4, "cmap") == 0;
    }
    if (!head || !cmap) return "no character map or header table";
    return "";
}

std::string FontRenders(const std::filesystem::path& file, const std::vector<char32_t>& characters) {
    std::string b;
    if (!engine::Resources::ReadTextFile(file, b)) return "cannot be read";
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return "FreeType cannot start";
    // Freeing the library frees the face with it.
    const std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> owner(library, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (const FT_Error e = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(b.data()),
                                              static_cast<FT_Long>(b.size()), 0, &face))
        return "FreeType cannot load it (error " + std::to_string(e) + ")";
    if (FT_Set_Pixel_Sizes(face, 0, 48) != 0) return "FreeType cannot size it";
    // Whether each language finds its characters in its own chain of faces is the glyph
    // check's; here every glyph the face has for the texts must draw.
    std::vector<char32_t> broken;
    for (char32_t ch : characters) {
        const FT_UInt glyph = FT_Get_Char_Index(face, ch);
        if (glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) broken.push_back(ch);
    }
    const auto list = [](const std::vector<char32_t>& chars) {
        std::string out;
        char code[16];
        for (std::size_t i = 0; i < chars.size() && i < 12; ++i) {
            std::snprintf(code, sizeof code, "%sU+%04X", i ? ", " : "", static_cast<unsigned>(chars[i]));
            out += code;
        }
        if (chars.size() > 12) out += " and " + std::to_string(chars.size() - 12) + " more";
        return out;
    };
    return broken.empty() ? "" : "FreeType cannot render " + list(broken);
}

}  // namespace media_check
