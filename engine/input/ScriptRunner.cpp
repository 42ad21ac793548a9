#include "engine/input/ScriptRunner.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

namespace engine {

namespace {
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The first word and the rest of the line.
std::pair<std::string, std::string> Split(const std::string& s) {
    auto sp = s.find_first_of(" \t");
    if (sp == std::string::npos) return {s, ""};
    return {s.substr(0, sp), Trim(s.substr(sp + 1))};
}

bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

Key KeyByName(const std::string& n) {
    if (n == "escape" || n == "back") return Key::Escape;
    if (n == "backspace") return Key::Backspace;
    if (n == "enter") return Key::Enter;
    if (n == "space") return Key::Space;
    if (n == "up") return Key::Up;
    if (n == "down") return Key::Down;
    if (n == "left") return Key::Left;
    if (n == "right") return Key::Right;
    if (n == "pageup") return Key::PageUp;
    if (n == "pagedown") return Key::PageDown;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    return Key::None;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * std::int64_t{146097} + static_cast<std::int64_t>(doe) - 719468;
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// The calendar a script may set: wide enough for any test, well inside what the clock holds.
constexpr int kFirstYear = 1970, kLastYear = 2200;
constexpr std::int64_t kLastSecond = DaysFromCivil(kLastYear, 12, 31) * 86400 + 86399;
constexpr int kMaxOffsetMinutes = 24 * 60;

std::int64_t SecondsOf(DeviceClock::TimePoint t) {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}
}  // namespace

bool ScriptRunner::ParseUtc(const std::string& text, DeviceClock::TimePoint& out) {
    if (text.size() != 20) return false;
    // Digits exactly where the pattern has them, so no sign or blank slips through sscanf.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char want = "0000-00-00T00:00:00Z"[i];
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (want == '0' ? !digit : text[i] != want) return false;
    }
    int y, mo, d, h, mi, s;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
    if (y < kFirstYear || y > kLastYear || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 ||
        mi > 59 || s > 59)
        return false;
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    out = DeviceClock::TimePoint{std::chrono::seconds(days * 86400 + h * 3600 + mi * 60 + s)};
    return true;
}

// One handler a command: the command's own name (for commands that share a handler), what
// follows it on the line, and where `print` and `echo` write.
struct ScriptRunner::Commands {
    using Handler = std::string (*)(ScriptRunner&, const std::string& cmd, const std::string& rest,
                                    std::ostream& out);
    struct Command {
        std::string_view name;
        Handler run;
    };

    static std::string Frames(ScriptRunner& r, const std::string& cmd, const std::string& rest,
                              std::ostream&) {
        double n = 0;
        // Frames are whole: digits only, as on the command line.
        if (cmd == "frames" && (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos))
            return "expected a whole number of frames (digits only)";
        if (!ParseNumber(rest, n) || n < 0) return "expected a number ≥ 0";
        const double count = cmd == "frames" ? std::floor(n) : std::round(n * 60);
        if (count > static_cast<double>(kMaxFrames))
            return "at most " + std::to_string(kMaxFrames) + " frames (" + std::to_string(kMaxFrames / 60) +
                   " seconds) a step";
        for (long i = 0, end = static_cast<long>(count); i < end; ++i) r.frame();
        return "";
    }

    static std::string Clock(ScriptRunner& r, const std::string&, const std::string& rest, std::ostream&) {
        if (!r.clock) return "the device clock cannot be set in this run";
        auto [first, second] = Split(rest);
        const std::string range = "the clock runs from " + std::to_string(kFirstYear) + "-01-01 to " +
                                  std::to_string(kLastYear) + "-12-31";
        double secs = 0;
        if (!first.empty() && first[0] == '+' && ParseNumber(first.substr(1), secs)) {
            if (!second.empty()) return "expected nothing after +SECONDS";
            // Checked as doubles: the sum of two longs could itself overflow.
            const double to = static_cast<double>(SecondsOf(r.clock->UtcNow())) + std::trunc(secs);
            if (to < 0 || to > static_cast<double>(kLastSecond))
                return "moves the clock out of range: " + range;
            r.clock->Advance(std::chrono::seconds(static_cast<std::int64_t>(secs)));
            return "";
        }
        DeviceClock::TimePoint t;
        if (!ParseUtc(first, t))
            return "expected a real UTC time like 2026-03-02T10:00:00Z, or +SECONDS (" + range + ")";
        double offset = 0;
        if (!second.empty()) {
            if (!ParseNumber(second[0] == '+' ? second.substr(1) : second, offset) ||
                std::fabs(offset) > kMaxOffsetMinutes || offset != std::trunc(offset))
                return "expected a zone offset in whole minutes from -1440 to +1440";
        }
        r.clock->Set(t);
        if (!second.empty()) r.clock->SetOffsetMinutes(static_cast<int>(offset));
        return "";
    }

