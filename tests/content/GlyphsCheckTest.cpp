// The content check's glyph rule: a language's text may only use characters its faces have.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "GlyphsCheck.h"

namespace {

// Checks that text is reported when it uses characters missing from the fonts of its language.
// Load reads a font file and keeps the set of characters it maps; the test then runs sample texts
// against chains of these faces and compares the number of problems found.
glyphs_check::Face Load(const std::string& name) {
    std::ifstream in(std::string(MAPPORA_SOURCE_DATA_DIR) + "/fonts/" + name + ".ttf", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {name, glyphs_check::MappedCharacters(bytes)};
}

TEST(GlyphsCheck, NamesTheCharactersNoFaceOfTheLanguageHas) {
    const auto latin = Load("NotoSans-Regular"), arabic = Load("NotoSansArabic-Regular"),
               japanese = Load("NotoSansJP-Regular");
    // Confirms that the fonts really loaded before any case relies on them.
    ASSERT_TRUE(latin.characters.count(U'A') && latin.characters.count(U'Ж'));
    ASSERT_TRUE(arabic.characters.count(U'م'));
    struct Case {
        const char* text;
        // Points at the local faces above, which must outlive the cases.
        std::vector<const glyphs_check::Face*> chain;
        std::size_t problems;
    } cases[] = {
        {"Россия, 17 098 246 km²", {&latin}, 0},       {"مصر", {&latin}, 3},  // each missing letter named
        {"مرحبا بك في Mappora", {&arabic, &latin}, 0}, {"日本へようこそ", {&japanese, &latin}, 0},
        {"日本へ🙂", {&japanese, &latin}, 1},
    };
    for (const auto& c : cases) {
        // Both are fresh for each case, so earlier findings cannot affect the count.
        std::vector<std::string> problems;
        std::size_t reported = 0;
        glyphs_check::Check("data/lang/xx.json", "/Key", c.text, {c.chain}, problems, reported);
        EXPECT_EQ(problems.size(), c.problems) << c.text;
        for (const auto& p : problems) EXPECT_EQ(p.rfind("data/lang/xx.json: /Key: \"", 0), 0u) << p;
    }
}

}  // namespace
