/*
 * Expands the marks and brace choices of a localized text, and checks the syntax of such texts
 * separately. Fill scans from left to right, copies plain characters and resolves each brace group
 * from the fill-in's text, its key or its count. Forms and tags come through the caller's lookup,
 * and plural categories from PluralRules. Fill tolerates malformed input and still returns a text,
 * whereas Problem stops at the first fault and describes it. Both use the same helpers to split
 * branches and recognize selectors, so a change to those affects display and checking alike.
 */
#include "services/TextTemplate.h"

#include <vector>

#include "engine/ui/Utf8.h"
#include "services/Localization.h"
#include "services/NumberFormat.h"
#include "services/PluralRules.h"

namespace {

bool IsMark(char c) {
    return c == '*' || c == '+';
}

// The comma belongs here because a selector may ask for several tags, as in "f,pl".
bool IsTagChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ',';
}

bool IsFormChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Empty pieces are kept, so n separators give n + 1 pieces and an empty string gives one empty
// piece; that is how a choice can have an empty default branch. The pieces are views into `s`,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char by) {
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const auto next = s.find(by, at);
        out.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) return out;
        at = next + 1;
    }
}

// A branch "pl:sind" has the selector "pl"; a branch without one has an empty selector.
std::string_view SelectorOf(std::string_view branch, std::string_view& body) {
    const auto colon = branch.find(':');
    body = branch;
    if (colon == 0 || colon == std::string_view::npos) return {};
    // A colon in ordinary prose must not make a selector: in "Note: x" the capital N is no tag
    // character, so the whole branch stays text.
    for (char c : branch.substr(0, colon))
        if (!IsTagChar(c)) return {};
    body = branch.substr(colon + 1);
    return branch.substr(0, colon);
}

// The order of the tags does not matter: "f,pl" accepts "pl f" but rejects "m pl", where "f" is
// missing.
bool HasAll(std::string_view selector, const std::vector<std::string>& tags) {
    for (std::string_view want : Split(selector, ',')) {
        bool found = false;
        for (const auto& t : tags) found = found || t == want;
        if (!found) return false;
    }
    return true;
}

void Note(std::string* unresolved, const std::string& what) {
    if (!unresolved) return;
    if (!unresolved->empty()) *unresolved += '\n';
    *unresolved += what;
}

// One pass over the branch, so a * or + inside an inserted fill-in is shown as it is and not
// replaced again.
std::string Bare(std::string_view text, const TextArg& star, const TextArg& plus) {
    std::string out;
    for (char c : text) {
        if (c == '*')
            out += star.text;
        else if (c == '+')
            out += plus.text;
        else
            out += c;
    }
    return out;
}

}  // namespace

TextArg::TextArg(std::string value) : text(std::move(value)) {
    // Eighteen digits at most always fit in 64 bits, so stoll cannot overflow and throw. Digits
    // alone qualify: "12" also counts as 12, while "-5" and "1,000" remain plain text without a
    // count.
    if (!text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos)
        count = std::stoll(text);
}

// Keeps the key beside the localized text, because Fill builds its lookups from it, such as
// "Brazil#def" and "Brazil#tags".
TextArg TextArg::Name(const std::string& key) {
    TextArg a;
    a.text = Localization::LocalizeAsKey(key);
    a.key = key;
    return a;
}

// The count is stored apart from the text because the formatted text may hold separators and could
// not be read back reliably.
TextArg TextArg::Number(std::int64_t value) {
    TextArg a;
    a.text = NumberFormat::Current().Integer(value);
    a.count = value;
    return a;
}

