#include "GlyphsCheck.h"

#include <cstdint>
#include <cstdio>

#include "engine/ui/TextSegments.h"

namespace glyphs_check {

namespace {
std::uint32_t Read(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}
}  // namespace

std::set<char32_t> MappedCharacters(const std::string& b) {
    std::set<char32_t> out;
    if (b.size() < 12) return out;
    const std::uint32_t tables = Read(b, 4, 2);
    std::size_t cmap = 0;
    for (std::uint32_t t = 0; t < tables && 12 + 16 * (t + 1) <= b.size(); ++t)
        if (b.compare(12 + 16 * t, 4, "cmap") == 0) cmap = Read(b, 12 + 16 * t + 8, 4);
    if (cmap == 0 || cmap + 4 > b.size()) return out;
    const std::uint32_t subtables = Read(b, cmap + 2, 2);
    for (std::uint32_t s = 0; s < subtables && cmap + 4 + 8 * (s + 1) <= b.size(); ++s) {
        const std::uint32_t platform = Read(b, cmap + 4 + 8 * s, 2), encoding = Read(b, cmap + 6 + 8 * s, 2);
        if (platform == 1) continue;  // old Macintosh tables
        (void)encoding;
        const std::size_t at = cmap + Read(b, cmap + 8 + 8 * s, 4);
        if (at + 4 > b.size()) continue;
        const std::uint32_t format = Read(b, at, 2);
        if (format == 4 && at + 14 <= b.size()) {
            const std::size_t segs = Read(b, at + 6, 2) / 2;
            const std::size_t ends = at + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                              offsets = deltas + 2 * segs;
            if (offsets + 2 * segs > b.size()) continue;
            for (std::size_t k = 0; k < segs; ++k) {
                const std::uint32_t first = Read(b, starts + 2 * k, 2), last = Read(b, ends + 2 * k, 2);
                const std::uint32_t delta = Read(b, deltas + 2 * k, 2), offset = Read(b, offsets + 2 * k, 2);
                for (std::uint32_t c = first; c <= last && c != 0xFFFF; ++c) {
                    std::uint32_t glyph;
                    if (offset == 0) {
                        glyph = (c + delta) & 0xFFFF;
                    } else {
                        const std::size_t g = offsets + 2 * k + offset + 2 * (c - first);
                        glyph = g + 2 <= b.size() ? Read(b, g, 2) : 0;
                        if (glyph) glyph = (glyph + delta) & 0xFFFF;
                    }
                    if (glyph) out.insert(c);
                }
            }
        } else if (format == 12 && at + 16 <= b.size()) {
            const std::uint32_t groups = Read(b, at + 12, 4);
            for (std::uint32_t g = 0; g < groups && at + 16 + 12 * (g + 1) <= b.size(); ++g) {
                const std::uint32_t first = Read(b, at + 16 + 12 * g, 4), last = Read(b, at + 20 + 12 * g, 4);
                for (std::uint32_t c = first; c <= last && c < 0x110000 && c - first < 0x10000; ++c)
                    out.insert(c);
            }
        }
    }
    return out;
}

void Check(const std::string& file, const std::string& path, const std::string& text,
           const std::vector<std::vector<const Face*>>& chains, std::vector<std::string>& problems,
           std::size_t& reported) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = engine::text::Next(text, i);
        if (c < 0x20 || c == 0x200C || c == 0x200D) continue;  // line ends, joiners
        for (const auto& chain : chains) {
            bool found = false;
            for (const Face* f : chain) found = found || f->characters.count(c);
            if (found) continue;
            if (reported++ >= 5) return;  // a few name the fault; a font not cut at all would list hundreds
            std::string faces;
            for (const Face* f : chain) faces += (faces.empty() ? "" : ", ") + f->label;
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            std::string ch;
            engine::text::Append(c, ch);
            problems.push_back(file + ": " + path + ": \"" + ch + "\" (" + code +
                               ") is in none of its fonts (" + faces +
                               "); cut them again: /usr/bin/python3 tools/fonts/subset.py");
            break;
        }
    }
}

}  // namespace glyphs_check
