#include "SvgParser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Files = std::vector<std::pair<std::string, std::vector<std::string>>>;

Files Split(const std::string& svg, std::vector<std::string>* warningsOut = nullptr) {
    Files files;
    SvgParser parser;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_TRUE(parser.Split(
        SvgParser::Lines(svg),
        [&](const std::string& name, const std::vector<std::string>& lines) {
            files.emplace_back(name, lines);
            return true;
        },
        error, warnings))
        << error;
    if (warningsOut)
        *warningsOut = warnings;
    else
        EXPECT_TRUE(warnings.empty());
    return files;
}

const std::vector<std::string> kHead = {
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" id=\"svg2985\" viewBox=\"82.992 45.607 "
    "2528.5721 "
    "1428.3294\" width=\"2560\" height=\"1314\">",
    "<circle cx=\"1\" cy=\"1\" r=\"2\" stroke=\"black\" stroke-width=\"2\" opacity=\"0.0\"/>",
    "<circle cx=\"2720\" cy=\"1460\" r=\"1\" stroke=\"black\" stroke-width=\"2\" opacity=\"0.0\"/>",
    "",
};
const std::string kLand =
    ".landxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0.5; }";
const std::string kCoast =
    ".coastxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0.3; }";
const std::string kLimit =
    ".limitxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0; }";

std::vector<std::string> Body(const std::vector<std::string>& lines) {
    return std::vector<std::string>(lines.begin() + 4, lines.end());
}

TEST(SvgParserTest, WritesFrameStylesInReverseFirstUseAndTheElement) {
    auto files = Split(
        "<svg>\n"
        "<g>\n"
        "  <path class=\"limitxx\" d=\"M0\"/>\n"
        "</g>\n"
        "\t <g id=\"fr\">\r\n"
        "<title>France</title>\n"
        "<path class=\"landxx fr\" d=\"M1\"/>\n"
        "<circle class=\"coastxx\" r=\"6\"/>\n"
        "</g>\n"
        "</svg>\n");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].first, "France_fr.svg");
    std::vector<std::string> expected = kHead;
    for (const std::string& l :
         {std::string("<style id=\"style_css_sheet\" type=\"text / css\">"), kCoast, kLand, kLimit,
          std::string("</style>"), std::string("<g id=\"fr\">"), std::string("<title>France</title>"),
          std::string("<path class=\"landxx fr\" d=\"M1\"/>"),
          std::string("<circle class=\"coastxx\" r=\"6\"/>"), std::string("</g>"), std::string("</svg>")})
        expected.push_back(l);
    EXPECT_EQ(files[0].second, expected);
}

// The edge cases of the split, each as a small drawing and the files it must give.
TEST(SvgParserTest, EdgeCases) {
    struct Case {
        const char* name;
        const char* svg;
        std::vector<std::string> fileNames;
        std::vector<std::vector<std::string>> bodies;  // lines after the frame, per file; empty = not checked
    };
    const std::vector<Case> cases = {
        {"a closing line with a trailing blank does not close",
         "<g id=\"aa\">\n<title>A</title>\n</g> \n<path d=\"x\"/>\n</g>\n",
         {"A_aa.svg"},
         {{"<g id=\"aa\">", "<title>A</title>", "</g> ", "<path d=\"x\"/>", "</g>", "</svg>"}}},
        {"nested groups end at the group's own closing line",
         "<g id=\"aa\">\n<title>A</title>\n<g id=\"a1\">\n<g id=\"a2\">\n</g>\n</g>\n<path d=\"x\"/>\n</g>\n"
         "<g id=\"bb\">\n</g>\n",
         {"A_aa.svg", "_bb.svg"},
         {{"<g id=\"aa\">", "<title>A</title>", "<g id=\"a1\">", "<g id=\"a2\">", "</g>", "</g>",
           "<path d=\"x\"/>", "</g>", "</svg>"},
          {"<g id=\"bb\">", "</g>", "</svg>"}}},
        {"no title gives a name starting with _", "<path id=\"xy1\" d=\"z\">\n</path>\n", {"_xy.svg"}, {}},
        {"only the first title counts; later ones stay as lines",
         "<g id=\"aa\">\n<title>First</title>\n<title>Second</title>\n</g>\n",
         {"First_aa.svg"},
         {{"<g id=\"aa\">", "<title>First</title>", "<title>Second</title>", "</g>", "</svg>"}}},
        {"a path element ends at </path>, not at </g>",
         "<path id=\"pp\">\n<title>P</title>\n</g>\n</path>\n",
         {"P_pp.svg"},
         {{"<path id=\"pp\">", "<title>P</title>", "</g>", "</path>", "</svg>"}}},
        {"lines outside elements are dropped",
         "<rect/>\n<g>\n</g>\n<g id=\"aa\">\n</g>\n<rect/>\n",
         {"_aa.svg"},
         {{"<g id=\"aa\">", "</g>", "</svg>"}}},
        {"an element with no known class has no style block",
         "<g id=\"aa\">\n<path class=\"other\" d=\"x\"/>\n</g>\n",
         {"_aa.svg"},
         {{"<g id=\"aa\">", "<path class=\"other\" d=\"x\"/>", "</g>", "</svg>"}}},
        {"two classes in one attribute: only the first is seen",
         "<g id=\"aa\">\n<path class=\"coastxx landxx\" d=\"x\"/>\n</g>\n",
         {"_aa.svg"},
         {{"<style id=\"style_css_sheet\" type=\"text / css\">", kCoast, "</style>", "<g id=\"aa\">",
           "<path class=\"coastxx landxx\" d=\"x\"/>", "</g>", "</svg>"}}},
        {"a class between elements goes into the next country's file only",
         "<g id=\"aa\">\n</g>\n<path class=\"limitxx\"/>\n<g id=\"bb\">\n</g>\n<g id=\"cc\">\n</g>\n",
         {"_aa.svg", "_bb.svg", "_cc.svg"},
         {{"<g id=\"aa\">", "</g>", "</svg>"},
          {"<style id=\"style_css_sheet\" type=\"text / css\">", kLimit, "</style>", "<g id=\"bb\">", "</g>",
           "</svg>"},
          {"<g id=\"cc\">", "</g>", "</svg>"}}},
    };
    for (const auto& c : cases) {
        auto files = Split(c.svg);
        std::vector<std::string> names;
        for (const auto& f : files) names.push_back(f.first);
        EXPECT_EQ(names, c.fileNames) << c.name;
        for (std::size_t i = 0; i < c.bodies.size() && i < files.size(); ++i) {
            EXPECT_EQ(std::vector<std::string>(files[i].second.begin(), files[i].second.begin() + 4), kHead)
                << c.name;
            EXPECT_EQ(Body(files[i].second), c.bodies[i]) << c.name;
        }
    }
}

