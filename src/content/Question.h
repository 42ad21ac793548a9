// Question: one generated question: the asked country, its wrong-answer candidates in a
// significant order (answers are taken from the front; the false independence year comes
// from the first) and the mode it was made for. Made by the quiz's question generator and
// owned by the quiz controller's question list.
#pragma once

#include <vector>

#include "content/Geography.h"
#include "content/LevelType.h"

class Question {
public:
    // The first record is the asked country, the others, in order, the fakes. An empty list
    // gives a question with no country (reported), never a crash.
    Question(::LevelType levelType, std::vector<Geography::Record> countries);

    const Geography::Record& Country() const { return _country; }
    const std::vector<Geography::Record>& Fakes() const { return _fakes; }
    ::LevelType LevelType() const { return _levelType; }

    // With n fakes, 2·n times: swap the first fake with one drawn from positions 1 to n - 1.
    void RandomizeFakes();

private:
    Geography::Record _country;
    std::vector<Geography::Record> _fakes;
    ::LevelType _levelType;
};
