// LevelTypeExtention: what is fixed per question mode besides its list: the name key of each
// mode ("Names", "Parts of the world", ...), its localized display name and its saved level
// counter. Used by the main menu, the quiz header, the daily tasks and the new-mode
// announcement.
#pragma once

#include <string>
#include <string_view>

#include "content/LevelType.h"
#include "state/Var.h"

class LevelTypeExtention {
public:
    // The mode's display name in the current language; "" for a value outside 0..5.
    static std::string Localize(LevelType levelType);
    // The localization key of the mode's name; "" for a value outside 0..5.
    static std::string_view NameKey(LevelType levelType);
    // The mode's saved level counter (the variable named after the mode, Vars::Title_Logo, ...);
    // the first mode's for a value outside 0..5.
    static Var<int>& Counter(LevelType levelType);
};