// Input it cannot split fails with the reason; elements closed before the fault are written.
TEST(SvgParserTest, RefusesInputItCannotSplit) {
    struct Case {
        const char* name;
        std::string svg;
        const char* error;
        std::size_t written;
    };
    const Case cases[] = {
        {"empty", "", "the input is empty", 0},
        {"blank lines only", "\n  \n\t\n", "the input is empty", 0},
        {"garbage", "\x89PNG\r\n\x1a\n\0\0\xff", "no country element", 0},
        {"an svg without countries", "<svg>\n<g>\n<path d=\"x\"/>\n</g>\n</svg>\n", "no country element", 0},
        {"unclosed group", "<g id=\"aa\">\n</g>\n<rect/>\n<g id=\"bb\">\n<title>B</title>\n</svg>\n",
         "the element opened on line 4 (id \"bb\") is not closed", 1},
        {"unclosed nested group", "<g id=\"aa\">\n<g id=\"a1\">\n</g>\n", "line 1 (id \"aa\") is not closed",
         0},
        {"unclosed path", "<path id=\"pp\">\n</g>\n", "line 1 (id \"pp\") is not closed", 0},
    };
    for (const auto& c : cases) {
        SvgParser parser;
        std::string error;
        std::vector<std::string> warnings;
        std::size_t written = 0;
        EXPECT_FALSE(parser.Split(
            SvgParser::Lines(c.svg),
            [&](const std::string&, const std::vector<std::string>&) { return ++written, true; }, error,
            warnings))
            << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(written, c.written) << c.name;
    }
}

TEST(SvgParserTest, ASecondElementWithTheSameNameIsNumberedWithAWarning) {
    std::vector<std::string> warnings;
    auto files = Split(
        "<g id=\"aa\">\n<title>A</title>\n</g>\n"
        "<g id=\"aa\">\n<title>A</title>\n</g>\n"
        "<g id=\"bb\">\n</g>\n"
        "<path id=\"aa\">\n<title>A</title>\n</path>\n"
        "<g id=\"aa\">\n<title>A_aa_2</title>\n</g>\n",
        &warnings);
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.first);
    EXPECT_EQ(names,
              (std::vector<std::string>{"A_aa.svg", "A_aa_2.svg", "_bb.svg", "A_aa_3.svg", "A_aa_2_aa.svg"}));
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "line 4: \"A_aa.svg\" was already written by an earlier element; this one is \"A_aa_2.svg\"");
    EXPECT_NE(warnings[1].find("line 9: "), std::string::npos) << warnings[1];
}