std::string TextTemplate::Fill(std::string_view text, const TextArg& star, const TextArg& plus,
                               std::string_view language, const Lookup& lookup, std::string* unresolved) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const auto close = c == '{' ? text.find('}', i) : std::string_view::npos;
        if (c != '{' || close == std::string_view::npos || close == i + 1 || !IsMark(text[i + 1])) {
            // Not a well-formed choice: shown as written (the content check names it).
            out += c == '*' ? star.text : c == '+' ? plus.text : std::string(1, c);
            // Just the one character is consumed, so the marks after a rejected brace are still
            // replaced: "{x*}" with the fill-in "5" becomes "{x5}".
            ++i;
            continue;
        }
        // What follows the mark, up to the closing brace: for "{*.def}" this is ".def", and for
        // "{*}" it is empty.
        const std::string_view body = text.substr(i + 2, close - i - 2);
        const TextArg& arg = text[i + 1] == '*' ? star : plus;
        const char mark = text[i + 1];
        i = close + 1;
        if (body.empty()) {
            out += arg.text;
        } else if (body[0] == '.') {
            std::string form(body.substr(1));
            const bool capital = !form.empty() && form[0] >= 'A' && form[0] <= 'Z';
            // Form keys are looked up with a small first letter: "{*.Def}" reads the form "def"
            // and capitalizes the result. The fallback to the plain fill-in is capitalized as
            // well, so a sentence start keeps its capital.
            if (capital) form[0] = static_cast<char>(form[0] - 'A' + 'a');
            const std::string* found = arg.key.empty() || !lookup ? nullptr : lookup(arg.key + "#" + form);
            if (!found || found->empty())
                Note(unresolved, std::string(1, mark) + ": \"" + (arg.key.empty() ? arg.text : arg.key) +
                                     "\" has no form \"" + form + "\"");
            const std::string& shown = found && !found->empty() ? *found : arg.text;
            out += capital ? Capitalized(shown) : shown;
        } else if (body[0] == '|') {
            std::vector<std::string> tags;
            // A count takes precedence over tags: a number's single tag is its plural category in
            // the given language, and its key is not consulted.
            if (arg.count) {
                tags.emplace_back(PluralRules::Name(PluralRules::Of(language, *arg.count)));
            } else if (const std::string* t =
                           arg.key.empty() || !lookup ? nullptr : lookup(arg.key + "#tags")) {
                for (std::string_view tag : Split(*t, ' '))
                    if (!tag.empty()) tags.emplace_back(tag);
            }
            if (tags.empty())
                Note(unresolved, std::string(1, mark) + ": \"" + (arg.key.empty() ? arg.text : arg.key) +
                                     "\" is neither a number nor a name with tags");
            // Takes each branch in turn until one fits. For "{*|pl:sind|ist}" the tags "m sg" fail
            // "pl" and end at "ist", while "f pl" stops at "sind". If nothing fits and there is no
            // default, the last branch remains chosen.
            std::string_view chosen;
            for (std::string_view branch : Split(body.substr(1), '|')) {
                std::string_view branchBody;
                const std::string_view selector = SelectorOf(branch, branchBody);
                chosen = branchBody;
                if (selector.empty() || HasAll(selector, tags)) break;
            }
            out += Bare(chosen, star, plus);
        } else {
            // `i` is already past the closing brace, so the group starts body.size() + 3 back, the
            // 3 being two braces and the mark.
            out += text.substr(i - body.size() - 3, body.size() + 3);  // unknown: as written
        }
    }
    return out;
}

std::string TextTemplate::Problem(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '}') return "a \"}\" without its \"{\"";
        if (c != '{') {
            ++i;
            continue;
        }
        const auto close = text.find('}', i);
        if (close == std::string_view::npos) return "a \"{\" without its \"}\"";
        if (close == i + 1 || !IsMark(text[i + 1])) return "a choice must start with * or +: {*…}";
        const std::string_view body = text.substr(i + 2, close - i - 2);
        // `close` is the first closing brace, so an inner group shows up as an opening brace
        // within the body.
        if (body.find('{') != std::string_view::npos) return "choices cannot be nested";
        const std::string shown = "{" + std::string(text.substr(i + 1, close - i - 1)) + "}";
        i = close + 1;
        if (body.empty()) continue;
        if (body[0] == '.') {
            const std::string_view form = body.substr(1);
            if (form.empty()) return shown + ": no form name after the dot";
            for (char f : form)
                if (!IsFormChar(f)) return shown + ": a form name is letters, digits and _";
            continue;
        }
        if (body[0] != '|') return shown + ": expected \".form\" or \"|choice\" after the mark";
        const auto branches = Split(body.substr(1), '|');
        // Fill stops at the first branch without a selector, so a default placed earlier would
        // hide the branches after it. "pl:sind|ist" passes, "ist|pl:sind" fails at its first
        // branch, and "pl:sind" alone fails for want of a default.
        for (std::size_t b = 0; b < branches.size(); ++b) {
            std::string_view branchBody;
            const bool last = b + 1 == branches.size();
            const bool selected = !SelectorOf(branches[b], branchBody).empty();
            if (last && selected) return shown + ": the last branch must be the default, without a selector";
            if (!last && !selected) return shown + ": only the last branch may go without a selector";
        }
    }
    return {};
}

// Marks inside braces count too, and the result has a fixed order whatever the order in the text,
// so the marks of two translations can be compared as strings.
std::string TextTemplate::Marks(std::string_view text) {
    std::string out;
    if (text.find('*') != std::string_view::npos) out += '*';
    if (text.find('+') != std::string_view::npos) out += '+';
    return out;
}

std::string TextTemplate::Capitalized(std::string text) {
    if (text.empty()) return text;
    std::size_t end = 0;
    // Moves `end` past the bytes of the first character, so the rest is copied from there even
    // when that character takes several bytes in UTF-8, as "é" does.
    const char32_t first = engine::text::Next(text, end);
    const char32_t upper = engine::text::ToUpper(first);
    if (upper == first) return text;
    std::string out;
    engine::text::Append(upper, out);
    out.append(text, end);
    return out;
}
