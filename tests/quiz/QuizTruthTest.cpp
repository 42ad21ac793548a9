// What the quiz screen tells after an answer and where it puts things: the truth after a
// miss, the list of missed questions, the locked moment after a right word, the letter
// panel's fit for every catalogue name, the out-of-coins bubble clear of every control.
// The shipped layout and content, answers given through the buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "content/Geography.h"
#include "content/QuizValues.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"
#include "quiz/AnswearContainerLogoLetters.h"
#include "quiz/FlagFrame.h"
#include "quiz/QuizModes.h"
#include "quiz/ViewQuizMain.h"
#include "services/Localization.h"
#include "services/ServerConfig.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The rect an object covers on the canvas.
Rect CanvasRect(const GameObject& o) {
    const Affine m = o.WorldMatrix();
    const Rect r = o.LocalRect();
    const Vector2 a = m.Apply({r.x, r.y}), b = m.Apply({r.xMax(), r.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.xMax() <= outer.xMax() + 0.5f && inner.y >= outer.y - 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

class QuizTruthTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    ViewQuizMain* quiz = nullptr;
    int completions = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        Vars::Reload();
        Localization::ChangeLanguage("English");
        RegisterGameComponents();
        ASSERT_NE(Layouts::Load("quiz/ViewQuizMain", &Canvas()), nullptr);
        Frame();
        quiz = ViewQuizMain::Instance();
        ASSERT_NE(quiz, nullptr);
        connections.Add(
            quiz->OnLevelComplete.Add([this](int, LevelType, bool, bool, bool) { ++completions; }));
        Seconds(0.5);
    }
    void Start(LevelType lt, int level, ViewQuizMain::DailyTask task = std::nullopt) {
        quiz->SetCustomLevelType(lt, std::move(task));
        QuizModes::Of(lt).counter->SetValue(level);
        quiz->SetLevelId(level);
        quiz->Show();
        Seconds(2.5);
    }
    const Geography::Container& Asked() { return *quiz->generator.CurrentQuestion()->Country(); }
    QuizMainAnswear* Wrong() {
        for (auto* b : quiz->CurrentAnswears())
            if (b->IsActive() && b->IsInteractable() && !b->IsLogicalCorrect()) return b;
        return nullptr;
    }
    static std::string T(const std::string& key) { return Localization::LocalizeAsKey(key); }
    AnswearContainerLogoLetters& Letters() { return *quiz->anwearLetters; }
    // Spells the current word by tapping its tiles.
    void Spell(const std::string& word) {
        std::vector<std::string> chars;
        AnswearContainerLogoLetters::SplitCharacters(AnswearContainerLogoLetters::ToUpperInvariant(word),
                                                     chars);
        for (const auto& c : chars) {
            if (c == " ") continue;
            for (AnswearLetter* t : Letters().allLetters)
                if (t->idValue.first >= 0 && t->IsVisible() && t->idValue.second == c) {
                    Letters().OnLetterClick(t);
                    break;
                }
        }
    }
    QuizMainHint* Hint(QuizMainHint::HintType type) {
        for (auto* h : quiz->hintBtns)
            if (h->hintType() == type) return h;
        return nullptr;
    }
};

// A wrong pick says what the picked answer really is, in each mode; the level keeps the
// question with its right answer as the player reads it.
TEST_F(QuizTruthTest, AWrongPickShowsTheTruthAndIsKeptInTheMissedList) {
    struct Case {
        LevelType lt;
        std::string asked;
    };
    const Case cases[] = {{LevelType::Logo_Country, "Iceland"},
                          {LevelType::Logo_Title, "France"},
                          {LevelType::Category_Title, "Kenya"},
                          {LevelType::Title_Logo, "Germany"}};
    for (const auto& c : cases) {
        Start(c.lt, 3, std::vector<std::string>{c.asked});
        ASSERT_EQ(Asked().Country, c.asked);
        QuizMainAnswear* wrong = Wrong();
        ASSERT_NE(wrong, nullptr);
        const Geography::Container picked = *wrong->Country();
        // A text answer sits in the middle of its card until a note under it needs the room.
        const bool texts = c.lt == LevelType::Logo_Country || c.lt == LevelType::Logo_Title;
        if (texts) {
            EXPECT_FLOAT_EQ(wrong->textAnswear->gameObject().rect.anchoredPosition.y, 0);
        }
        ASSERT_TRUE(wrong->Click());
        Frames(2);
        if (texts) {
            EXPECT_GT(wrong->textAnswear->gameObject().rect.anchoredPosition.y, 10);
        }
        const std::string note = wrong->txtNonCorrect->text;
        switch (c.lt) {
            case LevelType::Logo_Country:
                EXPECT_EQ(note, T(picked.Capital) + " — " + T(picked.Country));
                break;
            case LevelType::Logo_Title:
                EXPECT_EQ(note, T(picked.Country));
                EXPECT_TRUE(wrong->nonCorrectSprite->gameObject().ActiveInHierarchy());
                EXPECT_EQ(wrong->nonCorrectSprite->sprite, picked.Flag);
                break;
            case LevelType::Category_Title:
                EXPECT_EQ(note, T(picked.Continent));
                EXPECT_GE(wrong->txtNonCorrect->UsedFontSize(), 28) << note;
                break;
            default:
                EXPECT_EQ(note, T(picked.Country));
                break;
        }
        // A second miss of the same question is not listed twice.
        if (QuizMainAnswear* again = Wrong()) again->Click();
        Frames(2);
        ASSERT_EQ(quiz->missedQuestions.size(), 1u) << LevelTypeName(c.lt);
        EXPECT_EQ(quiz->missedQuestions[0].country, c.asked);
        const Geography::Container& a = Asked();
        const std::string line = quiz->missedQuestions[0].line;
        if (c.lt == LevelType::Logo_Country)
            EXPECT_EQ(line, T(a.Capital) + " — " + T(a.Country));
        else if (c.lt == LevelType::Category_Title)
            EXPECT_EQ(line.rfind(T(a.Continent) + " — ", 0), 0u) << line;
        else
            EXPECT_EQ(line, T(a.Country));
    }
}

// The catalogue keeps Oceania as four regions; the player is asked, judged and told one
// continent. Every country of the four, in the continents and the capitals modes.
TEST_F(QuizTruthTest, OceaniasFourRegionsAreOneContinent) {
    std::vector<Geography::Record> pacific;
    Geography::Record kenya;
    for (const auto& c : Geography::Instance()->ActiveCountries()) {
        if (c->Continent == "Micronesia" || c->Continent == "Melanesia" || c->Continent == "Polynesia" ||
            c->Continent == "Oceania")
            pacific.push_back(c);
        if (c->Country == "Kenya") kenya = c;
    }
    ASSERT_GE(pacific.size(), 10u);
    ASSERT_TRUE(kenya);
    for (const auto& asked : pacific) {
        // Another Pacific country from a region other than the asked one's.
        Geography::Record sibling;
        for (const auto& c : pacific)
            if (c->Continent != asked->Continent) sibling = c;
        ASSERT_TRUE(sibling);

        Start(LevelType::Category_Title, 3, std::vector<std::string>{asked->Country});
        ASSERT_EQ(Asked().Country, asked->Country);
        EXPECT_EQ(quiz->CurrentQuestionContainer()->txt->text, "Oceania") << asked->Country;
        const auto& buttons = quiz->CurrentAnswears();
        ASSERT_GE(buttons.size(), 3u);
        buttons[1]->SetCountryAnswear(sibling, LevelType::Category_Title, std::nullopt);
        buttons[2]->SetCountryAnswear(kenya, LevelType::Category_Title, std::nullopt);
        for (auto* b : buttons) b->SetInteractable(true);
        quiz->SetLogicalCorrect();
        EXPECT_TRUE(buttons[1]->IsLogicalCorrect()) << sibling->Country << " for " << asked->Country;
        ASSERT_TRUE(buttons[2]->Click());
        Frames(2);
        EXPECT_FALSE(buttons[2]->IsCorrect());
        ASSERT_EQ(quiz->missedQuestions.size(), 1u);
        EXPECT_EQ(quiz->missedQuestions[0].line.rfind("Oceania — ", 0), 0u) << quiz->missedQuestions[0].line;
        ASSERT_TRUE(buttons[1]->Click());
        Frames(2);
        EXPECT_TRUE(buttons[1]->IsCorrect()) << sibling->Country << " judged wrong for " << asked->Country;

        Start(LevelType::Logo_Country, 3, std::vector<std::string>{asked->Country});
        EXPECT_EQ(quiz->CurrentQuestionContainer()->txt->text, "Oceania") << asked->Country;
    }
    // A Pacific country picked for another continent is named as Oceania too.
    Start(LevelType::Category_Title, 3, std::vector<std::string>{"Kenya"});
    QuizMainAnswear* b = Wrong();
    ASSERT_NE(b, nullptr);
    b->SetCountryAnswear(pacific.front(), LevelType::Category_Title, std::nullopt);
    quiz->SetLogicalCorrect();
    ASSERT_TRUE(b->Click());
    Frames(2);
    EXPECT_EQ(b->txtNonCorrect->text, "Oceania");
}

// Our made-up look-alike flags copy the first catalogue record: picking one shows no
// country's name, never counts as right, and the cell is not named after that country.
TEST_F(QuizTruthTest, AFabricatedFlagNamesNoCountry) {
    engine::LogCapture log;
    Start(LevelType::Title_Logo, 3, std::vector<std::string>{"Brazil"});
    const std::string first = Geography::Instance()->Countries.front()->Country;
    // The diagnostic line of the question lists it as fake, not as that country.
    std::string asked;
    for (const auto& l : log.Lines())
        if (l.text.rfind("quiz: ", 0) == 0) asked = l.text;
    EXPECT_NE(asked.find("[fake]"), std::string::npos) << asked;
    EXPECT_EQ(asked.find("[" + first + "]"), std::string::npos) << asked;
    int fabricated = 0;
    for (auto* b : quiz->CurrentAnswears()) {
        if (!QuestionGenerator::IsFabricated(b->Country().get())) continue;
        ++fabricated;
        EXPECT_EQ(b->gameObject().Parent()->name, "fake");
    }
    ASSERT_GE(fabricated, 1);
    QuizMainAnswear* fake = nullptr;
    for (auto* b : quiz->CurrentAnswears())
        if (QuestionGenerator::IsFabricated(b->Country().get())) fake = b;
    const int lives = quiz->Lives();
    ASSERT_TRUE(fake->Click());
    Frames(2);
    EXPECT_FALSE(fake->IsCorrect());
    EXPECT_EQ(quiz->Lives(), lives - 1);
    EXPECT_EQ(fake->txtNonCorrect->text, T("not a real flag"));
    EXPECT_EQ(fake->txtNonCorrect->text.find(first), std::string::npos);
    EXPECT_TRUE(fake->goNotCorrect->ActiveSelf());
}

// The independence question shows the true year after each answer, right or wrong.
TEST_F(QuizTruthTest, IndependenceShowsTheTrueYearAfterAnAnswer) {
    Start(LevelType::Birth_2Correct, 3, std::vector<std::string>{"Kenya", "India"});
    QuestionContainer* panel = quiz->CurrentQuestionContainer();
    ASSERT_NE(panel->txtNote, nullptr);
    EXPECT_FALSE(panel->txtNote->gameObject().ActiveSelf());
    const std::string year = Asked().Birth;
    ASSERT_TRUE(Wrong()->Click());
    Frames(2);
    EXPECT_TRUE(panel->txtNote->gameObject().ActiveInHierarchy());
    EXPECT_NE(panel->txtNote->text.find(year), std::string::npos) << panel->txtNote->text;
    ASSERT_EQ(quiz->missedQuestions.size(), 1u);
    EXPECT_EQ(quiz->missedQuestions[0].line, T(Asked().Country) + " — " + year);
}

// On a timeout a "Time's up" line shows and the right answer is ticked; the question is
// listed once. A revive keeps the list and takes the marks off; a new level clears it.
TEST_F(QuizTruthTest, ATimeoutMarksTheRightAnswerAndTheListLastsTheAttempt) {
    Start(LevelType::Logo_Title, 3);
    ASSERT_TRUE(Wrong()->Click());
    Seconds(16);
    ASSERT_EQ(completions, 1);
    EXPECT_TRUE(quiz->textTimeUp->gameObject().ActiveInHierarchy());
    EXPECT_EQ(quiz->textTimeUp->text, T("Time's up"));
    int ticked = 0;
    for (auto* b : quiz->CurrentAnswears()) {
        EXPECT_EQ(b->goCorrect->ActiveSelf(), b->IsLogicalCorrect()) << b->Country()->Country;
        ticked += b->goCorrect->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(ticked, 1);
    EXPECT_EQ(quiz->missedQuestions.size(), 1u);  // the earlier miss of the same question

    quiz->ContinueRevive();
    Frames(2);
    EXPECT_FALSE(quiz->textTimeUp->gameObject().ActiveSelf());
    for (auto* b : quiz->CurrentAnswears())
        if (!b->IsSelected()) {
            EXPECT_FALSE(b->goCorrect->ActiveSelf());
            EXPECT_TRUE(b->IsInteractable());
        }
    EXPECT_EQ(quiz->missedQuestions.size(), 1u);

    Start(LevelType::Logo_Title, 3);
    EXPECT_TRUE(quiz->missedQuestions.empty());
}

// After a word is spelled right nothing counts until the next word is shown: a skip tapped
// in that second would answer the next, unseen question and charge for it.
TEST_F(QuizTruthTest, LettersTakeNoHintBetweenARightWordAndTheNextQuestion) {
    Vars::Coins.SetValue(100);
    Start(LevelType::Logo_Letters, 3, std::vector<std::string>{"Peru", "Chad", "Mali"});
    QuizMainHint* skip = Hint(QuizMainHint::HintType::Skip);
    QuizMainHint* first = Hint(QuizMainHint::HintType::FirstLetter);
    Spell(Asked().Country);
    Frames(2);
    ASSERT_EQ(quiz->generator.questions.size(), 2u);
    quiz->OnBtnHint(skip);
    quiz->OnBtnHint(first);
    Frames(2);
    EXPECT_EQ(Vars::Coins.Value(), 100);
    EXPECT_EQ(quiz->generator.questions.size(), 2u);
    // Once the next word is up the skip works again and charges.
    Seconds(2);
    ASSERT_TRUE(quiz->IsInteractive());
    quiz->OnBtnHint(skip);
    Frames(2);
    EXPECT_EQ(Vars::Coins.Value(), 100 - QuizValues::Instance()->PriceHintSkip);
    EXPECT_EQ(quiz->generator.questions.size(), 1u);
}

// A wrong full word turns red and shakes; taking a letter back clears the mark. A timeout
// writes the right word in.
TEST_F(QuizTruthTest, AWrongWordIsMarkedAndATimeoutShowsTheRightOne) {
    Start(LevelType::Logo_Letters, 3, std::vector<std::string>{"Peru"});
    const Vector2 rest = Letters().wordRow->rect.anchoredPosition;
    Spell("PUER");
    Frames(1);
    ASSERT_TRUE(Letters().ShowsWrongWord());
    EXPECT_EQ(Letters().wordLetters[0]->text->color, Letters().wrongColor);
    Frames(3);
    EXPECT_NE(Letters().wordRow->rect.anchoredPosition.x, rest.x);  // on its way
    Seconds(0.5);
    EXPECT_EQ(Letters().wordRow->rect.anchoredPosition.x, rest.x);  // settled where it was
    ASSERT_EQ(quiz->missedQuestions.size(), 1u);
    EXPECT_EQ(quiz->missedQuestions[0].line, T("Peru"));
    Letters().Backspace();
    EXPECT_FALSE(Letters().ShowsWrongWord());
    EXPECT_NE(Letters().wordLetters[0]->text->color, Letters().wrongColor);

    Seconds(16);
    std::string shown;
    for (AnswearLetter* place : Letters().wordLetters)
        if (place->IsActive()) shown += place->Value;
    EXPECT_EQ(shown, "PERU");
    EXPECT_EQ(quiz->missedQuestions.size(), 1u);
}

// Every catalogue name, in English and in Russian, fits the letter panel: the word's places
// stay in their band above the grid, the tiles in theirs above the backspace, everything
// clear of the screen's sides, each letter above its place's underline.
TEST_F(QuizTruthTest, EveryNameFitsTheLetterPanel) {
    Start(LevelType::Logo_Letters, 3);
    AnswearContainerLogoLetters& panel = Letters();
    const GameObject& row = *panel.wordRow;
    const GameObject& grid = panel.gridLayout->gameObject();
    const Rect screen = CanvasRect(Canvas());
    constexpr float kMargin = 40;
    std::vector<std::string> names;
    for (const auto& c : Geography::Instance()->Countries) names.push_back(c->Country);
    Localization::ChangeLanguage("Russian");
    for (const auto& c : Geography::Instance()->Countries) names.push_back(T(c->Country));
    Localization::ChangeLanguage("English");
    ASSERT_EQ(names.size(), 2 * Geography::Instance()->Countries.size());

    for (const auto& name : names) {
        panel.SetAnswear(name);
        Frame();
        const Rect rowRect = CanvasRect(row), gridRect = CanvasRect(grid);
        const Rect back = CanvasRect(panel.buttonBackspace->gameObject());
        EXPECT_FALSE(Overlap(rowRect, gridRect)) << name;
        EXPECT_FALSE(Overlap(gridRect, back)) << name;
        for (AnswearLetter* place : panel.wordLetters) {
            if (!place->IsActive() || place->IsSpace()) continue;  // a space shows nothing
            const Rect r = CanvasRect(place->gameObject());
            EXPECT_TRUE(Inside(r, rowRect)) << name << " place " << place->idValue.second;
            EXPECT_GE(r.x - screen.x, kMargin) << name;
            EXPECT_GE(screen.xMax() - r.xMax(), kMargin) << name;
            const GameObject* underline = place->container->Find("Underline");
            ASSERT_NE(underline, nullptr);
            const Rect text = CanvasRect(place->text->gameObject());
            // Canvas y grows downwards: the letter's box ends above the underline's top.
            EXPECT_LE(text.yMax(), CanvasRect(*underline).y + 0.5f) << name;
            EXPECT_LE(place->text->fontSize, text.height) << name;
        }
        for (AnswearLetter* tile : panel.allLetters) {
            if (!tile->IsActive()) continue;
            const Rect r = CanvasRect(tile->gameObject());
            EXPECT_TRUE(Inside(r, gridRect)) << name << " tile " << tile->idValue.second;
            EXPECT_GE(r.x - screen.x, kMargin) << name;
            EXPECT_GE(screen.xMax() - r.xMax(), kMargin) << name;
        }
    }
}

// The out-of-coins bubble covers no answer, tile or key in any mode, its coin icon stands
// clear of its text, and it says what a video pays.
TEST_F(QuizTruthTest, TheOutOfCoinsBubbleCoversNoControl) {
    Vars::Coins.SetValue(0);
    for (int m = 0; m < kLevelTypeCount; ++m) {
        const auto lt = static_cast<LevelType>(m);
        Start(lt, 3);
        quiz->goNoCoinsBubble->SetActive(true);
        Frame();
        const Rect bubble = CanvasRect(*quiz->goNoCoinsBubble);
        std::vector<const GameObject*> controls;
        for (auto* b : quiz->CurrentAnswears()) controls.push_back(&b->gameObject());
        for (auto* h : quiz->hintBtns) controls.push_back(&h->gameObject());
        if (QuizModes::Of(lt).letters) {
            for (AnswearLetter* t : Letters().allLetters) controls.push_back(&t->gameObject());
            controls.push_back(&Letters().buttonBackspace->gameObject());
        }
        if (quiz->textCoins) controls.push_back(&quiz->textCoins->gameObject());
        for (const GameObject* c : controls) {
            if (!c->ActiveInHierarchy()) continue;
            EXPECT_FALSE(Overlap(bubble, CanvasRect(*c))) << LevelTypeName(lt) << " " << c->Path();
        }
        const GameObject* coin = quiz->goNoCoinsBubble->Find("Video/Coin");
        ASSERT_NE(coin, nullptr);
        EXPECT_FALSE(Overlap(CanvasRect(*coin), CanvasRect(quiz->textVideoCoins->gameObject())));
        EXPECT_FALSE(Overlap(CanvasRect(*coin), CanvasRect(*quiz->goNoCoinsBubble->Find("Video/Label"))));
        EXPECT_EQ(quiz->textVideoCoins->text, "+" + std::to_string(ServerConfig::Data().VideoCoins));
        quiz->goNoCoinsBubble->SetActive(false);
    }
}

// The instruction line says what to do; in the continent mode it counts what is left.
TEST_F(QuizTruthTest, TheInstructionLineCountsWhatIsLeftToFind) {
    // The first question, of the early levels, that offers the continent more than once.
    int onContinent = 0;
    for (int level = 1; level <= 20 && onContinent < 2; ++level) {
        Start(LevelType::Category_Title, level);
        onContinent = 0;
        for (auto* b : quiz->CurrentAnswears()) onContinent += b->IsLogicalCorrect() ? 1 : 0;
    }
    ASSERT_GE(onContinent, 2);
    auto expected = [](int n) {
        return "Pick every country of this continent — " + std::to_string(n) +
               (n == 1 ? " country left" : " countries left");
    };
    EXPECT_EQ(quiz->textInstruction->text, expected(onContinent));
    for (auto* b : quiz->CurrentAnswears())
        if (b->IsLogicalCorrect()) {
            ASSERT_TRUE(b->Click());
            break;
        }
    Frames(2);
    EXPECT_EQ(quiz->textInstruction->text, expected(onContinent - 1));

    Start(LevelType::Logo_Country, 3);
    EXPECT_EQ(quiz->textInstruction->text, T("Pick the capital of this country"));
}

// The answer buttons name their keys; after a fifty-fifty the numbers follow the buttons
// still shown, as the keys do.
TEST_F(QuizTruthTest, AnswerButtonsShowTheirKeys) {
    Vars::Coins.SetValue(100);
    Start(LevelType::Logo_Title, 3);
    auto labels = [this] {
        std::vector<std::string> out;
        for (auto* b : quiz->CurrentAnswears()) out.push_back(b->goKey->ActiveSelf() ? b->txtKey->text : "-");
        return out;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2", "3", "4"}));
    quiz->OnBtnHint(Hint(QuizMainHint::HintType::FiftyFifty));
    std::vector<std::string> shown;
    for (auto* b : quiz->CurrentAnswears())
        if (b->IsActive()) shown.push_back(b->txtKey->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2"}));

    Start(LevelType::Birth_2Correct, 3);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Y", "N"}));

    // A touch-only phone has no keys to hint at.
    Input::Current().SetHasKeyboard(false);
    Start(LevelType::Logo_Title, 4);
    EXPECT_EQ(labels(), (std::vector<std::string>{"-", "-", "-", "-"}));
    Input::Current().SetHasKeyboard(true);
}

// Enter (or Space) presses the review-level panel's one button.
TEST_F(QuizTruthTest, EnterStartsTheReviewLevel) {
    quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
    Vars::Title_Logo.SetValue(5);
    quiz->SetLevelId(5);
    quiz->Show();
    Frames(2);
    ASSERT_TRUE(quiz->go5Levels->ActiveSelf());
    automation->PressKey(Key::Enter, [this] { Frame(); });
    Frames(2);
    EXPECT_FALSE(quiz->go5Levels->ActiveSelf());
    EXPECT_EQ(quiz->generator.totalQuestions, 10);
}

// Nepal's flag is no rectangle: it gets no frame, the other flags keep theirs.
TEST_F(QuizTruthTest, TheNonRectangularFlagHasNoFrame) {
    Start(LevelType::Logo_Title, 3, std::vector<std::string>{"Nepal"});
    QuestionContainer* panel = quiz->CurrentQuestionContainer();
    EXPECT_EQ(panel->sprite->outline, 0.f);
    Start(LevelType::Title_Logo, 3, std::vector<std::string>{"Nepal"});
    for (auto* b : quiz->CurrentAnswears()) {
        const bool nepal = b->spriteFlag->sprite && FlagFrame::IsFramed(b->spriteFlag->sprite) == false;
        if (b->Country()->Country == "Nepal") {
            EXPECT_TRUE(nepal);
        }
        EXPECT_EQ(b->spriteFlag->outline > 0, !nepal) << b->spriteFlag->sprite->name;
    }
    Start(LevelType::Logo_Title, 3, std::vector<std::string>{"France"});
    EXPECT_GT(panel->sprite->outline, 0.f);
}

}  // namespace
