// The float text of builds without floating-point to_chars must equal the standard one, or
// a save written in the browser would read differently on the desktop.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "engine/platform/NumberText.h"

using engine::NumberText::ParseFloat;
using engine::NumberText::ShortestFloat;

namespace {

TEST(NumberText, WritesTheShortestTextInEitherNotation) {
    const std::pair<float, const char*> cases[] = {
        {0.f, "0"},
        {-0.f, "-0"},
        {1.f, "1"},
        {0.1f, "0.1"},
        {-2.5e-7f, "-2.5e-07"},
        {1e20f, "1e+20"},
        {123456.f, "123456"},
        {0.001f, "0.001"},
        {1e-5f, "1e-05"},
        {16777216.f, "16777216"},
        {123456789012.f, "123456790528"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(ShortestFloat(value), text) << text;
}

#if defined(__cpp_lib_to_chars)
TEST(NumberText, MatchesTheStandardLibraryOnRandomFloats) {
    std::mt19937 random(7);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (i % 2) value = static_cast<float>(bits % 1000000) / 100.f;  // values like the game's
        if (!std::isfinite(value)) continue;
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        const std::string expected(buffer, written.ptr);
        ASSERT_EQ(ShortestFloat(value), expected);
        float read = 0;
        std::size_t used = 0;
        ASSERT_TRUE(ParseFloat(expected, read, used)) << expected;
        ASSERT_EQ(read, value) << expected;
        ASSERT_EQ(used, expected.size());
        ++checked;
    }
    EXPECT_GT(checked, 150000);
}
#endif

TEST(NumberText, ReadsOnlyPlainDecimalsAsFromCharsDoes) {
    struct Case {
        const char* text;
        bool ok;
        float value;
        std::size_t used;
    };
    const Case cases[] = {
        {"12.5", true, 12.5f, 4}, {"-0.25", true, -0.25f, 5}, {".5", true, 0.5f, 2}, {"3.", true, 3.f, 2},
        {"3e-2", true, 0.03f, 4}, {"1E+3", true, 1000.f, 4},  {"1e", true, 1.f, 1},  {"2e+x", true, 2.f, 1},
        {"0x10", true, 0.f, 1},   {"7 ", true, 7.f, 1},       {"", false, 0, 0},     {".", false, 0, 0},
        {"+1", false, 0, 0},      {" 1", false, 0, 0},        {"inf", false, 0, 0},  {"nan", false, 0, 0},
        {"1e39", false, 0, 0},    {"1e-50", false, 0, 0},
    };
    for (const Case& c : cases) {
        float value = -99;
        std::size_t used = 99;
        EXPECT_EQ(ParseFloat(c.text, value, used), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

}  // namespace
