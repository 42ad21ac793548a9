#include "state/TimeText.h"

#include <cstdio>

using namespace std::chrono;

namespace TimeText {

std::string Format(Seconds t) {
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

std::optional<Seconds> Parse(const std::string& text) {
    // Every field has its fixed number of digits.
    if (text.size() != 19) return std::nullopt;
    const char* pattern = "dd/dd/dddd dd:dd:dd";
    for (std::size_t i = 0; i < 19; ++i) {
        const char c = text[i];
        if (pattern[i] == 'd' ? (c < '0' || c > '9') : c != pattern[i]) return std::nullopt;
    }
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const year_month_day ymd{year{num(6, 4)}, month{static_cast<unsigned>(num(0, 2))},
                             day{static_cast<unsigned>(num(3, 2))}};
    const int h = num(11, 2), m = num(14, 2), s = num(17, 2);
    if (!ymd.ok() || num(6, 4) < 1 || h > 23 || m > 59 || s > 59) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{m} + std::chrono::seconds{s};
}

}  // namespace TimeText
