// QuizSession: the rules of one level in plain C++, with no scene objects: the questions
// (through QuestionGenerator), answer checking per mode, lives, the per-question clock, hint
// prices and effects, the fifty-fifty's choice and the questions missed. Every difference
// between modes comes from the QuizModes and QuizHints tables.
//
// ViewQuizMain is the screen that shows a session: it hands the session what the player did
// (with a snapshot of the answer cards as they stand on screen) and draws the outcome. Tests
// drive a session alone, without a layout.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/Geography.h"
#include "content/LevelType.h"
#include "content/QuizValues.h"
#include "quiz/MissedQuestion.h"
#include "quiz/QuestionGenerator.h"
#include "quiz/QuizHints.h"
#include "quiz/QuizModes.h"

class QuizSession {
public:
    // The names of a daily task's countries, in question order; none for a normal level.
    using DailyTask = std::optional<std::vector<std::string>>;

    // One answer card as the player sees it now.
    struct Card {
        const Geography::Container* country = nullptr;
        std::optional<bool> yesNo{};  // YES or NO cards
        bool shown = true;            // in its row (not taken away by a fifty-fifty)
        bool open = true;             // can still be picked
        bool pickedRight = false;     // already picked and judged right
        bool logicalCorrect = false;
    };

    enum class Ending { None, Won, Lost, TimedOut };

    // What an answer did.
    struct Outcome {
        bool counted = false;  // false: ignored (no lives, level over, nothing asked)
        bool held = false;     // pressed before the cards opened: answer it when they do
        bool right = false;
        bool moreToFind = false;    // right, and the question goes on (2 s were added)
        bool questionDone = false;  // right: the question was removed
        Ending ending = Ending::None;
        float after = 0;              // seconds until the next question (questionDone) or the ending
        bool ignoreRevive = false;    // a loss after fewer than two right answers offers no revive
        std::string answeredCountry;  // the country the player got right, if any
    };

    // What a hint tap did.
    struct HintOutcome {
        enum Kind { Ignored, NoCoins, NotHere, Used } kind = Ignored;
        int price = 0;
        float addTime = 0;      // seconds to give back to the clock once it is carried out
        std::vector<int> hide;  // fifty-fifty: the cards to take away, in the order drawn
    };

    static constexpr float kTimeUpBelow = 0.35f;  // the clock counts as run out under this
    static constexpr float kContinentPickBonus = 2;
    static constexpr float kLostAfter = 1;
    static constexpr int kFirstLevelLives = 9;  // the very first level of the game is forgiving
    static constexpr int kReviveLives = 3;

    // The level being played; the flow controller sets these before the screen shows.
    LevelType levelType = LevelType::Title_Logo;
    int levelId = 1;
    DailyTask dailyTask;

    // The questions still to be answered right (the first is current) and their count.
    QuestionGenerator generator;
    float levelTime = 0;     // seconds left on the clock
    bool pauseTimer = true;  // the clock is stopped
    // A tutorial hint is waiting to be used; the clock stands still meanwhile.
    bool isTutorial = false;
    // The questions of this attempt that were missed, in the order they were missed.
    std::vector<MissedQuestion> missedQuestions;

    const QuizModes::Mode& Mode() const { return QuizModes::Of(levelType); }
    // The tuning values (the defaults of a fresh asset when none is loaded).
    static const QuizValues& Values();
    int DefaultTime() const { return Values().DefaultLevelTime; }

    // A new attempt: clock full and stopped, lives as the rules give them. levelCounter is the
    // mode's saved level counter, extraLives the lives bought; lifeSlots caps what counts.
    void Begin(int levelCounter, int extraLives, int lifeSlots);
    int StartingLives(int levelCounter, int extraLives) const;
    // Generates the questions for buttonCount answer cards (none for the letters).
    void NewQuestions(int buttonCount);
    // Moves on to the next question; nullptr when there is none.
    const Question* NextQuestion();
    // Composes the current question's answers and starts the question's clock.
    const QuestionGenerator::AnswearSet& ComposeAnswers();
    // Whether a card counts as the right answer for the loss reveal and the timeout's tick;
    // statementTrue is what the question panel states (YES or NO modes).
    bool LogicalCorrect(const Card& card, bool statementTrue) const;
    int Answered() const { return generator.totalQuestions - static_cast<int>(generator.questions.size()); }

    // The clock.
    void StartClock();
    void AddTime(float seconds);  // kept between 0 and the full time
    bool ClockRuns(bool screenOpen) const;
    // The clock label pulses when it shows 15, 10, or 5 and less.
    static bool PulsesAt(int shownSeconds) {
        return shownSeconds == 15 || shownSeconds == 10 || shownSeconds <= 5;
    }
    // Runs the clock by dt when it runs; TimedOut once when it runs out.
    Ending Tick(float dt, bool screenOpen);
    // The cards open at the end of the intro: answers count and the clock starts. False when
    // they already were or the level is over.
    bool OpenAnswers();
    bool AnswersOpen() const { return answersOpen; }
    bool Ended() const { return ended; }
    // The back key may pause now: the clock runs (or the intro plays) and the level goes on.
    bool CanPause() const { return !ended && !(pauseTimer && answersOpen); }

    // Lives.
    int Lives() const { return lives; }
    void SetLivesCount(int n);

    // A card tapped (index into cards) in the choice modes; statementTrue as in ComposeAnswers.
    Outcome Choose(std::span<const Card> cards, std::size_t picked, bool statementTrue);
    // The letter panel's word is complete, right or wrong.
    Outcome Spelled(bool correct);
    // After a revive: the same question goes on with a full clock and three lives.
    void Revive();

    // Hints. ListedPrice is what the button shows when the level is set up; HintPrice is what
    // a tap costs now (nothing in the tutorial).
    int ListedPrice(HintType type) const;
    int HintPrice(HintType type) const;
    bool HintOffered(HintType type) const;
    bool NoHintsHere() const { return Mode().tutorial && levelId == 1; }
    bool TutorialLevel() const { return Mode().tutorial && levelId == 2; }
    HintOutcome UseHint(HintType type, int coins, std::span<const Card> cards);
    // The fifty-fifty's draw: which of the cards to take away.
    std::vector<int> PickFiftyFifty(std::span<const Card> cards) const;
    // Right answers still to pick on the asked continent (several-answer modes).
    int LeftToFind(std::span<const Card> cards) const;

    // Records the current question as missed, once per question.
    void RecordMiss(std::span<const Card> cards);
    std::string RightAnswerLine(const Question& q, std::span<const Card> cards) const;
    // A diagnostic line of what is asked and offered ("quiz: Title_Logo level 3, asked Peru, ...").
    std::string AskedLine(std::span<const Card> cards, bool statementTrue) const;
    bool WordSkipped() const { return wordSkipped; }

private:
    bool Judge(const Card& card, bool statementTrue) const;

    int lives = 0;
    int lifeSlots = 0;
    bool ended = false;        // an ending has been decided for this level
    bool answersOpen = false;  // the intro has opened the cards
    bool wordSkipped = false;  // the current word is being spelled by the skip hint
    bool missedCurrent = false;
};
