// Where text may be cut: clusters (what a letter tile holds) and line-break opportunities,
// the same on the desktop and in the browser since both lay out with this code.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSegments.h"

using namespace engine;

namespace {

// The text cut at its offsets, joined with "|".
std::string Cut(std::string_view s, const std::vector<std::size_t>& at) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t k : at) {
        out.append(s.substr(from, k - from));
        out += '|';
        from = k;
    }
    out.append(s.substr(from));
    return out;
}

TEST(TextSegments, ClustersKeepMarksAndConjunctsWithTheirLetter) {
    struct Case {
        const char* text;
        const char* clusters;
    } cases[] = {
        {"Peru", "P|e|r|u"},
        {"कि", "कि"},        // consonant and the short i sign: one tile
        {"नमस्ते", "न|म|स्ते"},  // conjunct with its vowel sign
        {"भारत", "भा|र|त"},
        {"مَصر", "مَ|ص|ر"},          // a vowel mark stays with its letter
        {"ガ", "ガ"},              // precomposed
        {"カ\u3099", "カ\u3099"},  // combining voiced mark
        {"E\u0301cole", "E\u0301|c|o|l|e"},
    };
    for (const auto& c : cases) {
        const auto starts = text::ClusterStarts(c.text);
        std::vector<std::size_t> inner(starts.begin() + 1, starts.end());
        EXPECT_EQ(Cut(c.text, inner), c.clusters) << c.text;
    }
}

TEST(TextSegments, LineBreaksFollowTheRulesOfEachScript) {
    struct Case {
        const char* text;
        const char* breaks;
    } cases[] = {
        {"hello big world", "hello |big |world"},
        {"a\u00A0b c", "a\u00A0b |c"},        // no break at a no-break space
        {"नमस्ते दुनिया", "नमस्ते |दुनिया"},        // Hindi at spaces only
        {"مرحبا بك", "مرحبا |بك"},            // Arabic at spaces only
        {"日本の首都", "日|本|の|首|都"},     // Japanese between characters
        {"東京。大阪", "東|京。|大|阪"},      // never before a full stop
        {"「国旗」です", "「国|旗」|で|す"},  // never after an opening or before a closing bracket
        {"チョコレート", "チョ|コ|レー|ト"},  // never before a small kana or the long mark
        {"Mapporaへようこそ", "Mappora|へ|よ|う|こ|そ"},
    };
    for (const auto& c : cases) EXPECT_EQ(Cut(c.text, text::LineBreaks(c.text)), c.breaks) << c.text;
}

class TextWrapTest : public testing::Test {
protected:
    HeadlessBackend backend;  // every code point 0.55 em wide
    void TearDown() override { Text::SetRightToLeft(false); }
    std::vector<std::string> Lines(Text& t, float width) {
        t.Layout(backend, {width, 1000});
        std::vector<std::string> out;
        for (int i = 0; i < t.LineCount(); ++i) out.push_back(t.LineText(i));
        return out;
    }
};

TEST_F(TextWrapTest, JapaneseWrapsBetweenCharactersWithoutStrandingPunctuation) {
    Text t;
    t.fontSize = 20;  // 11 px a character
    t.text = "日本の首都は東京です。";
    // Five characters a line; "す。" may not be split, so "す" moves down with its stop.
    EXPECT_EQ(Lines(t, 56), (std::vector<std::string>{"日本の首都", "は東京で", "す。"}));
    EXPECT_FALSE(t.Overflows());
}

TEST_F(TextWrapTest, ALongWordBreaksBetweenClustersNeverInsideOne) {
    Text t;
    t.fontSize = 20;
    t.wrap = true;
    t.text = "स्तेस्तेस्ते";  // three clusters of four code points, 44 px each
    EXPECT_EQ(Lines(t, 50), (std::vector<std::string>{"स्ते", "स्ते", "स्ते"}));
    EXPECT_TRUE(t.Overflows());
}

}  // namespace
