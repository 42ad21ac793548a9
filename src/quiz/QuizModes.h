// QuizModes: what the quiz screen does differently per question mode, as one table indexed
// by the mode, so that a new mode is one row and not a case hidden in several switches.
// Also reads the mode lists that panels declare in layouts ("LevelTypes": member names).
#pragma once

#include <string>
#include <vector>

#include "content/LevelType.h"
#include "state/Vars.h"

class QuizModes {
public:
    struct Mode {
        Var<int>* counter;        // the saved level counter of the mode
        bool letters;             // answered on the letter panel, not on answer buttons
        bool fiftyFifty;          // the fifty-fifty hint is offered
        bool pictureQuestion;     // the question panel shows the flag
        const char* instruction;  // the line under the header that says what to do ("*": left to find)
    };

    // The row of a mode; a value outside the enumeration gets the first mode's row.
    static const Mode& Of(LevelType levelType) {
        static const Mode table[kLevelTypeCount] = {
            {&Vars::Title_Logo, false, true, false, "Pick the flag of this country"},
            {&Vars::Category_Title, false, true, false, "Pick every country of this continent — * left"},
            {&Vars::Logo_Country, false, true, true, "Pick the capital of this country"},
            {&Vars::Logo_Title, false, true, true, "Which country has this flag?"},
            {&Vars::Birth_2Correct, false, false, false, "Is this year right?"},
            {&Vars::Logo_Letters, true, false, true, "Spell this country"},
        };
        int i = static_cast<int>(levelType);
        return table[i >= 0 && i < kLevelTypeCount ? i : 0];
    }

    // Whether a layout's list of member names holds the mode.
    static bool Contains(const std::vector<std::string>& names, LevelType levelType) {
        for (const auto& n : names)
            if (n == LevelTypeName(levelType)) return true;
        return false;
    }
};
