// ScriptRunner: plays an automation script, one command a line, against the running
// scene and stops at the first failed step, naming the file and line. `#` starts a comment.
//
//   clock 2026-03-02T10:00:00Z [+180]   set the device clock (UTC, optional zone offset in minutes)
//   clock +3600                          move the device clock on by seconds
//   frames N | seconds S                 run frames (S seconds of frames at 60 per second)
//   tap PATH | key NAME | type TEXT      act as the player (key: escape, backspace, enter, a-z, 0-9)
//   expect-text PATH TEXT                the first text at or under PATH is exactly TEXT
//   expect-contains PATH TEXT            ... contains TEXT
//   expect-active PATH | expect-inactive PATH
//   print NAME                           print what a registered printer shows (the game adds "vars")
//   expect-printed NAME TEXT             one line of what NAME prints is exactly TEXT
//   screenshot FILE                      write the screen as PNG (window backend only)
//   echo TEXT                            print TEXT
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include "engine/input/Automation.h"
#include "engine/platform/DeviceClock.h"

namespace engine {

class ScriptRunner {
public:
    using Printer = std::function<void(std::ostream&)>;
    // `frame` runs one frame of 1/60 s; `clock` may be null when the calendar cannot be set.
    ScriptRunner(Engine& engine, Automation& automation, std::function<void()> frame, ManualDeviceClock* clock)
        : engine(engine), automation(automation), frame(std::move(frame)), clock(clock) {}

    void AddPrinter(const std::string& name, Printer printer) { printers[name] = std::move(printer); }
    // 0 when every step passed; 1 after the first failure (reported on `err`).
    int Run(std::istream& in, const std::string& fileName, std::ostream& out, std::ostream& err);

    // Parses "2026-03-02T10:00:00Z"; false when malformed.
    static bool ParseUtc(const std::string& text, DeviceClock::TimePoint& out);

private:
    // Runs one line; an empty answer is success, anything else says what failed.
    std::string Step(const std::string& line, std::ostream& out);
    Engine& engine;
    Automation& automation;
    std::function<void()> frame;
    ManualDeviceClock* clock;
    std::map<std::string, Printer> printers;
};

}  // namespace engine
