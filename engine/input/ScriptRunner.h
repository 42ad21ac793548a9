// ScriptRunner: plays an automation script, one command a line, against the running
// scene and stops at the first failed step, naming the file and line. `#` starts a comment.
//
//   clock 2026-03-02T10:00:00Z [+180]   set the device clock (UTC, optional zone offset in minutes)
//   clock +3600                          move the device clock on by seconds
//   frames N | seconds S                 run frames (S seconds of frames at 60 per second)
// Clock times stay within 1970-01-01 and 2200-12-31; a step asks for at most kMaxFrames frames.
// The `clock` lines that open a script (before any other command) can run before the game's
// first frame: see RunLeadingClock.
//   tap PATH | key NAME | type TEXT      act as the player (key: escape, backspace, enter, a-z, 0-9)
//   drag DX DY PATH                      press on PATH, move DX DY canvas pixels (y down), release
//   expect-text PATH TEXT                the first text at or under PATH is exactly TEXT
//   expect-contains PATH TEXT            ... contains TEXT
//   expect-active PATH | expect-inactive PATH
//   print NAME                           print what a registered printer shows (the game adds "vars")
//   expect-printed NAME TEXT             one line of what NAME prints is exactly TEXT
//   screenshot FILE                      write the screen as PNG (window backend only)
//   set NAME VALUE                       hand VALUE to what the game registered as NAME
//   echo TEXT                            print TEXT
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Automation.h"
#include "engine/platform/DeviceClock.h"

namespace engine {

class ScriptRunner {
public:
    using Printer = std::function<void(std::ostream&)>;
    // `frame` runs one frame of 1/60 s; `clock` may be null when the calendar cannot be set.
    ScriptRunner(Engine& engine, Automation& automation, std::function<void()> frame,
                 ManualDeviceClock* clock)
        : engine(engine), automation(automation), frame(std::move(frame)), clock(clock) {}

    static constexpr long kMaxFrames = 10'000'000;  // about 46 hours of game time

    void AddPrinter(const std::string& name, Printer printer) { printers[name] = std::move(printer); }
    // `set NAME VALUE` hands VALUE to the setter, which answers an error text or "".
    using Setter = std::function<std::string(const std::string&)>;
    void AddSetter(const std::string& name, Setter setter) { setters[name] = std::move(setter); }
    // Reads the whole script; nothing runs yet.
    void Load(std::istream& in, const std::string& fileName);
    // Runs the script's opening `clock` lines (and the comments and blank lines among them), so
    // the game can start on that calendar. 0, or 1 after a failure (reported on `err`).
    int RunLeadingClock(std::ostream& out, std::ostream& err);
    // Runs the rest of the loaded script. 0 when every step passed; 1 after the first failure.
    int Run(std::ostream& out, std::ostream& err);
    // Load, RunLeadingClock and Run in one.
    int Run(std::istream& in, const std::string& fileName, std::ostream& out, std::ostream& err);

    // Parses "2026-03-02T10:00:00Z"; false when malformed, not a real date or out of range.
    static bool ParseUtc(const std::string& text, DeviceClock::TimePoint& out);

private:
    // Runs one line through the command table; an empty answer is success, anything else
    // says what failed.
    std::string Step(const std::string& line, std::ostream& out);
    struct Commands;
    // Runs lines from `next` while `take` accepts them.
    int RunWhile(const std::function<bool(const std::string&)>& take, std::ostream& out, std::ostream& err);
    Engine& engine;
    Automation& automation;
    std::function<void()> frame;
    ManualDeviceClock* clock;
    std::map<std::string, Printer> printers;
    std::map<std::string, Setter> setters;
    std::string fileName;
    std::vector<std::string> lines;
    std::size_t next = 0;
};

}  // namespace engine
