// QuestionGenerator: builds a quiz level's questions and, before each question is shown, the
// answers its buttons offer. A level's QuizSession owns one and asks it for these steps;
// the session keeps the clock and the lives, its screen (ViewQuizMain) does the showing.
// It reads Geography, Levels, Groups and the mode's level counter (Vars); every draw comes
// from engine::Random, so a seeded test sees the same level every run.
//
// Bad content never crashes a level: a level-list name missing from the catalogue is skipped
// (one warning per name and level), and random positions are drawn only inside the level list.
//
// How a session uses it:
//     generator.levelType = levelType;
//     generator.buttonCount = static_cast<int>(answerButtons.size());  // B of the mode's layout
//     generator.dailyTaskCountryNames = task ? &task->CountryNames : nullptr;
//     generator.GenerateQuestionCustom();             // questions, totalQuestions
//     // before each question, the first included:
//     if (const Question* q = generator.CreateNextQuestion()) { questionPanel.SetQuestion(*q); ... }
//     const auto& set = generator.CreateAnswears();   // buttons[k] or word
//     for (k...) button[k].SetCountryAnswear(set.buttons[k].country, levelType, set.buttons[k].yesNo);
//     // or in Logo_Letters: anwearLetters.SetAnswear(set.word);
//     for (k...) button[k].IsLogicalCorrect = generator.SetLogicalCorrect(
//                    button[k].country.get(), button[k].yesNo, questionPanel.IsCorrectQuestion());
//     // a right answer:
//     generator.RemoveCurrentQuestion();
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/Geography.h"
#include "content/LevelType.h"
#include "content/Question.h"

class QuestionGenerator {
public:
    // One answer for one button, in button order.
    struct Answear {
        Geography::Record country;
        std::optional<bool> yesNo;  // Birth_2Correct only: yes on the first button, no on the others
    };
    // What CreateAnswears composed for the current question.
    struct AnswearSet {
        std::vector<Answear> buttons;  // choice modes: B answers (fewer only with a tiny catalogue)
        std::string word;              // Logo_Letters: the asked country's Country text, else empty
    };

    ::LevelType levelType = LevelType::Title_Logo;
    // The daily task's country names when the level is a daily task, else nullptr. Not owned:
    // it must outlive GenerateQuestionCustom.
    const std::vector<std::string>* dailyTaskCountryNames = nullptr;
    // The questions still to be answered right; the first is the current one.
    std::vector<Question> questions;
    int totalQuestions = 0;
    // Number of answer buttons of the mode's layout (B); Logo_Country draws wrong capitals for it.
    int buttonCount = 4;

    // Fills questions and totalQuestions for the level about to start: the daily task's names
    // in order, else the positions GetQuestionIndexes gives for the mode's level counter.
    void GenerateQuestionCustom();

    // Whether the level GenerateQuestionCustom would build now has a question, without
    // drawing from the random source: a level with none is never started nor charged.
    bool HasQuestions();

    // The level-list positions asked in a level: min is the mode's level counter, max the list
    // length minus 1. Ordinary levels give Levels::itemsInLevel positions, review levels (min a
    // multiple of 5) twice as many; no position repeats, every position is inside the list.
    std::vector<int> GetQuestionIndexes(int min, int max);

    // One question about the named country with its look-alike fakes (or, in Logo_Country,
    // every other usable capital). Nothing when the name is not in the catalogue.
    std::optional<Question> CreateQuestion(const std::string& countyName);

    // Moves the first question to the end and returns the new first, the current question;
    // nullptr when none is left. The pointer stays valid until questions next changes.
    const Question* CreateNextQuestion();
    // The current question without advancing (a wrong answer keeps it); nullptr when none.
    const Question* CurrentQuestion() const;
    // Drops the current question after a right answer.
    void RemoveCurrentQuestion();

    // Choice modes: shuffles the current question's fakes and returns the asked country and
    // B - 1 fakes, topped up with random active countries of other names, shuffled over the
    // buttons. Logo_Letters: the word to spell. The result lives until the next call.
    const AnswearSet& CreateAnswears();

    // Whether a button showing answerCountry (with its yes/no value) counts as logically right
    // for the current question: same continent in Category_Title, yes/no matching the shown
    // statement (isCorrectQuestion) in Birth_2Correct, the asked record itself otherwise.
    bool SetLogicalCorrect(const Geography::Container* answerCountry, std::optional<bool> yesNo,
                           bool isCorrectQuestion) const;

    // A wrong answer made up from a look-alike picture (a copy of the first catalogue record
    // with another flag): it names no country.
    static bool IsFabricated(const Geography::Container* record);

    // The mode's stored level counter (Vars::Title_Logo, ...); 1 for a value outside the modes.
    static int LevelCounter(::LevelType levelType);

private:
    AnswearSet answears;
};
