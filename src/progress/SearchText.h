// SearchText: the progress screen's name search. Names and the typed text are folded the same
// way before a "contains" test: lower case for Latin and Cyrillic letters, accents dropped
// (precomposed Latin letters become their base letter, combining marks vanish, ё is е), so
// "cote" finds "Côte d'Ivoire" and "РОССИЯ" finds "Россия".
#pragma once

#include <string>
#include <string_view>

namespace SearchText {

std::u32string Fold(std::string_view utf8);
// An empty needle matches every name.
bool Contains(std::string_view haystack, std::string_view needle);

}  // namespace SearchText
