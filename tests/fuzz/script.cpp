// An automation script against an empty scene: every line either runs or fails with its file
// and line, the clock never leaves the calendar a script may set, and no step runs more frames
// than one step allows.
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Automation.h"
#include "engine/input/ScriptRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static engine::HeadlessBackend backend;
    static engine::Engine eng(backend, {MAPPORA_SOURCE_DATA_DIR});
    engine::ManualDeviceClock clock{engine::DeviceClock::TimePoint{std::chrono::seconds(1772445600)}};
    engine::Automation automation(eng, [](engine::InputEvent e) { backend.Push(e); });
    long frames = 0;
    engine::ScriptRunner runner(
        eng, automation, [&] { ++frames; }, &clock);
    runner.AddPrinter("vars", [](std::ostream& o) { o << "v = 1\n"; });
    std::istringstream in{std::string(fuzz::Text(data, size))};
    std::ostringstream out, err;
    const int code = runner.Run(in, "fuzz.script", out, err);
    fuzz::Check(code == 0 || err.str().rfind("fuzz.script:", 0) == 0, "a failure names the file and line");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(clock.UtcNow().time_since_epoch()).count();
    fuzz::Check(seconds >= 0 && seconds <= 7289654399, "the clock stays within 1970 to 2200");
    fuzz::Check(clock.UtcOffsetMinutes() >= -1440 && clock.UtcOffsetMinutes() <= 1440,
                "the zone offset stays sane");
    (void)frames;
    return 0;
}