    static std::string Tap(ScriptRunner& r, const std::string&, const std::string& rest, std::ostream&) {
        if (rest.empty()) return "expected a path";
        return r.automation.Tap(rest, r.frame) ? "" : "no active object at " + rest;
    }

    static std::string Set(ScriptRunner& r, const std::string&, const std::string& rest, std::ostream&) {
        auto [name, value] = Split(rest);
        auto it = r.setters.find(name);
        if (it == r.setters.end()) {
            std::string known;
            for (const auto& [n, _] : r.setters) known += (known.empty() ? "" : ", ") + n;
            return "nothing to set named '" + name + "' (known: " + known + ")";
        }
        return it->second(value);
    }

    static std::string Drag(ScriptRunner& r, const std::string&, const std::string& rest, std::ostream&) {
        auto [dx, more] = Split(rest);
        auto [dy, path] = Split(more);
        double x = 0, y = 0;
        if (!ParseNumber(dx, x) || !ParseNumber(dy, y) || std::fabs(x) > 10000 || std::fabs(y) > 10000 ||
            path.empty())
            return "expected DX DY PATH (canvas pixels, at most 10000 each way)";
        return r.automation.Drag(path, {static_cast<float>(x), static_cast<float>(y)}, r.frame)
                   ? ""
                   : "no active object at " + path;
    }

    static std::string PressKey(ScriptRunner& r, const std::string&, const std::string& rest, std::ostream&) {
        Key k = KeyByName(rest);
        if (k == Key::None) return "unknown key '" + rest + "'";
        r.automation.PressKey(k, r.frame);
        r.frame();
        return "";
    }

    static std::string Type(ScriptRunner& r, const std::string&, const std::string& rest, std::ostream&) {
        r.automation.TypeText(rest);
        r.frame();
        return "";
    }

    static std::string ExpectText(ScriptRunner& r, const std::string& cmd, const std::string& rest,
                                  std::ostream&) {
        auto [path, want] = Split(rest);
        auto got = r.automation.TextAt(path);
        if (!got) return "no text at " + path;
        bool ok = cmd == "expect-text" ? *got == want : got->find(want) != std::string::npos;
        return ok ? "" : "text at " + path + " is \"" + *got + "\"";
    }

    static std::string ExpectActive(ScriptRunner& r, const std::string& cmd, const std::string& rest,
                                    std::ostream&) {
        bool want = cmd == "expect-active";
        if (!r.automation.Find(rest)) return "no object at " + rest;
        return r.automation.ActiveAt(rest) == want ? "" : rest + (want ? " is not active" : " is active");
    }

    static std::string Print(ScriptRunner& r, const std::string&, const std::string& rest,
                             std::ostream& out) {
        auto it = r.printers.find(rest);
        if (it == r.printers.end()) {
            std::string known;
            for (const auto& [name, printer] : r.printers) known += (known.empty() ? "" : ", ") + name;
            return "nothing called '" + rest + "' to print; known: " + (known.empty() ? "none" : known);
        }
        it->second(out);
        return "";
    }

