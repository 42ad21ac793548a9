// FactTexts: the small text rules of the geography facts, shared by the fact card, the fact
// list and the notification timetable: a fact's key, a list entry's preview, and the stored
// list of facts the card has shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace FactTexts {

// The facts the card draws from; fixed, whatever the configured timetable length.
inline constexpr int kCardFacts = 149;

// "News_007" for fact 7: at least three digits.
std::string NewsKey(int number);

// The preview of a fact in the list: the first word whole, then words while the position,
// the preview's length and the word's length (all in characters) stay under `maxSymbols`,
// then " ..." when something was left out.
std::string Preview(const std::string& text, int maxSymbols);

// The card's stored seen list: a JSON array of fact numbers 1..kCardFacts with at most
// kCardFacts - 1 entries. Anything else (not JSON, other types, numbers out of range) is
// nothing, and the card starts a fresh list.
std::optional<std::vector<int>> ReadSeenList(const std::string& stored);
std::string WriteSeenList(const std::vector<int>& seen);

}  // namespace FactTexts
