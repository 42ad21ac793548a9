#include "economy/StoredTime.h"

#include <cctype>
#include <cstdio>

using namespace std::chrono;

namespace StoredTime {

namespace {

// Reads digits at `pos` (between minDigits and maxDigits of them) into `out`.
bool Digits(std::string_view s, std::size_t& pos, int minDigits, int maxDigits, int& out) {
    int n = 0;
    int value = 0;
    while (pos < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (n < minDigits) return false;
    out = value;
    return true;
}

bool Char(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

std::optional<Seconds> Make(int y, int mo, int d, int h, int mi, int se) {
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (y < 1 || y > 9999 || !ymd.ok()) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{se};
}

// "yyyy-MM-ddTHH:mm:ss[.fff]" (or a space for the T); the offset is left for the caller.
std::optional<Seconds> IsoBody(std::string_view s, std::size_t& pos) {
    int y, mo, d, h, mi, se;
    if (!Digits(s, pos, 4, 4, y) || !Char(s, pos, '-') || !Digits(s, pos, 2, 2, mo) || !Char(s, pos, '-') ||
        !Digits(s, pos, 2, 2, d))
        return std::nullopt;
    if (!Char(s, pos, 'T') && !Char(s, pos, ' ')) return std::nullopt;
    if (!Digits(s, pos, 2, 2, h) || !Char(s, pos, ':') || !Digits(s, pos, 2, 2, mi) || !Char(s, pos, ':') ||
        !Digits(s, pos, 2, 2, se))
        return std::nullopt;
    if (Char(s, pos, '.')) {
        int fraction;
        if (!Digits(s, pos, 1, 9, fraction)) return std::nullopt;
    }
    return Make(y, mo, d, h, mi, se);
}

// "+01:00", "-05:30", "+0100" or "Z" into minutes east of UTC.
bool Offset(std::string_view s, std::size_t& pos, int& minutesEast) {
    if (Char(s, pos, 'Z')) {
        minutesEast = 0;
        return true;
    }
    int sign = 0;
    if (Char(s, pos, '+'))
        sign = 1;
    else if (Char(s, pos, '-'))
        sign = -1;
    else
        return false;
    int h, m;
    if (!Digits(s, pos, 2, 2, h)) return false;
    Char(s, pos, ':');
    if (!Digits(s, pos, 2, 2, m) || h > 14 || m > 59) return false;
    minutesEast = sign * (h * 60 + m);
    return true;
}

// The culture forms: date with "/" or ".", then a time with an optional AM/PM.
std::optional<Seconds> CultureForm(std::string_view s) {
    std::size_t pos = 0;
    int a, b, y, h, mi, se;
    if (!Digits(s, pos, 1, 2, a)) return std::nullopt;
    char sep = pos < s.size() ? s[pos] : '\0';
    if (sep != '/' && sep != '.') return std::nullopt;
    ++pos;
    if (!Digits(s, pos, 1, 2, b) || !Char(s, pos, sep) || !Digits(s, pos, 4, 4, y) || !Char(s, pos, ' ') ||
        !Digits(s, pos, 1, 2, h) || !Char(s, pos, ':') || !Digits(s, pos, 2, 2, mi) || !Char(s, pos, ':') ||
        !Digits(s, pos, 2, 2, se))
        return std::nullopt;
    if (pos < s.size()) {
        // A 12-hour clock: " AM" or " PM".
        std::string_view rest = s.substr(pos);
        bool pm = rest == " PM" || rest == " pm";
        bool am = rest == " AM" || rest == " am";
        if ((!pm && !am) || h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
    }
    if (sep == '.') return Make(y, b, a, h, mi, se);
    // Month first (the invariant culture and US English) unless the first number is no month.
    if (a > 12) return Make(y, b, a, h, mi, se);
    return Make(y, a, b, h, mi, se);
}

}  // namespace

std::string FormatUtc(Seconds utc) {
    const auto day = floor<days>(utc);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> t{utc - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(t.hours().count()), static_cast<int>(t.minutes().count()),
                  static_cast<int>(t.seconds().count()));
    return buf;
}

std::optional<Seconds> ParseUtc(std::string_view text) {
    if (text.size() >= 10 && text[4] == '-') {
        std::size_t pos = 0;
        auto body = IsoBody(text, pos);
        if (!body) return std::nullopt;
        if (pos == text.size()) return body;
        int offset = 0;
        if (!Offset(text, pos, offset) || pos != text.size()) return std::nullopt;
        return *body - minutes{offset};
    }
    return CultureForm(text);
}

std::string FormatLocalIso(Seconds utc, int offsetMinutes) {
    const Seconds local = utc + minutes{offsetMinutes};
    std::string text = FormatUtc(local);
    text.pop_back();  // the "Z"
    const int a = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
    return text + buf;
}

std::optional<Seconds> ParseLocalIso(std::string_view text) {
    std::size_t pos = 0;
    auto body = IsoBody(text, pos);
    int offset = 0;
    if (!body || !Offset(text, pos, offset) || pos != text.size()) return std::nullopt;
    return *body - minutes{offset};
}

}  // namespace StoredTime