    static std::string ExpectPrinted(ScriptRunner& r, const std::string&, const std::string& rest,
                                     std::ostream&) {
        // One line of what NAME prints is exactly TEXT (e.g. "expect-printed vars Coins = 5").
        auto [name, want] = Split(rest);
        auto it = r.printers.find(name);
        if (it == r.printers.end()) return "nothing called '" + name + "' to print";
        std::ostringstream printed;
        it->second(printed);
        std::istringstream lines(printed.str());
        std::string l, near;
        while (std::getline(lines, l)) {
            if (l == want) return "";
            if (near.empty() && !want.empty() && l.rfind(want.substr(0, want.find(' ')), 0) == 0) near = l;
        }
        return "no line \"" + want + "\" in '" + name + "'" +
               (near.empty() ? "" : " (it has \"" + near + "\")");
    }

    static std::string Screenshot(ScriptRunner& r, const std::string&, const std::string& rest,
                                  std::ostream&) {
        if (rest.empty()) return "expected a file name";
        r.engine.Invalidate();
        r.frame();
        return r.engine.GetBackend().CaptureScreen(rest)
                   ? ""
                   : "screenshots need the window backend (run without --headless)";
    }

    static std::string Echo(ScriptRunner&, const std::string&, const std::string& rest, std::ostream& out) {
        out << rest << "\n";
        return "";
    }

    // Every command of a script; the header lists what each takes.
    static constexpr Command kTable[] = {
        {"frames", Frames},
        {"seconds", Frames},
        {"clock", Clock},
        {"tap", Tap},
        {"set", Set},
        {"drag", Drag},
        {"key", PressKey},
        {"type", Type},
        {"expect-text", ExpectText},
        {"expect-contains", ExpectText},
        {"expect-active", ExpectActive},
        {"expect-inactive", ExpectActive},
        {"print", Print},
        {"expect-printed", ExpectPrinted},
        {"screenshot", Screenshot},
        {"echo", Echo},
    };
};

std::string ScriptRunner::Step(const std::string& line, std::ostream& out) {
    auto [cmd, rest] = Split(line);
    for (const auto& c : Commands::kTable)
        if (c.name == cmd) return c.run(*this, cmd, rest, out);
    std::string known;
    for (const auto& c : Commands::kTable) (known += known.empty() ? "" : ", ") += c.name;
    return "unknown command '" + cmd + "' (commands: " + known + ")";
}

void ScriptRunner::Load(std::istream& in, const std::string& name) {
    fileName = name;
    lines.clear();
    next = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Editors on some systems start a UTF-8 file with a byte-order mark.
        if (lines.empty() && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        lines.push_back(Trim(raw));
    }
}

int ScriptRunner::RunWhile(const std::function<bool(const std::string&)>& take, std::ostream& out,
                           std::ostream& err) {
    for (; next < lines.size() && take(lines[next]); ++next) {
        const std::string& line = lines[next];
        if (line.empty() || line[0] == '#') continue;
        std::string failure;
        std::string shown = line;
        if (const auto nul = line.find('\0'); nul != std::string::npos) {
            // Never echoed raw: the terminal or log reading this would get the byte.
            for (auto at = shown.find('\0'); at != std::string::npos; at = shown.find('\0', at + 2))
                shown.replace(at, 1, "\\0");
            failure = "a NUL byte is no text";
        } else {
            failure = Step(line, out);
        }
        if (!failure.empty()) {
            err << fileName << ":" << next + 1 << ": " << shown << ": " << failure << "\n";
            next = lines.size();
            return 1;
        }
        if (engine.QuitRequested()) {
            next = lines.size();
            break;
        }
    }
    return 0;
}

int ScriptRunner::RunLeadingClock(std::ostream& out, std::ostream& err) {
    return RunWhile(
        [](const std::string& line) {
            return line.empty() || line[0] == '#' || Split(line).first == "clock";
        },
        out, err);
}

int ScriptRunner::Run(std::ostream& out, std::ostream& err) {
    return RunWhile([](const std::string&) { return true; }, out, err);
}

int ScriptRunner::Run(std::istream& in, const std::string& name, std::ostream& out, std::ostream& err) {
    Load(in, name);
    if (int code = RunLeadingClock(out, err)) return code;
    return Run(out, err);
}

}  // namespace engine
