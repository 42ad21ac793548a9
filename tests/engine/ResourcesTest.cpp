#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mappora-resources-" + std::to_string(::getpid()));
    HeadlessBackend backend;
    void SetUp() override { std::filesystem::create_directories(dir / "ui"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::vector<std::filesystem::path> Roots() {
        auto roots = testing_support::DataRoots();
        roots.insert(roots.begin(), dir);
        return roots;
    }
};

// A wrongly typed border names the file and the field; the picture still loads, the other
// borders keep their values and the bad one stays 0.
TEST_F(ResourcesTest, BadSliceBordersAreReportedAndTheSpriteStillLoads) {
    struct Case {
        const char* json;
        const char* message;
        float left, top;
    };
    const Case cases[] = {
        {R"({"left": "48", "top": 10})", "data/ui/rounded.slice.json: /left: expected a number", 0, 10},
        {R"({"left": 5, "top": -2})", "data/ui/rounded.slice.json: /top: expected pixels from 0 to 4096", 5,
         0},
        {R"({"left": 2147483648, "top": 3})",
         "data/ui/rounded.slice.json: /left: expected pixels from 0 to 4096", 0, 3},
        {R"({"left": 6, "top": 1e20})", "data/ui/rounded.slice.json: /top: expected pixels from 0 to 4096", 6,
         0},
        {R"({"left": 1e300, "top": 3})", "data/ui/rounded.slice.json: /left: expected a number", 0, 3},
        {R"([48, 48])", "data/ui/rounded.slice.json: /: expected an object", 0, 0},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "ui/rounded.slice.json") << c.json;
        Resources store(backend, Roots());
        LogCapture log;
        const auto* sprite = store.Load<Sprite>("ui/rounded");
        ASSERT_NE(sprite, nullptr) << c.json;
        EXPECT_TRUE(log.Contains(c.message)) << c.json;
        EXPECT_FLOAT_EQ(sprite->borderLeft, c.left) << c.json;
        EXPECT_FLOAT_EQ(sprite->borderTop, c.top) << c.json;
    }
}

// Every loader reads JSON through the store; text nested past the limit is refused with the
// line where it went too deep, instead of being walked until the stack runs out.
TEST_F(ResourcesTest, JsonNestedTooDeeplyIsRefusedWithALine) {
    std::ofstream(dir / "deep.json") << "{\"a\":\n"
                                     << std::string(100000, '[') << std::string(100000, ']') << "}";
    std::ofstream(dir / "fine.json") << "{\"a\": \"[[[[ in a string ]]]]\", \"b\": " << std::string(63, '[')
                                     << std::string(63, ']') << "}";
    LogCapture log;
    EXPECT_TRUE(Resources::ReadJsonFile(dir / "deep.json").is_discarded());
    EXPECT_TRUE(log.Contains("deep.json: nested deeper than 64 levels (line 2)"));
    EXPECT_FALSE(Resources::ReadJsonFile(dir / "fine.json").is_discarded());
}

}  // namespace
