#include "progress/SearchText.h"

#include <algorithm>

namespace {

// Base letters of U+00C0..U+017F (Latin-1 Supplement letters and Latin Extended-A), lower
// case; '\0' keeps the character as it is.
constexpr std::u32string_view kLatin1 =
    U"aaaaaaaceeeeiiii"    // C0-CF
    U"dnooooo\0ouuuuyts"   // D0-DF (D7 multiplication sign kept; DE thorn as t, DF sharp s as s)
    U"aaaaaaaceeeeiiii"    // E0-EF
    U"dnooooo\0ouuuuyty";  // F0-FF (F7 division sign kept)
constexpr std::u32string_view kExtendedA =
    U"aaaaaaccccccccdd"   // 100-10F
    U"ddeeeeeeeeeegggg"   // 110-11F
    U"gggghhhhiiiiiiii"   // 120-12F
    U"iiiijjkkklllllll"   // 130-13F
    U"lllnnnnnnnnnoooo"   // 140-14F
    U"oooorrrrrrssssss"   // 150-15F
    U"ssttttttuuuuuuuu"   // 160-16F
    U"uuuuwwyyyzzzzzzs";  // 170-17F

char32_t FoldChar(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xFF) {
        char32_t b = kLatin1[c - 0xC0];
        return b ? b : c;
    }
    if (c >= 0x100 && c <= 0x17F) return kExtendedA[c - 0x100];
    if (c >= 0x410 && c <= 0x42F)
        c += 0x20;  // А..Я
    else if (c >= 0x400 && c <= 0x40F)
        c += 0x50;                                 // Ѐ..Џ
    if (c == 0x451 || c == 0x450) return 0x435;    // ё, ѐ: е
    if (c == 0x2019 || c == 0x2018) return U'\'';  // typographic apostrophes
    return c;
}

bool IsCombiningMark(char32_t c) {
    return c >= 0x300 && c <= 0x36F;
}

}  // namespace

namespace SearchText {

std::u32string Fold(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = 0xFFFD;
        int len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b >> 5) == 6 && i + 1 < s.size()) {
            c = ((b & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            len = 2;
        } else if ((b >> 4) == 14 && i + 2 < s.size()) {
            c = ((b & 0x0F) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                (static_cast<unsigned char>(s[i + 2]) & 0x3F);
            len = 3;
        } else if ((b >> 3) == 30 && i + 3 < s.size()) {
            c = ((b & 0x07) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3F) << 12) |
                ((static_cast<unsigned char>(s[i + 2]) & 0x3F) << 6) |
                (static_cast<unsigned char>(s[i + 3]) & 0x3F);
            len = 4;
        }
        i += static_cast<std::size_t>(len);
        if (IsCombiningMark(c)) continue;
        out.push_back(FoldChar(c));
    }
    return out;
}

bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    return Fold(haystack).find(Fold(needle)) != std::u32string::npos;
}

}  // namespace SearchText
