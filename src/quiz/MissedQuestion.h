// MissedQuestion: one question of a level that the player answered wrong or ran out of time
// on, with the right answer. The quiz screen keeps the list for the level being played; the
// result screen shows it so that a miss teaches something.
#pragma once

#include <string>

struct MissedQuestion {
    std::string country;  // the Country key of the question's subject (its flag is shown beside the line)
    std::string line;     // the right answer as the player reads it, e.g. "Reykjavik — Iceland"
};
