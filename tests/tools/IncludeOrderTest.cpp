#include "IncludeOrder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(IncludeOrderTest, EachLayerIncludesOnlyWhatIsBelowIt) {
    struct Case {
        const char* file;
        const char* target;
        const char* rule;  // a part of the broken rule's text; nullptr when the include is allowed
    } cases[] = {
        // The game's folders, bottom first.
        {"src/content/PlayerXP.h", "src/state/Var.h", nullptr},
        {"src/state/Vars.cpp", "src/content/LevelType.h", "state is below content"},
        {"src/ui/PointerButton.cpp", "src/services/SoundManager.h", "ui is below services"},
        {"src/quiz/ViewQuizMain.cpp", "src/economy/CoinsMapper.h", nullptr},
        {"src/economy/DailyTasks.cpp", "src/quiz/QuestionGenerator.h", "economy is below quiz"},
        {"src/progress/ProgressLauncher.cpp", "src/facts/ViewAllNews.h", nullptr},
        {"src/facts/FactShare.cpp", "src/progress/ViewProgress.h", "facts is below progress"},
        {"src/flow/CanvasMain.cpp", "src/quiz/ViewQuizMain.h", nullptr},
        {"src/quiz/QuizMainHint.cpp", "src/flow/CanvasMain.h", "quiz is below flow"},
        {"src/quiz/QuizMainHint.cpp", "src/quiz/QuizModes.h", nullptr},
        // No feature reaches up to the flow controller.
        {"src/economy/ViewShop.cpp", "src/flow/CanvasMain.h", "economy is below flow"},
        {"src/economy/ViewShop.cpp", "src/quiz/ViewQuizMain.h", "economy is below quiz"},
        {"src/services/ButtonSettings.cpp", "src/flow/CanvasMain.h", "services is below flow"},
        // A folder the order does not name yet.
        {"src/maps/Atlas.cpp", "src/state/Vars.h", "src/maps has no place in the order"},
        {"src/state/Vars.cpp", "src/maps/Atlas.h", "src/maps has no place in the order"},
        // The wiring stands on the whole game; only the programs include it.
        {"src/GameComponents.cpp", "src/flow/CanvasMain.h", nullptr},
        {"src/flow/CanvasMain.cpp", "src/GameComponents.h", "only the programs include the game's wiring"},
        {"app/main.cpp", "src/GameComponents.h", nullptr},
        // The engine below the game, the backends beside its core.
        {"src/quiz/ViewQuizMain.cpp", "engine/ui/Text.h", nullptr},
        {"src/flow/ViewMenu.cpp", "engine/backend/sdl/SdlBackend.h", "never a backend"},
        {"engine/ui/Text.cpp", "src/services/Localization.h", "the engine never includes the game"},
        {"engine/ui/Text.cpp", "engine/backend/sdl/TtfText.h", "the engine's core never includes a backend"},
        {"engine/backend/sdl/SdlBackend.cpp", "engine/ui/Text.h", nullptr},
        {"engine/backend/web/WebBackend.cpp", "src/state/Vars.h", "the engine never includes the game"},
        // The programs stand on the engine and the game, not on each other.
        {"web/main.cpp", "engine/backend/web/WebBackend.h", nullptr},
        {"tools/prefs/main.cpp", "src/state/TimeText.h", nullptr},
        {"bench/SvgBench.cpp", "tools/svgparser/SvgParser.h", nullptr},
        {"app/main.cpp", "tools/svgparser/SvgParser.h", "app/ never includes tools/"},
        {"src/services/AppInstall.cpp", "app/DesktopServices.h", "the game never includes the programs"},
        // Outside the checked folders nothing is held to the order.
        {"tests/flow/ViewMenuTest.cpp", "src/flow/ViewMenu.h", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
        const auto broken = IncludeOrder::Broken(c.file, c.target);
        if (!c.rule) {
            EXPECT_FALSE(broken) << *broken;
        } else {
            ASSERT_TRUE(broken);
            EXPECT_NE(broken->find(c.rule), std::string::npos) << *broken;
        }
    }
}

// A small tree: the includes resolve as the compiler finds them, and each finding names the
// file and the line.
TEST(IncludeOrderTest, TreeFindingsNameFileAndLine) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("mappora-include-order-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("engine/ui/Text.h", "#pragma once\n");
    write("src/state/Vars.h", "#pragma once\n#include \"engine/ui/Text.h\"\n");
    write("src/flow/CanvasMain.h", "#pragma once\n#include \"state/Vars.h\"\n");
    write("src/GameComponents.h", "#pragma once\n");
    write("src/quiz/Helper.h", "#pragma once\n");
    // Beside the file, then from src/; the generated header resolves nowhere and is let be.
    write("src/quiz/Quiz.cpp",
          "#include \"Helper.h\"\n#include \"BuildSettings.h\"\n#include <vector>\n"
          "  #  include \"flow/CanvasMain.h\"\n// #include \"GameComponents.h\" is not an include\n");
    write("tools/svgparser/SvgParser.h", "#pragma once\n");
    write("bench/SvgBench.cpp", "#include \"SvgParser.h\"\n#include \"GameComponents.h\"\n");
    write("app/main.cpp", "#include \"SvgParser.h\"\n");

    EXPECT_EQ(IncludeOrder::Resolve(root, "src/quiz/Quiz.cpp", "Helper.h"), "src/quiz/Helper.h");
    EXPECT_EQ(IncludeOrder::Resolve(root, "bench/SvgBench.cpp", "GameComponents.h"), "src/GameComponents.h");
    EXPECT_EQ(IncludeOrder::Resolve(root, "src/quiz/Quiz.cpp", "BuildSettings.h"), std::nullopt);

    const auto findings = IncludeOrder::CheckTree(root);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].file, "app/main.cpp");
    EXPECT_EQ(findings[0].line, 1);
    EXPECT_EQ(findings[0].include, "SvgParser.h");
    EXPECT_EQ(findings[1].file, "src/quiz/Quiz.cpp");
    EXPECT_EQ(findings[1].line, 4);
    EXPECT_EQ(findings[1].rule, "quiz is below flow");
    fs::remove_all(root);
}

}  // namespace
