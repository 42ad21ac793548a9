// QuizModes: what a level does differently per question mode, as one table indexed by the
// mode, so that a new mode is one row and not a case hidden in several switches. QuizSession
// (the rules), ViewQuizMain (the screen) and the quiz panels read it. Also reads the mode
// lists that panels declare in layouts ("LevelTypes": member names).
#pragma once

#include <string>
#include <vector>

#include "content/LevelType.h"
#include "state/Vars.h"

class QuizModes {
public:
    // How a picked answer is judged against the asked country.
    enum class Judge {
        SameCountry,    // the answer names the asked country (a made-up look-alike never does)
        SameContinent,  // any answer on the asked continent; every one offered must be picked
        YesNo,          // YES or NO against whether the shown statement is true
    };
    // What a miss tells the player afterwards (the result screen's list).
    enum class MissLine {
        Name,               // "Iceland"
        ContinentAndPicks,  // "Europe — Iceland, Norway": the continent and its answers offered
        CapitalAndName,     // "Reykjavik — Iceland"
        NameAndYear,        // "Iceland — 1944"
    };

    // Columns left out of a row take the value given here.
    struct Mode {
        Var<int>* counter = nullptr;   // the saved level counter of the mode
        bool letters = false;          // answered on the letter panel, not on answer buttons
        bool fiftyFifty = false;       // the fifty-fifty hint is offered
        bool pictureQuestion = false;  // the question panel shows the flag
        const char* instruction = "";  // the line under the header that says what to do ("*": left to find)
        Judge judge = Judge::SameCountry;
        // The fifty-fifty keeps one answer on the asked continent (which need not be the right
        // one) instead of always keeping the right answer.
        bool fiftyFiftyKeepsContinent = false;
        bool clearMasksOnRight = false;  // the question flag's lettering masks come off once answered
        bool yearNote = false;           // a pick shows the right year under the statement
        bool tutorial = false;  // the game's first mode: level 1 offers no hints, level 2 a free fifty-fifty
        MissLine missLine = MissLine::Name;
        float nextAfter = 0.5f;  // seconds from a right answer to the next question's fade
        float wonAfter = 1.5f;   // seconds from the last right answer to the completion event
    };

    // The row of a mode; a value outside the enumeration gets the first mode's row.
    static const Mode& Of(LevelType levelType) {
        static const Mode table[kLevelTypeCount] = {
            {.counter = &Vars::Title_Logo,
             .fiftyFifty = true,
             .instruction = "Pick the flag of this country",
             .tutorial = true},
            {.counter = &Vars::Category_Title,
             .fiftyFifty = true,
             .instruction = "Pick every country of this continent — * left",
             .judge = Judge::SameContinent,
             .missLine = MissLine::ContinentAndPicks},
            {.counter = &Vars::Logo_Country,
             .fiftyFifty = true,
             .pictureQuestion = true,
             .instruction = "Pick the capital of this country",
             .fiftyFiftyKeepsContinent = true,
             .missLine = MissLine::CapitalAndName},
            {.counter = &Vars::Logo_Title,
             .fiftyFifty = true,
             .pictureQuestion = true,
             .instruction = "Which country has this flag?",
             .clearMasksOnRight = true},
            {.counter = &Vars::Birth_2Correct,
             .instruction = "Is this year right?",
             .judge = Judge::YesNo,
             .yearNote = true,
             .missLine = MissLine::NameAndYear},
            {.counter = &Vars::Logo_Letters,
             .letters = true,
             .pictureQuestion = true,
             .instruction = "Spell this country",
             .clearMasksOnRight = true,
             .nextAfter = 1,
             .wonAfter = 2},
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
