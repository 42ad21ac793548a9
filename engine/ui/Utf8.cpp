/*
 * Walks, checks and writes UTF-8 text, and maps letters to their other case or to their base
 * letter so that words can be matched whatever their accents. The reading functions lean on one
 * decoder, which reports whether a sequence is well formed and how many bytes it spans. Folding
 * lower-cases a letter first and then looks up its base, since the tables are meant for lower-case
 * letters. Nothing here keeps state between calls; the tables are constant.
 */
#include "engine/ui/Utf8.h"

#include <iterator>

namespace engine::text {

// Needs `i` < size. A malformed byte is returned as its own value and passed alone, so loops over
// broken text still reach the end.
char32_t Next(std::string_view s, std::size_t& i) {
    const Decoded d = Decode(s, i);
    if (!d.valid) return static_cast<unsigned char>(s[i++]);
    i += d.length;
    return d.value;
}

// Steps back over continuation bytes to a lead byte, and accepts it only if its sequence ends
// exactly at `end`. For C3 A9 with `end` 2 it returns 0; for 'a' followed by a stray A9 it returns
// 1, the stray byte alone. `end` must be above 0.
std::size_t PreviousStart(std::string_view s, std::size_t end) {
    for (std::size_t back = 1; back <= 4 && back <= end; ++back) {
        const auto b = static_cast<unsigned char>(s[end - back]);
        if ((b & 0xC0) == 0x80) continue;
        const Decoded d = Decode(s, end - back);
        return d.valid && d.length == back ? end - back : end - 1;
    }
    return end - 1;
}

std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) Next(s, i);
    return n;
}

// Returns the number of bytes written, or 0 for surrogates and values past U+10FFFF, which UTF-8
// can't hold. U+00E9 becomes C3 A9: the top bits, 3, go into the lead byte and the low six, 0x29,
// into the second.
std::size_t Encode(char32_t c, char (&out)[4]) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c >= 0xD800 && c <= 0xDFFF) return 0;
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    if (c < 0x110000) {
        out[0] = static_cast<char>(0xF0 | (c >> 18));
        out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
        return 4;
    }
    return 0;
}

void Append(char32_t c, std::string& out) {
    char bytes[4];
    // A code point that can't be encoded has length 0 and adds nothing.
    out.append(bytes, Encode(c, bytes));
}

bool IsValid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const Decoded d = Decode(s, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

std::string Sanitized(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t kept = 0;  // well-formed bytes from here on are copied in one piece
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const Decoded d = Decode(s, i);
        if (!d.valid) {
            // Copies the good run before the bad bytes, then restarts the run after them. Text
            // without errors is copied once, after the loop.
            out.append(s.substr(kept, i - kept));
            Append(kReplacement, out);
            kept = i + d.length;
        }
        i += d.length;
    }
    out.append(s.substr(kept));
    return out;
}

namespace {

// Base letters of the lower-case letters of U+00C0..U+017F; '\0' keeps the character.
constexpr char32_t kLatin1[] =
    U"aaaaaaaceeeeiiii"    // C0-CF
    U"dnooooo\0ouuuuyts"   // D0-DF (D7 multiplication sign kept; DE thorn as t, DF sharp s as s)
    U"aaaaaaaceeeeiiii"    // E0-EF
    U"dnooooo\0ouuuuyty";  // F0-FF (F7 division sign kept)
constexpr char32_t kExtendedA[] =
    U"aaaaaaccccccccdd"   // 100-10F
    U"ddeeeeeeeeeegggg"   // 110-11F
    U"gggghhhhiiiiiiii"   // 120-12F
    U"iiiijjkkklllllll"   // 130-13F
    U"lllnnnnnnnnnoooo"   // 140-14F
    U"oooorrrrrrssssss"   // 150-15F
    U"ssttttttuuuuuuuu"   // 160-16F
    U"uuuuwwyyyzzzzzzs";  // 170-17F
// The extra 1 is the literal's closing null. A letter lost or added would shift all the entries
// after it.
static_assert(std::size(kLatin1) == 0x40 + 1 && std::size(kExtendedA) == 0x80 + 1);

// Latin Extended-A pairs its cases as (upper, lower) on even, then odd code points, with
// two runs shifted by one.
bool ExtendedAUpper(char32_t c) {
    // In these two runs the upper-case letter is the odd one: 0x139 is upper, 0x13A its lower
    // case. Elsewhere it is the even one, and 0x138, 0x149, 0x178 and 0x17F belong to no pair.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c & 1;
    return (c <= 0x137 || (c >= 0x14A && c <= 0x177)) && !(c & 1);
}

// The base letter of a lower-case letter.
char32_t BaseOfLower(char32_t c) {
    if (c >= 0xC0 && c <= 0xFF) return kLatin1[c - 0xC0] ? kLatin1[c - 0xC0] : c;
    if (c >= 0x100 && c <= 0x17F) return kExtendedA[c - 0x100];
    if (c == 0x450 || c == 0x451) return 0x435;  // ѐ, ё: е
    return c;
}

}  // namespace

char32_t ToUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c < 0xE0) return c;
    if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Tested before the pair rule, which would turn dotless i into U+0130.
        if (c == 0x131) return U'I';
        return c > 0x100 && ExtendedAUpper(c - 1) ? c - 1 : c;
    }
    // Final sigma shares its capital with the ordinary sigma. It must come before the range below,
    // where 0x3C2 - 32 would give 0x3A2, an unassigned code point.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CB) return c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c >= 0x3CD && c <= 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

char32_t ToLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    if (c >= 0x100 && c <= 0x17F) {
        // Like 0x178 below, it has its lower case outside the pair rule, which would give dotless
        // i here.
        if (c == 0x130) return U'i';
        if (c == 0x178) return 0xFF;
        return ExtendedAUpper(c) ? c + 1 : c;
    }
    if (c == 0x3A3) return 0x3C3;
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A4 && c <= 0x3AB)) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c >= 0x38E && c <= 0x38F) return c + 63;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Keeps the case: U+00C9 lowers to U+00E9, whose base is 'e', and goes back up to 'E'. A character
// that lowers to itself gets its base directly.
char32_t WithoutAccent(char32_t c) {
    const char32_t lower = ToLower(c);
    const char32_t base = BaseOfLower(lower);
    return lower == c ? base : ToUpper(base);
}

char32_t Fold(char32_t c) {
    if (c > 0x45F) return c == 0x2018 || c == 0x2019 ? U'\'' : c;  // past Cyrillic nothing folds
    if (c >= 0x370 && c <= 0x3FF) return c;                        // Greek is matched as written
    return BaseOfLower(ToLower(c));
}

// Makes a key for comparing, so both sides must be folded. Its positions count code points and
// don't match byte offsets in `s`.
std::u32string Folded(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        const Decoded d = Decode(s, i);
        i += d.length;
        // Combining accents are dropped, so 'e' followed by U+0301 folds to the same "e" as the
        // single letter U+00E9.
        if (d.value >= 0x300 && d.value <= 0x36F) continue;
        out.push_back(Fold(d.value));
    }
    return out;
}

}  // namespace engine::text
