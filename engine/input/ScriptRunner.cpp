#include "engine/input/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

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
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    return Key::None;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long DaysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097L + static_cast<long>(doe) - 719468;
}
}  // namespace

bool ScriptRunner::ParseUtc(const std::string& text, DeviceClock::TimePoint& out) {
    int y, mo, d, h, mi, s;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 7 || tail != 'Z')
        return false;
    if (text.size() != 20 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
    long days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    out = DeviceClock::TimePoint{std::chrono::seconds(days * 86400L + h * 3600L + mi * 60L + s)};
    return true;
}

std::string ScriptRunner::Step(const std::string& line, std::ostream& out) {
    auto [cmd, rest] = Split(line);
    if (cmd == "frames" || cmd == "seconds") {
        double n = 0;
        if (!ParseNumber(rest, n) || n < 0) return "expected a number ≥ 0";
        int count = cmd == "frames" ? static_cast<int>(n) : static_cast<int>(std::lround(n * 60));
        for (int i = 0; i < count; ++i) frame();
        return "";
    }
    if (cmd == "clock") {
        if (!clock) return "the device clock cannot be set in this run";
        auto [first, second] = Split(rest);
        double secs = 0;
        if (!first.empty() && first[0] == '+' && ParseNumber(first.substr(1), secs)) {
            clock->Advance(std::chrono::seconds(static_cast<long>(secs)));
            return "";
        }
        DeviceClock::TimePoint t;
        if (!ParseUtc(first, t)) return "expected a UTC time like 2026-03-02T10:00:00Z, or +SECONDS";
        clock->Set(t);
        if (!second.empty()) {
            double offset = 0;
            if (!ParseNumber(second[0] == '+' ? second.substr(1) : second, offset)) return "bad zone offset";
            clock->SetOffsetMinutes(static_cast<int>(offset));
        }
        return "";
    }
    if (cmd == "tap") {
        if (rest.empty()) return "expected a path";
        return automation.Tap(rest, frame) ? "" : "no active object at " + rest;
    }
    if (cmd == "key") {
        Key k = KeyByName(rest);
        if (k == Key::None) return "unknown key '" + rest + "'";
        automation.PressKey(k, frame);
        frame();
        return "";
    }
    if (cmd == "type") {
        automation.TypeText(rest);
        frame();
        return "";
    }
    if (cmd == "expect-text" || cmd == "expect-contains") {
        auto [path, want] = Split(rest);
        auto got = automation.TextAt(path);
        if (!got) return "no text at " + path;
        bool ok = cmd == "expect-text" ? *got == want : got->find(want) != std::string::npos;
        return ok ? "" : "text at " + path + " is \"" + *got + "\"";
    }
    if (cmd == "expect-active" || cmd == "expect-inactive") {
        bool want = cmd == "expect-active";
        if (!automation.Find(rest)) return "no object at " + rest;
        return automation.ActiveAt(rest) == want ? "" : rest + (want ? " is not active" : " is active");
    }
    if (cmd == "print") {
        auto it = printers.find(rest);
        if (it == printers.end()) return "nothing called '" + rest + "' to print";
        it->second(out);
        return "";
    }
    if (cmd == "expect-printed") {
        // One line of what NAME prints is exactly TEXT (e.g. "expect-printed vars Coins = 5").
        auto [name, want] = Split(rest);
        auto it = printers.find(name);
        if (it == printers.end()) return "nothing called '" + name + "' to print";
        std::ostringstream printed;
        it->second(printed);
        std::istringstream lines(printed.str());
        std::string l, near;
        while (std::getline(lines, l)) {
            if (l == want) return "";
            if (near.empty() && !want.empty() && l.rfind(want.substr(0, want.find(' ')), 0) == 0) near = l;
        }
        return "no line \"" + want + "\" in '" + name + "'" + (near.empty() ? "" : " (it has \"" + near + "\")");
    }
    if (cmd == "screenshot") {
        if (rest.empty()) return "expected a file name";
        engine.Invalidate();
        frame();
        return engine.GetBackend().CaptureScreen(rest) ? "" : "screenshots need the window backend (run without --headless)";
    }
    if (cmd == "echo") {
        out << rest << "\n";
        return "";
    }
    return "unknown command '" + cmd + "'";
}

int ScriptRunner::Run(std::istream& in, const std::string& fileName, std::ostream& out, std::ostream& err) {
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::string failure = Step(line, out);
        if (!failure.empty()) {
            err << fileName << ":" << number << ": " << line << ": " << failure << "\n";
            return 1;
        }
        if (engine.QuitRequested()) break;
    }
    return 0;
}

}  // namespace engine
