// TextTemplate: fills a localized text with what the code puts into it, choosing the words
// that agree with it. LocalizedText::Format uses it for every text; the content check uses
// Problem() to vet the language files.
//
// Syntax of a localized text (also in data/README.md, "Language files"):
//   *  +              the first and the second fill-in, as given
//   {*}  {+}          the same
//   {*.def}           the form "def" of a name fill-in: the text of the key "<name>#def"
//                     ("Brazil#def" = "le Brésil" in French)
//   {*.Def}           the same with its first letter made upper case (a sentence start)
//   {*|pl:sind|ist}   a choice by the fill-in: the first branch whose selector the fill-in
//                     has, else the branch without selector (which must come last). A number
//                     has its plural category ("zero", "one", "two", "few", "many", "other"
//                     by CLDR); a name has the tags of its key "<name>#tags" ("m sg", "f pl",
//                     "noart"); "f,pl:" needs both. A branch may hold * and + but no braces.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// One fill-in: its text, and what the template may choose by.
struct TextArg {
    std::string text;                   // what a bare * or + shows
    std::string key;                    // a name's key, for its forms and tags
    std::optional<std::int64_t> count;  // a whole number, for the plural choice

    TextArg() = default;
    // A plain text; one made of digits alone also counts as that number.
    TextArg(std::string value);  // NOLINT(google-explicit-constructor): plain texts stay plain
    TextArg(const char* value) : TextArg(std::string(value)) {}  // NOLINT(google-explicit-constructor)

    // A name shown in the current language (country, capital, continent), with its forms.
    static TextArg Name(const std::string& key);
    // A whole number written with the current language's digit groups.
    static TextArg Number(std::int64_t value);
};

class TextTemplate {
public:
    // The text of a key in the current language, or nullptr (no fallback, no warning).
    using Lookup = std::function<const std::string*(const std::string& key)>;

    // `text` with its fill-ins, in `language` (for the plural rules). When something cannot
    // be resolved (a form or tags a name lacks, a choice on a fill-in with nothing to choose
    // by) the plain fill-in or the default branch is used and, when `unresolved` is given,
    // a line saying what is appended to it.
    static std::string Fill(std::string_view text, const TextArg& star, const TextArg& plus,
                            std::string_view language, const Lookup& lookup,
                            std::string* unresolved = nullptr);

    // What is wrong with the syntax of `text`, or empty when it is well formed.
    static std::string Problem(std::string_view text);
    // The fill-in marks a text uses: "", "*", "+" or "*+".
    static std::string Marks(std::string_view text);
    // `text` with its first letter in upper case (Latin, Greek and Cyrillic letters).
    static std::string Capitalized(std::string text);
};
