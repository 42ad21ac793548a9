#include "services/LevelTypeExtention.h"

#include "services/Localization.h"
#include "state/Vars.h"

namespace {
// Indexed by the mode's number.
constexpr std::string_view kNameKeys[kLevelTypeCount] = {
    "Names", "Parts of the world", "Country", "Logotypes", "Birth", "Letters"};
}  // namespace

std::string_view LevelTypeExtention::NameKey(LevelType levelType) {
    int i = static_cast<int>(levelType);
    return i >= 0 && i < kLevelTypeCount ? kNameKeys[i] : std::string_view();
}

Var<int>& LevelTypeExtention::Counter(LevelType levelType) {
    // Indexed by the mode's number, like the keys above.
    static Var<int>* const counters[kLevelTypeCount] = {&Vars::Title_Logo,     &Vars::Category_Title,
                                                        &Vars::Logo_Country,   &Vars::Logo_Title,
                                                        &Vars::Birth_2Correct, &Vars::Logo_Letters};
    const int i = static_cast<int>(levelType);
    return *counters[i >= 0 && i < kLevelTypeCount ? i : 0];
}

std::string LevelTypeExtention::Localize(LevelType levelType) {
    std::string_view key = NameKey(levelType);
    if (key.empty()) return {};
    return Localization::LocalizeAsKey(std::string(key));
}
