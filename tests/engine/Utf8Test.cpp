// Code points, cutting and folding: what every reader of text in the game agrees on.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/ui/TextSegments.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {

// Code points as U+XXXX, space-separated, for readable failures.
std::string Points(std::string_view s) {
    std::string out;
    char buf[16];
    for (std::size_t i = 0; i < s.size();) {
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ",
                      static_cast<unsigned>(text::Next(s, i)));
        out += buf;
    }
    return out;
}

TEST(Utf8, DecodeReadsWellFormedSequencesAndMeasuresIllFormedOnes) {
    struct Case {
        const char* bytes;
        char32_t value;  // kReplacement when ill-formed
        std::size_t length;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", 0xE9, 2},                // é
        {"\xD0\x81", 0x401, 2},               // Ё
        {"\xE0\xA4\x95", 0x915, 3},           // क
        {"\xE2\x82\xAC", 0x20AC, 3},          // €
        {"\xEF\xBF\xBF", 0xFFFF, 3},          // last of the first plane
        {"\xF0\x9F\x98\x80", 0x1F600, 4},     // 😀
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},    // last code point
        {"\x80", text::kReplacement, 1},      // continuation byte alone
        {"\xC0\xAF", text::kReplacement, 1},  // overlong '/'
        {"\xC1\xBF", text::kReplacement, 1},
        {"\xE0\x80\xAF", text::kReplacement, 1},      // overlong, three bytes
        {"\xF0\x80\x80\xAF", text::kReplacement, 1},  // overlong, four bytes
        {"\xED\xA0\x80", text::kReplacement, 1},      // high surrogate
        {"\xED\xBF\xBF", text::kReplacement, 1},      // low surrogate
        {"\xF4\x90\x80\x80", text::kReplacement, 1},  // above U+10FFFF
        {"\xF5\x80\x80\x80", text::kReplacement, 1},
        {"\xFF", text::kReplacement, 1},
        {"\xE2\x82", text::kReplacement, 2},  // cut short at the end
        {"\xE2\x82"
         "A",
         text::kReplacement, 2},  // cut short before a letter
        {"\xF0\x9F\x98"
         "A",
         text::kReplacement, 3},
        {"\xC3"
         "A",
         text::kReplacement, 1},
    };
    for (const Case& c : cases) {
        const text::Decoded d = text::Decode(c.bytes, 0);
        EXPECT_EQ(d.value, c.value) << Points(c.bytes);
        EXPECT_EQ(d.length, c.length) << Points(c.bytes);
        EXPECT_EQ(d.valid, c.value != text::kReplacement) << Points(c.bytes);
    }
}

TEST(Utf8, ReadersKeepStrayBytesOrReplaceThem) {
    struct Case {
        const char* bytes;
        const char* points;     // Next: a stray byte reads as itself
        const char* sanitized;  // one U+FFFD per longest ill-formed start
        std::size_t count;
    } cases[] = {
        {"Côte", "0043 00F4 0074 0065", "Côte", 4},
        {"日本😀", "65E5 672C 1F600", "日本😀", 3},
        {"a\xE2\x82"
         "b",
         "0061 00E2 0082 0062",
         "a\uFFFD"
         "b",
         4},
        {"\xED\xA0\x80", "00ED 00A0 0080", "\uFFFD\uFFFD\uFFFD", 3},  // a surrogate is three bad bytes
        {"\xC0\xAF", "00C0 00AF", "\uFFFD\uFFFD", 2},
        {"\xF0\x9F\x98", "00F0 009F 0098", "\uFFFD", 3},
        {"ok\xC3", "006F 006B 00C3", "ok\uFFFD", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Points(c.bytes), c.points) << c.points;
        EXPECT_EQ(text::Sanitized(c.bytes), c.sanitized) << c.points;
        EXPECT_EQ(text::CodePointCount(c.bytes), c.count) << c.points;
        EXPECT_EQ(text::IsValid(c.bytes), std::string(c.bytes) == c.sanitized) << c.points;
        EXPECT_TRUE(text::IsValid(text::Sanitized(c.bytes))) << c.points;
    }
}

