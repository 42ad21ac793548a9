// PluralRules: which plural form a whole number takes in a language, by the CLDR rules of
// the languages we ship (Brazilian Portuguese's "pt" rule). Text templates choose their
// noun by it: "1 монета", "2 монеты", "5 монет". Used by TextTemplate.
#pragma once

#include <cstdint>
#include <string_view>

enum class PluralCategory { Zero, One, Two, Few, Many, Other };

class PluralRules {
public:
    // The category of `n` in `language` (a code of languages.json: "en", "pt-BR"); a language
    // without rules of its own uses the English ones.
    static PluralCategory Of(std::string_view language, std::int64_t n);
    // CLDR's name of a category: "one", "few", "other".
    static std::string_view Name(PluralCategory c);
};
