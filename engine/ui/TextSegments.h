// TextSegments: where text may be cut, by the Unicode rules the game needs, in plain C++ so
// the desktop and the browser break lines at the same places. Grapheme clusters (a base
// letter with its marks, a Devanagari conjunct) are what a cursor or a letter tile takes;
// line-break opportunities follow the line-breaking algorithm for the scripts we ship: after
// spaces, and between Chinese and Japanese characters except before closing punctuation,
// small kana and the prolonged sound mark, or after opening brackets.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Utf8.h"

namespace engine::text {

// A combining mark, joiner or variation selector: never begins a cluster.
bool IsMark(char32_t c);
bool IsArabic(char32_t c);
bool IsDevanagari(char32_t c);
// Han, kana and the full-width forms: text that breaks between characters.
bool IsIdeographic(char32_t c);

// The byte offsets where clusters start (the first is 0; none for empty text).
std::vector<std::size_t> ClusterStarts(std::string_view s);
std::vector<std::string> Clusters(std::string_view s);
// The longest start of `s` of at most `maxBytes` bytes that ends between clusters; when the
// first cluster alone is longer, between code points.
std::string_view CutToBytes(std::string_view s, std::size_t maxBytes);

// The byte offsets (> 0, < size) where a line may begin, in order.
std::vector<std::size_t> LineBreaks(std::string_view paragraph);

// Whether the text holds letters of scripts whose marks reach past a Latin face's line
// (Hebrew to Devanagari: U+0590 to U+097F).
bool NeedsRoom(std::string_view s);

// The ISO 15924 code of the first strong letter ("Arab", "Deva", "Jpan", "Latn"...), or ""
// when the text holds none (digits, punctuation).
const char* ScriptOf(std::string_view s);

}  // namespace engine::text