TEST(Utf8, EncodeWritesWhatDecodeReads) {
    for (char32_t c : {char32_t{0}, char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                       char32_t{0xD7FF}, char32_t{0xE000}, char32_t{0xFFFD}, char32_t{0xFFFF},
                       char32_t{0x10000}, char32_t{0x1F600}, char32_t{0x10FFFF}}) {
        char buf[4];
        const std::size_t n = text::Encode(c, buf);
        const std::string_view bytes(buf, n);
        const text::Decoded d = text::Decode(bytes, 0);
        EXPECT_TRUE(d.valid && d.value == c && d.length == n) << std::hex << static_cast<unsigned>(c);
        std::string appended = "x";
        text::Append(c, appended);
        EXPECT_EQ(appended.substr(1), bytes) << std::hex << static_cast<unsigned>(c);
    }
    // What UTF-8 cannot hold is written as nothing, never as ill-formed bytes.
    for (char32_t c : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
        char buf[4];
        EXPECT_EQ(text::Encode(c, buf), 0u) << std::hex << static_cast<unsigned>(c);
        std::string appended;
        text::Append(c, appended);
        EXPECT_EQ(appended, "") << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Utf8, PreviousStartStepsBackOneCodePoint) {
    struct Case {
        const char* bytes;
        const char* starts;  // every start found stepping back from the end, joined
    } cases[] = {
        {"aé€😀", "6 3 1 0"},
        {"Ё", "0"},
        {"a\x80\x80", "2 1 0"},       // stray continuation bytes, one at a time
        {"\xE2\x82\xAC\x80", "3 0"},  // a stray byte after a whole character
        {"\x80\x80\x80\x80\x80", "4 3 2 1 0"},
    };
    for (const Case& c : cases) {
        const std::string_view s = c.bytes;
        std::string got;
        for (std::size_t end = s.size(); end > 0;) {
            end = text::PreviousStart(s, end);
            got += (got.empty() ? "" : " ") + std::to_string(end);
        }
        EXPECT_EQ(got, c.starts) << Points(s);
    }
}

// A cut never leaves a mark without its letter, in the script of every language we ship.
TEST(Utf8, CutToBytesEndsBetweenClusters) {
    struct Case {
        const char* text;
        std::size_t maxBytes;
        const char* kept;
    } cases[] = {
        {"Peru", 10, "Peru"},
        {"Peru", 2, "Pe"},
        {"Ёж", 3, "Ё"},                    // ru, precomposed
        {"Е\u0308ж", 5, "Е\u0308"},        // ru, Е with a combining diaeresis
        {"Ñandu\u0301", 6, "Ñand"},        // es: ú stays one
        {"Mu\u0308ller", 2, "M"},          // de
        {"E\u0301cole", 3, "E\u0301"},     // fr
        {"Sa\u0303o Tome\u0301", 3, "S"},  // pt-BR
        {"مَصر", 4, "مَ"},                   // ar: a vowel mark stays with its letter
        {"नमस्ते", 12, "नम"},                // hi: the conjunct with its vowel sign is one
        {"カ\u3099タ", 6, "カ\u3099"},     // ja, combining voiced mark
        {"日本", 4, "日"},
        {"👩\u200D🔬!", 11, "👩\u200D🔬"},  // a joined emoji is one
        // A first cluster longer than the room is cut between code points.
        {"Е\u0308ж", 3, "Е"},
        {"a\u0301\u0301\u0301\u0301", 4, "a\u0301"},
        {"\x80\x80\x80\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},  // not UTF-8: byte by byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::CutToBytes(c.text, c.maxBytes), c.kept) << c.text << " / " << c.maxBytes;
}

// The code points `from`..`to` as UTF-8.
std::string CodePointRun(char32_t from, char32_t to) {
    std::string out;
    for (char32_t c = from; c <= to; ++c) text::Append(c, out);
    return out;
}

TEST(Utf8, FoldingMatchesLettersWithoutCaseOrAccent) {
    struct Case {
        std::string text;
        std::string folded;
    } cases[] = {
        {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ", "aaaaaaaceeeeiiii"},
        {"ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß", "dnooooo×ouuuuyts"},
        {"àáâãäåæçèéêëìíîï", "aaaaaaaceeeeiiii"},
        {"ðñòóôõö÷øùúûüýþÿ", "dnooooo÷ouuuuyty"},
        {CodePointRun(0x100, 0x10F), "aaaaaaccccccccdd"},
        {CodePointRun(0x110, 0x11F), "ddeeeeeeeeeegggg"},
        {CodePointRun(0x120, 0x12F), "gggghhhhiiiiiiii"},
        {CodePointRun(0x130, 0x13F), "iiiijjkkklllllll"},
        {CodePointRun(0x140, 0x14F), "lllnnnnnnnnnoooo"},
        {CodePointRun(0x150, 0x15F), "oooorrrrrrssssss"},
        {CodePointRun(0x160, 0x16F), "ssttttttuuuuuuuu"},
        {CodePointRun(0x170, 0x17F), "uuuuwwyyyzzzzzzs"},
        {"РОССИЯ", "россия"},
        {"ЁёЀѐЕе", "ееееее"},  // ё sorts and searches with е
        {CodePointRun(0x402, 0x40F), CodePointRun(0x452, 0x45F)},
        {CodePointRun(0x410, 0x42F), CodePointRun(0x430, 0x44F)},
        {"Côte d’Ivoire", "cote d'ivoire"},
        {"Co\u0302te", "cote"},              // a combining accent is dropped
        {"ΕΛΛΆΔΑ", "ΕΛΛΆΔΑ"},                // Greek is matched as written
        {"日本 भारत مصر", "日本 भारत مصر"},  // scripts without case stay
        {"a\xE2\x82"
         "bc",
         "a\uFFFD"
         "bc"},  // a broken sequence never swallows the letters after it
    };
    for (const Case& c : cases) {
        const std::u32string folded = text::Folded(c.text);
        std::string got;
        for (char32_t ch : folded) text::Append(ch, got);
        EXPECT_EQ(got, c.folded) << c.text;
    }
}

TEST(Utf8, WithoutAccentKeepsTheCase) {
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {
        // Every letter the letters mode took from a plain key, and their lower-case forms.
        {"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖØÙÚÛÜÝ", "AAAAAACEEEEIIIINOOOOOOUUUUY"},
        {"ĀĂĄĆČĎĐĒĖĘĚĞĪİŁŃŇŌŐŒŘŚŞŠŢŤŪŮŰŸŹŻŽЁ", "AAACCDDEEEEGIILNNOOORSSSTTUUUYZZZЕ"},
        {"àáâãäåçèéêëìíîïñòóôõöøùúûüý", "aaaaaaceeeeiiiinoooooouuuuy"},
        {"āăąćčďđēėęěğīłńňōőœřśşšţťūůűÿźżžё", "aaaccddeeeegilnnooorsssttuuuyzzzе"},
        {"ÆæÞþß", "AaTts"},
        {"АЯЖабв ΑΩ 日本", "АЯЖабв ΑΩ 日本"},
    };
    for (const Case& c : cases) {
        std::string got;
        const std::string_view s = c.text;
        for (std::size_t i = 0; i < s.size();) text::Append(text::WithoutAccent(text::Next(s, i)), got);
        EXPECT_EQ(got, c.plain) << c.text;
    }
}

TEST(Utf8, UpperAndLowerCaseAreEachOthersInverse) {
    // Invariant casing: the same on every device, so no Turkish dotless i in reverse.
    EXPECT_EQ(text::ToUpper(U'i'), U'I');
    EXPECT_EQ(text::ToLower(U'I'), U'i');
    EXPECT_EQ(text::ToUpper(0x131), U'I');   // ı
    EXPECT_EQ(text::ToLower(0x130), U'i');   // İ
    EXPECT_EQ(text::ToUpper(0x3C2), 0x3A3);  // final sigma
    EXPECT_EQ(text::ToUpper(0xFF), 0x178);   // ÿ
    EXPECT_EQ(text::ToUpper(0xDF), 0xDFu);   // ß has no single upper-case letter
    std::string mismatches;
    for (char32_t c = 0; c < 0x500; ++c) {
        if (c == 0x130 || c == 0x131 || c == 0x3C2) continue;  // the three above
        const char32_t lower = text::ToLower(c), upper = text::ToUpper(c);
        if ((lower != c && text::ToUpper(lower) != c) || (upper != c && text::ToLower(upper) != c) ||
            (lower != c && upper != c))
            mismatches += std::to_string(c) + " ";
    }
    EXPECT_EQ(mismatches, "");
}

}  // namespace
