// NumberFormat: writes numbers the way a language does: its decimal sign, its digit groups
// and from how many digits it groups at all. The symbols are content (languages.json); the
// current language's are used by the country panel, the revive countdown and the number
// fill-ins of text templates.
#pragma once

#include <cstdint>
#include <string>

class NumberFormat {
public:
    std::string decimal = ".";
    std::string group = ",";
    int minimumGrouping = 1;
    // Digits per group after the first three; 0 keeps threes. Hindi writes "12,34,567" (2).
    int secondaryGrouping = 0;

    // The current language's format (English symbols when no language is loaded).
    static NumberFormat Current();

    // 1234567 -> "1,234,567" (English), "1 234 567" (French, narrow no-break spaces).
    std::string Integer(std::int64_t value) const;
    // `value` rounded to `decimals` places: 5.4321, 2 -> "5.43" / "5,43".
    std::string Fixed(double value, int decimals) const;
};