// Tag removal and dot runs give the same names as removing one match at a time from the left.
TEST(SvgParserTest, TitlesAndDotRunsAreCleanedAsBefore) {
    struct Case {
        std::string titleLine;
        const char* file;
    };
    const Case cases[] = {
        {"<title>France</title>", "France_aa.svg"},
        {"<title><tit<title>le>Chad</ti</title>tle>", "Chad_aa.svg"},
        {"<title>" + std::string(7, '.') + "</title>", "___._aa.svg"},
        {"<title>a...b....c</title>", "a_.b__c_aa.svg"},
        {"<title></title></title>x<title>", "x_aa.svg"},
    };
    for (const auto& c : cases) {
        auto files = Split("<g id=\"aa\">\n" + c.titleLine + "\n</g>\n");
        ASSERT_EQ(files.size(), 1u) << c.titleLine;
        EXPECT_EQ(files[0].first, c.file) << c.titleLine;
    }
}

TEST(SvgParserTest, FileNamesStayInsideTheOutputFolder) {
    struct Case {
        const char* title;
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"Côte d'Ivoire", "ci", "Côte d'Ivoire_ci.svg"},
        {"../../etc/passwd", "xx", "____etc_passwd_xx.svg"},
        {"..", "..", "___.svg"},
        {".hidden", "hh", "_hidden_hh.svg"},
        {"a\\b:c", "\"/", "a_b_c___.svg"},
        {"tab\there", "t\n", "tab_here_t_.svg"},
    };
    for (const auto& c : cases) EXPECT_EQ(SvgParser::FileName(c.title, c.code), c.expected) << c.title;
    // Long titles are cut on a character boundary.
    std::string longTitle;
    for (int i = 0; i < 150; ++i) longTitle += "é";
    std::string name = SvgParser::FileName(longTitle, "ee");
    EXPECT_LE(name.size(), 204u);
    EXPECT_EQ(name.substr(name.size() - 4), ".svg");
    EXPECT_EQ(name.substr(name.size() - 6, 2), "\xc3\xa9");
    // A long run of bytes that are not UTF-8 is cut at the limit, not stepped back to nothing.
    EXPECT_EQ(SvgParser::FileName(std::string(250, '\x80'), "xx"), std::string(200, '\x80') + ".svg");
    EXPECT_EQ(SvgParser::FileName("a" + std::string(250, '\x80'), "xx"),
              "a" + std::string(199, '\x80') + ".svg");
}

class SvgParserFilesTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("mappora-svg-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Art");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void WriteMaster(const std::string& text) {
        std::ofstream(dir / "Art" / "world.svg", std::ios::binary) << text;
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SvgParserFilesTest, RunsOnceWhenAskedAndKeepsBothOfTwoSameNames) {
    WriteMaster(
        "<g id=\"aa\">\n<title>A</title>\n<path d=\"first\"/>\n</g>\n"
        "<g id=\"aa\">\n<title>A</title>\n<path d=\"second\"/>\n</g>\n"
        "<g id=\"zz\">\n<title>../../escape</title>\n</g>\n");
    SvgParser parser;
    parser.worldMapName = "world.svg";
    std::string error;
    EXPECT_TRUE(parser.Update(dir / "Art", error));  // parse not set: nothing happens
    EXPECT_FALSE(std::filesystem::exists(dir / "Art" / "Countries"));

    parser.parse = true;
    ASSERT_TRUE(parser.Update(dir / "Art", error)) << error;
    EXPECT_FALSE(parser.parse);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), dir).generic_string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Art/Countries/A_aa.svg", "Art/Countries/A_aa_2.svg",
                                               "Art/Countries/____escape_zz.svg", "Art/world.svg"}));
    std::string a = Read(dir / "Art" / "Countries" / "A_aa.svg");
    EXPECT_NE(a.find("first"), std::string::npos);
    EXPECT_NE(Read(dir / "Art" / "Countries" / "A_aa_2.svg").find("second"), std::string::npos);
    EXPECT_EQ(a.substr(a.size() - 7), "</svg>\n");
    ASSERT_EQ(parser.warnings.size(), 1u);
    EXPECT_NE(parser.warnings[0].find("world.svg: line 5: \"A_aa.svg\" was already written"),
              std::string::npos);
}

TEST_F(SvgParserFilesTest, AnEmptyMasterIsReported) {
    WriteMaster("");
    SvgParser parser;
    parser.worldMapName = "world.svg";
    parser.parse = true;
    std::string error;
    EXPECT_FALSE(parser.Update(dir / "Art", error));
    EXPECT_NE(error.find("world.svg: the input is empty"), std::string::npos) << error;
}

TEST_F(SvgParserFilesTest, AMissingMasterIsReported) {
    SvgParser parser;
    parser.worldMapName = "absent.svg";
    parser.parse = true;
    std::string error;
    EXPECT_FALSE(parser.Update(dir / "Art", error));
    EXPECT_NE(error.find("absent.svg: cannot be read"), std::string::npos);
}

}  // namespace
