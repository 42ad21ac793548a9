#include "engine/ui/TextSegments.h"

#include <algorithm>

namespace engine::text {

namespace {
struct Range {
    char32_t from, to;
};
template <std::size_t N>
bool In(const Range (&table)[N], char32_t c) {
    for (const Range& r : table)
        if (c >= r.from && c <= r.to) return true;
    return false;
}

// Nonspacing, spacing and enclosing marks of the scripts we ship, the joiners and the
// variation selectors.
constexpr Range kMarks[] = {{0x0300, 0x036F}, {0x0483, 0x0489}, {0x0610, 0x061A}, {0x064B, 0x065F},
                            {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8},
                            {0x06EA, 0x06ED}, {0x0900, 0x0903}, {0x093A, 0x093C}, {0x093E, 0x094F},
                            {0x0951, 0x0957}, {0x0962, 0x0963}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
                            {0x200C, 0x200D}, {0x20D0, 0x20FF}, {0x3099, 0x309A}, {0xFE00, 0xFE0F},
                            {0xFE20, 0xFE2F}};
constexpr Range kIdeographic[] = {{0x2E80, 0x2FFF}, {0x3040, 0x30FF}, {0x3100, 0x31FF}, {0x3400, 0x4DBF},
                                  {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF00, 0xFFEF}, {0x20000, 0x3FFFF}};
// May not begin a line: closing punctuation, small kana, iteration and prolonged sound marks.
constexpr char32_t kNoBreakBefore[] = {
    U')',   U']',   U'}',   U'!',   U'?',   U',',   U'.',   U':',   U';',   U'%',   0x2019, 0x201D, 0x3001,
    0x3002, 0xFF0C, 0xFF0E, 0xFF09, 0x300D, 0x300F, 0x3011, 0x3015, 0x3009, 0x300B, 0xFF3D, 0xFF5D, 0x30FB,
    0x30FC, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x309D,
    0x309E, 0x30FD, 0x30FE, 0x3005, 0xFF01, 0xFF1F, 0xFF1A, 0xFF1B, 0x301C, 0x2010, 0x2013};
// May not end a line: opening brackets and quotes.
constexpr char32_t kNoBreakAfter[] = {U'(',   U'[',   U'{',   0x2018, 0x201C, 0xFF08, 0x300C,
                                      0x300E, 0x3010, 0x3014, 0x3008, 0x300A, 0xFF3B, 0xFF5B};
// Glue: no break on either side (no-break spaces, word joiner).
constexpr char32_t kGlue[] = {0x00A0, 0x202F, 0x2007, 0x2060, 0xFEFF};

template <std::size_t N>
bool OneOf(const char32_t (&list)[N], char32_t c) {
    return std::find(std::begin(list), std::end(list), c) != std::end(list);
}
bool IsSpace(char32_t c) {
    return c == U' ' || c == 0x3000;
}
constexpr char32_t kVirama = 0x094D;
bool IsDevanagariConsonant(char32_t c) {
    return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F);
}
}  // namespace

bool IsMark(char32_t c) {
    return In(kMarks, c);
}
bool IsArabic(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F);
}
bool IsDevanagari(char32_t c) {
    return c >= 0x0900 && c <= 0x097F;
}
bool IsIdeographic(char32_t c) {
    return In(kIdeographic, c);
}

std::vector<std::size_t> ClusterStarts(std::string_view s) {
    std::vector<std::size_t> out;
    char32_t previous = 0, beforePrevious = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t c = Next(s, i);
        // Marks stay with their base; a consonant after a virama joins the conjunct; the
        // character after a zero-width joiner stays with it.
        bool extends =
            !out.empty() &&
            (IsMark(c) || previous == 0x200D ||
             (previous == kVirama && IsDevanagariConsonant(c) && IsDevanagariConsonant(beforePrevious)));
        if (!extends) out.push_back(at);
        beforePrevious = previous;
        previous = c;
    }
    return out;
}

std::vector<std::string> Clusters(std::string_view s) {
    std::vector<std::string> out;
    const auto starts = ClusterStarts(s);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : s.size();
        out.emplace_back(s.substr(starts[k], end - starts[k]));
    }
    return out;
}

std::string_view CutToBytes(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    std::size_t cut = 0;
    for (std::size_t start : ClusterStarts(s)) {
        if (start > maxBytes) break;
        cut = start;
    }
    if (cut == 0) {
        // One cluster longer than the room: cut between its code points.
        for (std::size_t i = 0; i < s.size();) {
            Next(s, i);
            if (i > maxBytes) break;
            cut = i;
        }
    }
    return s.substr(0, cut);
}

std::vector<std::size_t> LineBreaks(std::string_view paragraph) {
    std::vector<std::size_t> out;
    const auto starts = ClusterStarts(paragraph);
    char32_t a = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        std::size_t i = starts[k];
        const char32_t b = Next(paragraph, i);
        if (k > 0) {
            bool allowed;
            if (IsSpace(a))
                allowed = !IsSpace(b);
            else if (IsSpace(b) || OneOf(kGlue, a) || OneOf(kGlue, b) || OneOf(kNoBreakBefore, b) ||
                     OneOf(kNoBreakAfter, a))
                allowed = false;
            else
                allowed = IsIdeographic(a) || IsIdeographic(b);
            if (allowed) out.push_back(starts[k]);
        }
        // The cluster's base decides (a mark or joiner takes its base's class).
        a = b;
    }
    return out;
}

bool NeedsRoom(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0xD6 && c <= 0xE0) return true;  // lead bytes of U+0580 to U+097F (and a little around)
    return false;
}

const char* ScriptOf(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const char32_t c = Next(s, i);
        if (IsArabic(c)) return "Arab";
        if (IsDevanagari(c)) return "Deva";
        if (IsIdeographic(c)) return "Jpan";
        if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F)) return "Latn";
        if (c >= 0x0400 && c <= 0x04FF) return "Cyrl";
    }
    return "";
}

}  // namespace engine::text
