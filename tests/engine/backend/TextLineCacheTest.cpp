// The lines of text the desktop and browser backends keep drawn: found again by everything
// that changes their pixels, and dropped oldest first when full, never while still on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/common/TextLineCache.h"

using namespace engine;

TEST(TextLineCache, ALineIsFoundAgainOnlyWithTheSameFontDirectionSizeAndText) {
    TextLineCache cache;
    ASSERT_EQ(cache.Find(2, false, 30, "Paris", 1), nullptr);
    cache.Keep(11, 80, 36, 1);
    const TextLineCache::Line* same = cache.Find(2, false, 30, "Paris", 5);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->texture, 11u);
    EXPECT_EQ(same->width, 80);
    EXPECT_EQ(same->height, 36);
    EXPECT_EQ(same->lastUse, 5u);
    struct Other {
        const char* name;
        FontId font;
        bool rightToLeft;
        int pixels;
        const char* text;
    };
    const Other others[] = {
        {"another font", 3, false, 30, "Paris"},
        {"right to left", 2, true, 30, "Paris"},
        {"another size", 2, false, 31, "Paris"},
        {"another text", 2, false, 30, "Pari"},
        // The key's parts must not run into each other: font 2, size 30 is not font 23, size 0.
        {"parts shifted", 23, false, 0, "Paris"},
        {"size shifted into the text", 2, false, 3, "0:Paris"},
    };
    for (const Other& o : others)
        EXPECT_EQ(cache.Find(o.font, o.rightToLeft, o.pixels, o.text, 6), nullptr) << o.name;
    EXPECT_EQ(cache.Size(), 1u);
}

TEST(TextLineCache, WhenFullTheQuarterUnusedLongestGoesNeverALineOfThisFrameOrTheLast) {
    constexpr std::size_t kMax = TextLineCache::kMaxLines;
    TextLineCache cache;
    // Line i drawn in frame i, with texture i + 1; line 0 drawn again in the last frame.
    for (std::size_t i = 0; i < kMax; ++i) {
        ASSERT_EQ(cache.Find(1, false, 20, "line " + std::to_string(i), i), nullptr);
        cache.Keep(static_cast<TextureId>(i + 1), 10, 10, i);
    }
    ASSERT_NE(cache.Find(1, false, 20, "line 0", kMax - 1), nullptr);
    std::vector<TextureId> dropped;
    auto drop = [&](TextureId t) { dropped.push_back(t); };

    cache.MakeRoom(kMax, drop);
    // Lines 1 .. kMax / 4 go, oldest first; line 0 stays as it was just drawn.
    ASSERT_EQ(dropped.size(), kMax / 4);
    for (std::size_t k = 0; k < dropped.size(); ++k) EXPECT_EQ(dropped[k], k + 2) << k;
    EXPECT_EQ(cache.Size(), kMax - kMax / 4);
    EXPECT_NE(cache.Find(1, false, 20, "line 0", kMax), nullptr);
    EXPECT_EQ(cache.Find(1, false, 20, "line 1", kMax), nullptr);
    EXPECT_NE(cache.Find(1, false, 20, "line " + std::to_string(kMax / 4 + 1), kMax), nullptr);

    dropped.clear();
    cache.MakeRoom(kMax + 1, drop);  // no longer full
    EXPECT_TRUE(dropped.empty());
}

TEST(TextLineCache, AFullCacheOfLinesStillOnScreenKeepsThemAll) {
    constexpr std::size_t kMax = TextLineCache::kMaxLines;
    TextLineCache cache;
    for (std::size_t i = 0; i < kMax; ++i) {
        cache.Find(1, false, 20, std::to_string(i), 10);
        cache.Keep(static_cast<TextureId>(i + 1), 10, 10, 10);
    }
    std::vector<TextureId> dropped;
    auto drop = [&](TextureId t) { dropped.push_back(t); };
    cache.MakeRoom(10, drop);
    cache.MakeRoom(11, drop);  // drawn in the frame before: maybe still on screen
    EXPECT_TRUE(dropped.empty());
    cache.MakeRoom(12, drop);
    EXPECT_EQ(dropped.size(), kMax / 4);

    dropped.clear();
    cache.Clear(drop);
    EXPECT_EQ(dropped.size(), kMax - kMax / 4);
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(cache.Find(1, false, 20, std::to_string(kMax - 1), 13), nullptr);
}
