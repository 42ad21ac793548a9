// GlyphsCheck: every character of a language's texts is in one of the language's fonts
// (the families its languages.json entry names, then the default Noto Sans), regular and
// bold alike. The faces of the world's scripts are cut down to the texts' characters
// (tools/fonts/subset.py), so a text changed after the cut is named here.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace glyphs_check {

// The code points a TrueType/OpenType file maps (its Unicode cmap); empty when unreadable.
std::set<char32_t> MappedCharacters(const std::string& bytes);

struct Face {
    std::string label;  // "NotoSansArabic-Bold"
    std::set<char32_t> characters;
};

// One line per missing character (at most a few per file): "<file>: <path>: ..." .
void Check(const std::string& file, const std::string& path, const std::string& text,
           const std::vector<std::vector<const Face*>>& chains, std::vector<std::string>& problems,
           std::size_t& reported);

}  // namespace glyphs_check
