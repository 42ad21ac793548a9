// QuizHints: the hints a level sells, as one table indexed by the hint type: what each costs
// and in which modes it is offered. QuizSession charges and carries them out; the hint
// buttons (QuizMainHint) show the prices.
#pragma once

#include <cstdint>

#include "content/QuizValues.h"
#include "quiz/QuizModes.h"

enum class HintType : std::int32_t { FiftyFifty = 1, Skip = 2, FirstLetter = 3 };

class QuizHints {
public:
    struct Hint {
        int QuizValues::*price;
        bool QuizModes::Mode::*offeredIn;  // the mode column that offers it
        bool addsTime;                     // gives DefaultHintRestoreTime back to the clock
    };

    // The row of a hint type; nullptr for a value outside the enumeration.
    static const Hint* Of(HintType type) {
        static const Hint table[] = {
            {&QuizValues::PriceHint50_50, &QuizModes::Mode::fiftyFifty, true},  // FiftyFifty
            {&QuizValues::PriceHintSkip, &QuizModes::Mode::letters, true},      // Skip
            {&QuizValues::PriceFirstLetter, &QuizModes::Mode::letters, false},  // FirstLetter
        };
        const int i = static_cast<int>(type) - 1;
        return i >= 0 && i < 3 ? &table[i] : nullptr;
    }
};
