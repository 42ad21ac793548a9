// AnsweredCountries: the countries the player has answered correctly at least once, in any
// mode, kept in Vars::AnsweredCountries as a compact JSON array of catalogue names. The quiz
// adds to it; the progress list ticks exactly these.
#pragma once

#include <set>
#include <string>

namespace AnsweredCountries {

// The stored names; an unreadable value (logged) reads as none, and is replaced by the next Add.
std::set<std::string> Read();
// Adds `country` unless it is there already.
void Add(const std::string& country);

}  // namespace AnsweredCountries
