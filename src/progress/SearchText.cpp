#include "progress/SearchText.h"

#include "engine/ui/Utf8.h"

namespace SearchText {

std::u32string Fold(std::string_view s) {
    return engine::text::Folded(s);
}

bool Contains(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    return Fold(haystack).find(Fold(needle)) != std::u32string::npos;
}

}  // namespace SearchText
