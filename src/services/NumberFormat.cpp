#include "services/NumberFormat.h"

#include <cmath>
#include <cstdio>

#include "services/LocalizationPackage.h"

NumberFormat NumberFormat::Current() {
    NumberFormat f;
    if (const auto* c = LocalizationPackage::Instance().CurrentCulture()) {
        f.decimal = c->decimal;
        f.group = c->group;
        f.minimumGrouping = c->minimumGrouping;
        f.secondaryGrouping = c->secondaryGrouping;
    }
    return f;
}

namespace {

std::string Grouped(const std::string& digits, const NumberFormat& f) {
    const int n = static_cast<int>(digits.size());
    if (n < 3 + f.minimumGrouping) return digits;
    const int later = f.secondaryGrouping > 0 ? f.secondaryGrouping : 3;
    // Does a separator go before the digit with `left` digits to its right?
    auto boundary = [&](int left) { return left == 3 || (left > 3 && (left - 3) % later == 0); };
    std::string out;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && boundary(n - i)) out += f.group;
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

}  // namespace

std::string NumberFormat::Integer(std::int64_t value) const {
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const std::string out = Grouped(std::to_string(magnitude), *this);
    return value < 0 ? "-" + out : out;
}

std::string NumberFormat::Fixed(double value, int decimals) const {
    if (!std::isfinite(value)) value = 0;
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string text = buf;
    const auto point = text.find_first_not_of("0123456789");  // "." or a locale's ","
    std::string whole = text.substr(0, point);
    std::string out = Grouped(whole, *this);
    if (point != std::string::npos) out += decimal + text.substr(point + 1);
    // "-0.00" reads as a fault: a value that rounds to zero has no sign.
    const bool zero = out.find_first_not_of("0" + group + decimal) == std::string::npos;
    return value < 0 && !zero ? "-" + out : out;
}
