#include "services/PluralRules.h"

namespace {

std::string_view Base(std::string_view language) {
    return language.substr(0, language.find('-'));
}

}  // namespace

// Whole numbers only (CLDR's v = 0), so the rules below drop their fraction clauses.
PluralCategory PluralRules::Of(std::string_view language, std::int64_t n) {
    const std::uint64_t i = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::string_view base = Base(language);
    const bool million = i != 0 && i % 1000000 == 0;
    if (base == "ru") {
        const auto d = i % 10, h = i % 100;
        if (d == 1 && h != 11) return PluralCategory::One;
        if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return PluralCategory::Few;
        return PluralCategory::Many;
    }
    if (base == "fr" || base == "pt") {
        // French and Brazilian Portuguese count 0 and 1 as one ("0 pièce").
        if (i <= 1) return PluralCategory::One;
        return million ? PluralCategory::Many : PluralCategory::Other;
    }
    if (base == "ar") {
        const auto h = i % 100;
        if (i == 0) return PluralCategory::Zero;
        if (i == 1) return PluralCategory::One;
        if (i == 2) return PluralCategory::Two;
        if (h >= 3 && h <= 10) return PluralCategory::Few;
        if (h >= 11) return PluralCategory::Many;
        return PluralCategory::Other;  // 100-102, 200-202, ...
    }
    if (base == "hi") return i <= 1 ? PluralCategory::One : PluralCategory::Other;  // 0 counts as one
    if (base == "ja") return PluralCategory::Other;                                 // no plural forms
    if (base == "es") {
        if (i == 1) return PluralCategory::One;
        return million ? PluralCategory::Many : PluralCategory::Other;
    }
    return i == 1 ? PluralCategory::One : PluralCategory::Other;  // en, de
}

std::string_view PluralRules::Name(PluralCategory c) {
    switch (c) {
        case PluralCategory::Zero:
            return "zero";
        case PluralCategory::One:
            return "one";
        case PluralCategory::Two:
            return "two";
        case PluralCategory::Few:
            return "few";
        case PluralCategory::Many:
            return "many";
        case PluralCategory::Other:
            break;
    }
    return "other";
}
