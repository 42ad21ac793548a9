// Lines shaped as the desktop draws them (TtfText: SDL_ttf's HarfBuzz, FriBidi, a chain of
// faces per font) with the shipped faces: joining, ligatures, reordering and mixed directions.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/backend/sdl/TtfText.h"

using namespace engine;

namespace {

class TextShapingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        text = std::make_unique<TtfText>();
        const std::string fonts = std::string(MAPPORA_SOURCE_DATA_DIR) + "/fonts/";
        latin = text->Add(fonts + "NotoSans-Regular.ttf");
        arabic = text->Add(fonts + "NotoSansArabic-Regular.ttf");
        devanagari = text->Add(fonts + "NotoSansDevanagari-Regular.ttf");
        ASSERT_NE(latin, 0u);
        ASSERT_NE(arabic, 0u);
        ASSERT_NE(devanagari, 0u);
        text->SetChain(latin, {arabic, devanagari, latin});
    }
    void TearDown() override {
        text.reset();
        TTF_Quit();
    }
    int Width(const char* s) { return text->Measure(latin, kPx, s); }
    // The topmost row with ink among the leftmost `columns` columns of the drawn line.
    int TopInkAtLeft(const char* s, int columns) {
        SDL_Surface* line = text->Render(latin, kPx, s);
        EXPECT_NE(line, nullptr) << s;
        if (!line) return -1;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(line);
        int left = argb->w, top = argb->h;
        const auto alpha = [&](int x, int y) {
            return static_cast<const Uint32*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24;
        };
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if (alpha(x, y) > 128) left = std::min(left, x);
        for (int y = 0; y < argb->h && top == argb->h; ++y)
            for (int x = left; x < std::min(argb->w, left + columns); ++x)
                if (alpha(x, y) > 128) top = y;
        SDL_FreeSurface(argb);
        return top;
    }
    static constexpr int kPx = 64;
    std::unique_ptr<TtfText> text;
    FontId latin = 0, arabic = 0, devanagari = 0;
};

TEST_F(TextShapingTest, JoiningLigaturesAndReorderingComeFromTheScriptsFaces) {
    // Joined letters are narrower than the same letters each on its own (isolated forms
    // carry their tails); lam and alef make one ligature, narrower than the two kept apart.
    struct Case {
        const char* shaped;
        const char* apart;  // the same letters unshaped: separate lines, or a non-joiner between
        bool split;         // measure `apart` letter by letter
    } cases[] = {
        {"سسس", "سسس", true},
        {"بيت", "بيت", true},
        {"لا", "ل\u200Cا", false},
    };
    for (const auto& c : cases) {
        int apart = 0;
        if (c.split) {
            const std::string s = c.apart;
            for (std::size_t i = 0; i < s.size(); i += 2) apart += Width(s.substr(i, 2).c_str());
        } else {
            apart = Width(c.apart);
        }
        EXPECT_LT(Width(c.shaped), apart * 0.9) << c.shaped;
    }
    // The short i sign is written before its consonant: its loop, rising above the headline,
    // is the leftmost ink of the syllable; on its own the consonant rises no higher.
    EXPECT_LT(TopInkAtLeft("कि", 8), TopInkAtLeft("क", 8) - 4);
}

TEST_F(TextShapingTest, MixedLinesAreOrderedByTheBidirectionalAlgorithm) {
    struct Case {
        bool rightToLeft;  // the paragraph's direction
        const char* line;
        std::vector<std::string> visual;  // the runs from left to right
    } cases[] = {
        // A Latin name in an Arabic sentence: the name in the Latin face, at the left of the
        // Arabic words that come before it (spaces are drawn in the Latin face: runs of their own).
        {true, "مرحبا Mappora", {"Mappora", " ", "مرحبا"}},
        {true, "العب Mappora الآن", {"الآن", " ", "Mappora", " ", "العب"}},
        // Numbers keep their left-to-right order inside the right-to-left line.
        {true, "195 دولة", {"دولة", " ", "195"}},
        // An Arabic name in an English line.
        {false, "Egypt: مصر!", {"Egypt: ", "مصر", "!"}},
        {false, "Plain text", {"Plain text"}},
    };
    for (const auto& c : cases) {
        text->SetRightToLeft(c.rightToLeft);
        std::vector<std::string> got;
        for (const auto& piece : text->VisualRuns(latin, c.line)) got.push_back(piece.text);
        EXPECT_EQ(got, c.visual) << c.line;
    }
    text->SetRightToLeft(true);
    for (const auto& piece : text->VisualRuns(latin, "مرحبا Mappora")) {
        EXPECT_EQ(piece.font, piece.text == "مرحبا" ? arabic : latin) << piece.text;
        EXPECT_EQ(piece.rightToLeft, piece.text != "Mappora") << piece.text;
    }
    // A line wide as its runs: nothing lost or drawn twice at the joins.
    SDL_Surface* s = text->Render(latin, kPx, "مرحبا Mappora");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, Width("مرحبا Mappora"));
    SDL_FreeSurface(s);
}

}  // namespace
