// QuizModes: what a level does differently per question mode, as one table indexed by the
// mode, so that a new mode is one row and not a case hidden in several switches. QuizSession
// (the rules), ViewQuizMain (the screen) and the quiz panels read it. Also reads the mode
// lists that panels declare in layouts ("LevelTypes": member names).
#pragma once

#include <string>
#include <vector>

#include "content/Geography.h"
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
    // What the question panel says (its header is a column of its own).
    enum class Subject {
        Name,           // the asked country's name
        Continent,      // the asked country's continent
        None,           // the flag alone
        YearStatement,  // "Independence of * from + year", with the true year or another one
    };
    // What an answer card says, and what it notes when picked wrong.
    enum class CardText { None, Name, Capital, YesNo };
    enum class WrongNote {
        NameOrFake,      // whose flag it is ("not a real flag" for a made-up one)
        Continent,       // where the picked country lies
        CapitalAndName,  // "Reykjavik — Iceland"
        NameAndFlag,     // the picked country's name and flag
        YesNo,           // the picked YES or NO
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
        // The question flag carries its lettering mask (the name written on some flags), taken
        // off once the question is answered.
        bool questionMasks = false;
        bool yearNote = false;  // a pick shows the right year under the statement
        bool tutorial = false;  // the game's first mode: level 1 offers no hints, level 2 a free fifty-fifty
        MissLine missLine = MissLine::Name;
        float nextAfter = 0.5f;  // seconds from a right answer to the next question's fade
        float wonAfter = 1.5f;   // seconds from the last right answer to the completion event
        Subject subject = Subject::Name;
        const char* questionHeader = "";  // the key of the question panel's header; "" for none
        bool flagCards = false;           // the answer cards show flags
        // The catalogue's switch that puts the lettering mask over a flag card; none: no mask.
        bool Geography::Container::*cardMask = nullptr;
        CardText cardText = CardText::None;
        WrongNote wrongNote = WrongNote::NameOrFake;
        // Look-alike wrong answers come from the groups of similar names, not of similar flags.
        bool nameLookAlikes = false;
        // The wrong answers are drawn from the whole catalogue (after the look-alikes' check).
        bool fakesFromCatalogue = false;
    };

    // The row of a mode; a value outside the enumeration gets the first mode's row.
    static const Mode& Of(LevelType levelType) {
        static const Mode table[kLevelTypeCount] = {
            {.counter = &Vars::Title_Logo,
             .fiftyFifty = true,
             .instruction = "Pick the flag of this country",
             .tutorial = true,
             .questionHeader = "Country (question)",
             .flagCards = true,
             .cardMask = &Geography::Container::UseMaskInTitleLogo},
            {.counter = &Vars::Category_Title,
             .fiftyFifty = true,
             .instruction = "Pick every country of this continent — * left",
             .judge = Judge::SameContinent,
             .missLine = MissLine::ContinentAndPicks,
             .subject = Subject::Continent,
             .cardText = CardText::Name,
             .wrongNote = WrongNote::Continent,
             .nameLookAlikes = true},
            {.counter = &Vars::Logo_Country,
             .fiftyFifty = true,
             .pictureQuestion = true,
             .instruction = "Pick the capital of this country",
             .fiftyFiftyKeepsContinent = true,
             .missLine = MissLine::CapitalAndName,
             .subject = Subject::Continent,
             .questionHeader = "Continent",
             .cardText = CardText::Capital,
             .wrongNote = WrongNote::CapitalAndName,
             .nameLookAlikes = true,
             .fakesFromCatalogue = true},
            {.counter = &Vars::Logo_Title,
             .fiftyFifty = true,
             .pictureQuestion = true,
             .instruction = "Which country has this flag?",
             .questionMasks = true,
             .subject = Subject::None,
             .questionHeader = "Country (question)",
             .cardText = CardText::Name,
             .wrongNote = WrongNote::NameAndFlag,
             .nameLookAlikes = true},
            {.counter = &Vars::Birth_2Correct,
             .instruction = "Is this year right?",
             .judge = Judge::YesNo,
             .yearNote = true,
             .missLine = MissLine::NameAndYear,
             .subject = Subject::YearStatement,
             .questionHeader = "Is it correct?",
             .cardText = CardText::YesNo,
             .wrongNote = WrongNote::YesNo},
            {.counter = &Vars::Logo_Letters,
             .letters = true,
             .pictureQuestion = true,
             .instruction = "Spell this country",
             .questionMasks = true,
             .nextAfter = 1,
             .wonAfter = 2,
             .subject = Subject::Continent,
             .questionHeader = "Continent",
             .cardMask = &Geography::Container::UseMaskInLogoLetters},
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
