#include "content/LevelTypeExtention.h"

#include "services/Localization.h"

namespace {
// Indexed by the mode's number.
constexpr std::string_view kNameKeys[kLevelTypeCount] = {
    "Names", "Parts of the world", "Country", "Logotypes", "Birth", "Letters"};
}  // namespace

std::string_view LevelTypeExtention::NameKey(LevelType levelType) {
    int i = static_cast<int>(levelType);
    return i >= 0 && i < kLevelTypeCount ? kNameKeys[i] : std::string_view();
}

std::string LevelTypeExtention::Localize(LevelType levelType) {
    std::string_view key = NameKey(levelType);
    if (key.empty()) return {};
    return Localization::LocalizeAsKey(std::string(key));
}
