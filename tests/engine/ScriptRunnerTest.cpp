#include "engine/input/ScriptRunner.h"

#include <sstream>

#include "support/EngineFixture.h"

namespace {

using testing_support::EngineFixture;

class ScriptRunnerTest : public EngineFixture {
protected:
    int framesRun = 0;
    std::unique_ptr<engine::ScriptRunner> runner;
    std::ostringstream out, err;

    void SetUp() override {
        EngineFixture::SetUp();
        runner = std::make_unique<engine::ScriptRunner>(
            *engine, *automation, [this] { ++framesRun; }, &clock);
        runner->AddPrinter("vars", [](std::ostream& o) { o << "v = 1\n"; });
        runner->AddPrinter("levels", [](std::ostream& o) { o << "l\n"; });
    }
    int Run(const std::string& script) {
        std::istringstream in(script);
        return runner->Run(in, "t.script", out, err);
    }
    long ClockSeconds() const {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(clock.UtcNow().time_since_epoch()).count());
    }
};

// Each bad line fails on its own line number, names the file and leaves the clock alone.
TEST_F(ScriptRunnerTest, RejectsClockAndFrameValuesItCannotHold) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"clock 2026-02-31T10:00:00Z", "real UTC time"},
        {"clock 2025-02-29T00:00:00Z", "real UTC time"},
        {"clock 2026-04-31T00:00:00Z", "real UTC time"},
        {"clock 9999-12-31T23:59:59Z", "2200-12-31"},
        {"clock 1969-12-31T23:59:59Z", "1970-01-01"},
        {"clock -026-03-02T10:00:00Z", "real UTC time"},
        {"clock 2026-03-02T10:00:00Z +1e10", "zone offset"},
        {"clock 2026-03-02T10:00:00Z 1441", "zone offset"},
        {"clock +1e12", "out of range"},
        {"clock +-1e12", "out of range"},
        {"clock +9.2e18", "out of range"},
        {"frames 1e10", "digits only"},
        {"frames 1.5", "digits only"},
        {"frames 5abc", "digits only"},
        {"frames -1", "digits only"},
        {"frames 10000001", "at most 10000000 frames"},
        {"seconds 1e9", "at most 10000000 frames"},
        {"seconds 1e300", "at most"},
    };
    const long before = ClockSeconds();
    for (const auto& c : cases) {
        err.str("");
        framesRun = 0;
        EXPECT_EQ(Run(std::string("# first\n") + c.line + "\nframes 1\n"), 1) << c.line;
        EXPECT_NE(err.str().find(std::string("t.script:2: ") + c.line), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_EQ(framesRun, 0) << c.line;
        EXPECT_EQ(ClockSeconds(), before) << c.line;
    }
}

// A byte-order mark before the first command is the editor's, not the script's; a NUL byte is
// refused with its line, shown escaped rather than echoed raw.
TEST_F(ScriptRunnerTest, AByteOrderMarkIsSkippedAndANulByteRefused) {
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(Run(bom + "frames 2\n"), 0) << err.str();
    EXPECT_EQ(framesRun, 2);
    framesRun = 0;
    EXPECT_EQ(Run(std::string("frames 1\necho a\0b\nframes 1\n", 27)), 1);
    EXPECT_EQ(framesRun, 1);
    EXPECT_NE(err.str().find("t.script:2: echo a\\0b: a NUL byte"), std::string::npos) << err.str();
    EXPECT_EQ(out.str().find('\0'), std::string::npos);
}

TEST_F(ScriptRunnerTest, SetsAndMovesTheClockWithinTheCalendar) {
    struct Case {
        const char* script;
        long seconds;
        int offset;
    };
    const Case cases[] = {
        {"clock 2024-02-29T12:00:00Z", 1709208000, 0},
        {"clock 2000-02-29T00:00:00Z +120", 951782400, 120},
        {"clock 1970-01-01T00:00:00Z\nclock +59.9", 59, 120},
        {"clock 2200-12-31T23:59:59Z -60", 7289654399, -60},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.script), 0) << c.script << ": " << err.str();
        EXPECT_EQ(ClockSeconds(), c.seconds) << c.script;
        EXPECT_EQ(clock.UtcOffsetMinutes(), c.offset) << c.script;
    }
    EXPECT_EQ(Run("clock +1"), 1) << "one second past the last day";
}

TEST_F(ScriptRunnerTest, FramesAndSecondsRunThatManyFrames) {
    EXPECT_EQ(Run("frames 3\nseconds 0.5\nframes 2"), 0) << err.str();
    EXPECT_EQ(framesRun, 3 + 30 + 2);
}

TEST_F(ScriptRunnerTest, AnUnknownPrintNameListsTheKnownOnes) {
    EXPECT_EQ(Run("print vars"), 0);
    EXPECT_EQ(out.str(), "v = 1\n");
    EXPECT_EQ(Run("print nope"), 1);
    EXPECT_NE(err.str().find("t.script:1: print nope: nothing called 'nope' to print; known: levels, vars"),
              std::string::npos)
        << err.str();
}

// Every documented command is known, and a line naming none lists them all.
TEST_F(ScriptRunnerTest, AnUnknownCommandListsTheCommands) {
    const char* commands[] = {"clock",
                              "frames",
                              "seconds",
                              "tap",
                              "key",
                              "type",
                              "drag",
                              "expect-text",
                              "expect-contains",
                              "expect-active",
                              "expect-inactive",
                              "print",
                              "expect-printed",
                              "screenshot",
                              "set",
                              "echo"};
    for (const char* c : commands) {
        err.str("");
        Run(c);
        EXPECT_EQ(err.str().find("unknown command"), std::string::npos) << err.str();
    }
    err.str("");
    EXPECT_EQ(Run("frames 1\njump 3"), 1);
    const std::string said = err.str();
    const std::string opening = "t.script:2: jump 3: unknown command 'jump' (commands: ";
    const auto at = said.find(opening);
    ASSERT_NE(at, std::string::npos) << said;
    const auto from = at + opening.size();
    const std::string listed = ", " + said.substr(from, said.find(')', from) - from) + ",";
    for (const char* c : commands)
        EXPECT_NE(listed.find(std::string(", ") + c + ","), std::string::npos) << c << " in" << listed;
}

// The opening clock lines can run before the game's first frame; the rest waits for Run.
TEST_F(ScriptRunnerTest, TheLeadingClockLinesRunFirstAndAlone) {
    std::istringstream in(
        "# set up the calendar\n"
        "clock 2030-01-01T00:00:00Z\n"
        "\n"
        "clock +60\n"
        "frames 1\n"
        "clock 2031-01-01T00:00:00Z\n");
    runner->Load(in, "t.script");
    ASSERT_EQ(runner->RunLeadingClock(out, err), 0) << err.str();
    EXPECT_EQ(ClockSeconds(), 1893456000 + 60);
    EXPECT_EQ(framesRun, 0);
    ASSERT_EQ(runner->Run(out, err), 0) << err.str();
    EXPECT_EQ(framesRun, 1);
    EXPECT_EQ(ClockSeconds(), 1924992000);

    // A failure in the opening lines stops the whole script, with its line.
    std::istringstream bad("clock 2026-02-30T00:00:00Z\nframes 1\n");
    runner->Load(bad, "b.script");
    EXPECT_EQ(runner->RunLeadingClock(out, err), 1);
    EXPECT_NE(err.str().find("b.script:1:"), std::string::npos);
    EXPECT_EQ(runner->Run(out, err), 0);
    EXPECT_EQ(framesRun, 1);
}

}  // namespace
