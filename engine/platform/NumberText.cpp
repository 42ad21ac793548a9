#include "engine/platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine::NumberText {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

std::string ShortestFloat(float value) {
    // The fewest significant digits that read back as the same float; printf rounds to nearest.
    char buffer[40];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    // buffer: [-]d[.ddd]e(+|-)xx
    std::string mantissa;
    const char* p = buffer;
    if (*p == '-') ++p;
    for (; *p && *p != 'e'; ++p)
        if (IsDigit(*p)) mantissa.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    const int n = static_cast<int>(mantissa.size());

    std::string scientific(1, mantissa[0]);
    if (n > 1) scientific += "." + mantissa.substr(1);
    scientific += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);

    std::string fixed;
    if (exponent >= 0) {
        if (n <= exponent + 1) {
            // Beyond the shortest digits a whole number is written exactly, as to_chars does.
            std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(static_cast<double>(value)));
            fixed = buffer;
        } else {
            fixed = mantissa.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
                    mantissa.substr(static_cast<std::size_t>(exponent) + 1);
        }
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    std::string text = std::signbit(value) ? "-" : "";
    text += fixed.size() <= scientific.size() ? fixed : scientific;
    return text;
}

bool ParseFloat(std::string_view text, float& out, std::size_t& used) {
    // Only the plain decimal grammar: no spaces, no '+', no "inf"/"nan", no hex.
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    std::size_t mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    const std::string number(text.substr(0, i));
    errno = 0;
    const float value = std::strtof(number.c_str(), nullptr);
    // strtof also flags results that only lost precision below the normal range; only
    // overflow and underflow to zero are out of range, as for from_chars.
    if (errno == ERANGE && (std::isinf(value) || value == 0)) return false;
    out = value;
    used = i;
    return true;
}

}  // namespace engine::NumberText
