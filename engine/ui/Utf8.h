// Utf8: reading and writing the code points of UTF-8 text, and folding letters for matching,
// in one place so every reader of text (layout, input, search, sorting, the letters mode, the
// save file) agrees on what a character is. Readers choose what an ill-formed byte becomes:
// `Next` keeps a stray byte as itself (layout and matching go on), `Decode` reports it and
// `Sanitized` replaces it with U+FFFD (text that must stay valid for the next reader).
// Where text may be cut (clusters, line breaks) is in TextSegments.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::text {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t value;      // kReplacement when not valid
    std::size_t length;  // bytes read; for an ill-formed sequence its longest ill-formed start, at least 1
    bool valid;
};
// The code point at byte `i` (< s.size()), strictly: no overlong forms, no surrogates, nothing
// above U+10FFFF. Inline: every reader of text runs it once a character.
inline Decoded Decode(std::string_view s, std::size_t i) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1, true};
    // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    }
    if (need == 0) return {kReplacement, 1, false};
    char32_t c = lead & (0x3F >> need);
    std::size_t n = 1;
    for (; n <= need; ++n) {
        if (i + n >= s.size() || byte(i + n) < lo || byte(i + n) > hi) return {kReplacement, n, false};
        c = (c << 6) | (byte(i + n) & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    return {c, n, true};
}

// The code point starting at byte `i`; `i` moves past it. A byte that starts no well-formed
// sequence reads as itself, alone.
char32_t Next(std::string_view s, std::size_t& i);
// The start of the code point that ends at `end` (> 0): stray continuation bytes go one at a time.
std::size_t PreviousStart(std::string_view s, std::size_t end);
// Code points as `Next` reads them.
std::size_t CodePointCount(std::string_view s);

void Append(char32_t c, std::string& out);
// Writes `c` into `out` without allocating; the number of bytes, 0 for what UTF-8 cannot hold
// (a surrogate, anything above U+10FFFF). `Append` then adds nothing.
std::size_t Encode(char32_t c, char (&out)[4]);

bool IsValid(std::string_view s);
// `s` with each ill-formed part replaced by U+FFFD (one per longest ill-formed start).
std::string Sanitized(std::string_view s);

// Case and accents, the same on every device (no culture: no Turkish dotted i). Latin
// (Basic, Latin-1, Extended-A), Greek and Cyrillic; every other code point stays.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
// The letter without its accent, case kept: É is E, ł is l, Ё is Е; ß, æ, þ and the like
// become their nearest plain letter (s, a, t).
char32_t WithoutAccent(char32_t c);
// For matching typed text against names: Latin and Cyrillic letters in lower case without
// accent, typographic apostrophes as '.
char32_t Fold(char32_t c);
// The text folded code point by code point; combining accents (U+0300 to U+036F) dropped and
// ill-formed bytes read as U+FFFD, so "cote", "CÔTE" and "Co\u0302te" fold alike.
std::u32string Folded(std::string_view s);

}  // namespace engine::text
