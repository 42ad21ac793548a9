#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "engine/ui/Layout.h"
#include "quiz/AnswearContainerLogoLetters.h"
#include "quiz/AnswearLetter.h"
#include "quiz/QuizMainHint.h"
#include "support/EngineFixture.h"

namespace {

using HintType = QuizMainHint::HintType;

// The shipped letter panel, with every OnInput and OnAnswear recorded.
class LetterEntryTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    AnswearContainerLogoLetters* panel = nullptr;
    std::vector<int> inputs;
    std::vector<bool> answers;

    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameComponents();
        engine::GameObject* root = engine::Layouts::Load("quiz/letters/LetterPanel", &Canvas());
        ASSERT_NE(root, nullptr);
        panel = root->GetComponent<AnswearContainerLogoLetters>();
        ASSERT_NE(panel, nullptr);
        connections.Add(panel->OnInput.Add([this](int n) { inputs.push_back(n); }));
        connections.Add(panel->OnAnswear.Add([this](bool right) { answers.push_back(right); }));
        Frame();
    }

    std::vector<AnswearLetter*> UsedTiles() const {
        std::vector<AnswearLetter*> out;
        for (AnswearLetter* t : panel->allLetters)
            if (t->idValue.first >= 0 && !t->IsSpace()) out.push_back(t);
        return out;
    }
    // The first visible tile showing `letter`.
    AnswearLetter* Tile(const std::string& letter) const {
        for (AnswearLetter* t : panel->allLetters)
            if (t->idValue.first >= 0 && t->IsVisible() && t->idValue.second == letter) return t;
        return nullptr;
    }
    // Taps like a finger would, through the tile's button (refused when the panel is locked).
    void TapLetter(const std::string& letter) {
        AnswearLetter* t = Tile(letter);
        ASSERT_NE(t, nullptr) << "no visible tile " << letter;
        t->button->Click();
    }
    void TapWord(const std::string& letters) {
        std::vector<std::string> chars;
        AnswearContainerLogoLetters::SplitCharacters(letters, chars);
        for (const auto& c : chars) TapLetter(c);
    }
    std::string Word() const {
        std::string w;
        for (AnswearLetter* p : panel->wordLetters)
            if (p->IsActive()) w += p->Value.empty() ? "_" : p->Value;
        return w;
    }
    int VisibleTiles() const {
        int n = 0;
        for (AnswearLetter* t : UsedTiles()) n += t->IsVisible();
        return n;
    }
};

TEST_F(LetterEntryTest, GridSizeFollowsTheNamesLength) {
    struct Case {
        const char* word;
        int tiles;  // visible tiles: letters without spaces plus random ones
        int columns;
    };
    const Case cases[] = {
        {"AB", 6, 6},                 // 4 extra, one row
        {"PERU", 8, 4},               // 4 extra
        {"CHILE", 8, 4},              // 3 extra
        {"ABCDEF G", 10, 5},          // 7 letters and a space: 3 extra, t = 10
        {"ABCDEFGHIJKLM", 16, 8},     // 13: 3 extra, two rows
        {"ABCDEFGHIJKLMN", 18, 6},    // 14: 4 extra, three rows
        {"ABCDEFGHIJKLMNOP", 21, 7},  // 16: 4 extra, then 1 more to 21
        {"A B C D", 8, 5},            // several spaces count as one: n = 6, t = 10
    };
    for (const auto& c : cases) {
        panel->SetAnswear(c.word);
        const auto tiles = UsedTiles();
        EXPECT_EQ(static_cast<int>(tiles.size()), c.tiles) << c.word;
        EXPECT_EQ(panel->gridLayout->constraintCount, c.columns) << c.word;
        // The name's letters are all there; the rest are random A-Y.
        std::map<std::string, int> pool;
        for (AnswearLetter* t : tiles) {
            EXPECT_TRUE(t->IsActive() && t->IsVisible()) << c.word;
            ++pool[t->Value];
        }
        for (char ch : std::string(c.word))
            if (ch != ' ') {
                EXPECT_GT(pool[std::string(1, ch)]--, 0) << c.word << " lacks " << ch;
            }
        for (const auto& [letter, left] : pool)
            if (left > 0) {
                EXPECT_TRUE(letter >= "A" && letter <= "Y") << c.word << ": extra " << letter;
            }
        // Space tiles take no cell; tiles beyond the letters are cleared and switched off.
        for (AnswearLetter* t : panel->allLetters)
            if (t->IsSpace() || t->idValue.first < 0) {
                EXPECT_FALSE(t->IsActive()) << c.word;
            }
    }
}

TEST_F(LetterEntryTest, RandomLettersNeverIncludeZ) {
    const std::string letters = AnswearContainerLogoLetters::RandomChars(3000);
    EXPECT_EQ(letters.find('Z'), std::string::npos);
    EXPECT_NE(letters.find('A'), std::string::npos);
    EXPECT_NE(letters.find('Y'), std::string::npos);
    EXPECT_EQ(std::count_if(letters.begin(), letters.end(), [](char ch) { return ch < 'A' || ch > 'Y'; }), 0);
}

TEST_F(LetterEntryTest, TappingSpellsLeftToRightAndARightWordLocksThePanel) {
    panel->SetAnswear("Costa Rica");
    EXPECT_EQ(panel->AnswearValue(), "COSTA RICA");
    EXPECT_EQ(Word(), "_____ ____");
    TapWord("COST");
    EXPECT_EQ(Word(), "COST_ ____");
    EXPECT_EQ(inputs, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(VisibleTiles(), 12 - 4);  // 9 letters and 3 random
    TapWord("AR");                      // the space is skipped
    EXPECT_EQ(inputs.back(), 7);
    EXPECT_TRUE(answers.empty());
    TapWord("ICA");
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(panel->canvasGroup->interactable);
    // Locked: neither a tap (refused by the panel's group) nor a direct call nor backspace acts.
    const auto before = inputs.size();
    AnswearLetter* spare = nullptr;
    for (AnswearLetter* t : UsedTiles())
        if (t->IsVisible()) spare = t;
    ASSERT_NE(spare, nullptr);
    spare->button->Click();
    panel->OnLetterClick(spare);
    panel->Backspace();
    EXPECT_EQ(inputs.size(), before);
    EXPECT_EQ(Word(), "COSTA RICA");
}

TEST_F(LetterEntryTest, AWrongWordWaitsForBackspace) {
    panel->SetAnswear("PERU");
    // Spell it wrong with the name's own letters.
    TapWord("PREU");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(panel->canvasGroup->interactable);
    const auto visible = VisibleTiles();
    for (AnswearLetter* t : UsedTiles())
        if (t->IsVisible()) t->button->Click();
    EXPECT_EQ(inputs.size(), 4u) << "a full word takes no more letters";
    EXPECT_EQ(VisibleTiles(), visible);

    panel->Backspace();
    panel->Backspace();
    panel->Backspace();
    EXPECT_EQ(Word(), "P___");
    EXPECT_EQ(inputs, (std::vector<int>{1, 2, 3, 4, 3, 2, 1}));
    EXPECT_EQ(VisibleTiles(), 8 - 1) << "taken-back letters show their tiles again";
    TapWord("ERU");
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(LetterEntryTest, BackspaceSkipsSpacesAndStopsAtAnEmptyWord) {
    panel->SetAnswear("AB CD");
    TapWord("ABC");
    panel->Backspace();  // C sits in place 3, after the space
    panel->Backspace();
    panel->Backspace();
    panel->Backspace();  // nothing left: no event
    EXPECT_EQ(inputs, (std::vector<int>{1, 2, 4, 3, 1, 0}));
    EXPECT_EQ(Word(), "__ __");
    EXPECT_EQ(VisibleTiles(), static_cast<int>(UsedTiles().size()));
}

TEST_F(LetterEntryTest, FirstLetterHintCannotBeTakenBack) {
    panel->SetAnswear("Chile");
    panel->UseHint(HintType::FirstLetter);
    EXPECT_TRUE(panel->LockFirstLetter());
    EXPECT_EQ(Word(), "C____");
    EXPECT_TRUE(inputs.empty()) << "the hint raises no event";
    EXPECT_EQ(VisibleTiles(), 7);
    TapWord("HI");
    for (int i = 0; i < 4; ++i) panel->Backspace();
    EXPECT_EQ(Word(), "C____");
    EXPECT_EQ(inputs, (std::vector<int>{2, 3, 2, 1}));
    TapWord("HILE");
    EXPECT_EQ(answers, std::vector<bool>{true});

    panel->SetAnswear("Chile");  // a new word is unlocked
    EXPECT_FALSE(panel->LockFirstLetter());
    TapLetter("C");
    panel->Backspace();
    EXPECT_EQ(Word(), "_____");
}

TEST_F(LetterEntryTest, SkipSpellsTheWholeWordWithTheFirstTileOfEachLetter) {
    panel->SetAnswear("Papua");
    TapLetter("U");
    panel->UseHint(HintType::Skip);
    EXPECT_EQ(Word(), "PAPUA");
    EXPECT_EQ(inputs.back(), 5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(panel->canvasGroup->interactable);
    // P and A occur twice but take one tile each: three tiles hidden (P, A, U).
    EXPECT_EQ(VisibleTiles(), static_cast<int>(UsedTiles().size()) - 3);

    panel->UseHint(HintType::FiftyFifty);  // not a letter hint: nothing
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(LetterEntryTest, ShorterWordsReuseThePlacesAndTilesOfLongerOnes) {
    panel->SetAnswear("Bosnia and Herzegovina");
    const auto places = panel->wordLetters.size();
    const auto tiles = panel->allLetters.size();
    EXPECT_EQ(places, 22u);
    panel->SetAnswear("Peru");
    EXPECT_EQ(panel->wordLetters.size(), places);
    EXPECT_EQ(panel->allLetters.size(), tiles);
    EXPECT_EQ(Word(), "____");
    for (std::size_t i = 4; i < places; ++i) {
        EXPECT_FALSE(panel->wordLetters[i]->IsActive());
        EXPECT_EQ(panel->wordLetters[i]->idValue.first, -1);
    }
    EXPECT_EQ(panel->wordLetters[3]->idValue, (std::pair<int, std::string>{103, "U"}));
    TapWord("PERU");
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(LetterEntryTest, UpperCaseIsTheSameEverywhere) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"São Tomé and Príncipe", "SÃO TOMÉ AND PRÍNCIPE"},
        {"Côte d'Ivoire", "CÔTE D'IVOIRE"},
        {"istanbul ıi", "ISTANBUL II"},  // no Turkish dotted capital
        {"Łódź ÿ", "ŁÓDŹ Ÿ"},
        {"Кот-д’Ивуар ёж", "КОТ-Д’ИВУАР ЁЖ"},
        {"Ελλάδα", "ΕΛΛΆΔΑ"},
        {"Straße", "STRAßE"},
    };
    for (const auto& c : cases) EXPECT_EQ(AnswearContainerLogoLetters::ToUpperInvariant(c.in), c.out) << c.in;
}

TEST_F(LetterEntryTest, TypingTapsTilesAndBackspaceKeyTakesOneBack) {
    panel->SetAnswear("Россия");
    automation->TypeText("ро7");  // no tile for 7
    Frame();
    EXPECT_EQ(Word(), "РО____");
    automation->PressKey(engine::Key::Backspace, [this] { Frame(); });
    EXPECT_EQ(Word(), "Р_____");
    automation->TypeText("оссия");
    Frame();
    EXPECT_EQ(answers, std::vector<bool>{true});

    // A real tap on the first tile of the grid reaches the panel.
    panel->SetAnswear("Peru");
    inputs.clear();
    Frame();
    const std::string first = panel->allLetters.front()->Value;
    ASSERT_TRUE(Tap("LetterPanel/Grid/Tile/Body"));
    EXPECT_EQ(inputs, std::vector<int>{1});
    EXPECT_EQ(panel->wordLetters.front()->Value, first);
}

// The word as the player's language writes it: decoys from its alphabet, marks that are no
// letters stand fixed, and a plain key fills an accented place.
TEST_F(LetterEntryTest, EveryLanguageSpellsItsOwnWord) {
    struct Case {
        const char* name;      // as the language file has it
        const char* alphabet;  // the language's "Alphabet" text
        const char* typed;     // keys pressed on a plain keyboard
        const char* start;     // the word before typing: fixed marks already in place
    } cases[] = {
        {"Россия", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "россия", "______"},
        {"Équateur", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÇÉÈÊËÎÏÔÛÙ", "equateur", "________"},
        {"Côte d'Ivoire", "ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÇÉÈÊËÎÏÔÛÙ", "cotedivoire", "____ _'______"},
        {"Guiné-Bissau", "ABCDEFGHIJKLMNOPQRSTUVWXYZÁÂÃÀÇÉÊÍÓÔÕÚ", "guinebissau", "_____-______"},
        {"St. Kitts und Nevis", "ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ", "stkittsundnevis", "__. _____ ___ _____"},
        {"Ёж", "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "еж", "__"},
    };
    for (const auto& c : cases) {
        answers.clear();
        panel->SetAnswear(c.name, c.alphabet);
        EXPECT_EQ(Word(), c.start) << c.name;
        std::vector<std::string> alphabet, letters;
        AnswearContainerLogoLetters::SplitCharacters(c.alphabet, alphabet);
        AnswearContainerLogoLetters::SplitCharacters(AnswearContainerLogoLetters::ToUpperInvariant(c.name),
                                                     letters);
        std::map<std::string, int> pool;
        for (AnswearLetter* t : UsedTiles()) ++pool[t->Value];
        for (const auto& l : letters)
            if (AnswearContainerLogoLetters::IsLetter(l)) {
                EXPECT_GT(pool[l]--, 0) << c.name << " lacks a tile " << l;
            } else {
                EXPECT_EQ(pool.count(l), 0u) << c.name << ": a tile for the mark " << l;
            }
        for (const auto& [letter, left] : pool)
            if (left > 0) {
                EXPECT_NE(std::find(alphabet.begin(), alphabet.end(), letter), alphabet.end())
                    << c.name << ": decoy " << letter << " is not of the alphabet";
            }
        automation->TypeText(c.typed);
        Frame();
        EXPECT_EQ(answers, std::vector<bool>{true}) << c.name << ": " << Word();
    }
}

TEST_F(LetterEntryTest, EveryScriptIsSpelledInWholeTilesFromItsOwnAlphabet) {
    struct Case {
        const char* word;                // the spelling the quiz hands over
        const char* alphabet;            // the language's "Alphabet" text
        std::vector<std::string> tiles;  // the word's own tiles, in order
    } cases[] = {
        // Arabic letters, each tile isolated.
        {"الأردن", "ابتثجحخدذرزسشصضطظعغفقكلمنهوي", {"ا", "ل", "أ", "ر", "د", "ن"}},
        // Devanagari syllables: a vowel sign never stands alone; decoys are whole syllables.
        {"श्रीलंका", "क ख ग कि की कु", {"श्री", "लं", "का"}},
        {"भारत", "क ख ग कि की कु", {"भा", "र", "त"}},
        // Japanese: the kana of the reading, with the long-vowel mark as a tile of its own.
        {"チュウゴク", "アイウエオカキクケコ", {"チ", "ュ", "ウ", "ゴ", "ク"}},
        {"ペルー", "アイウエオカキクケコ", {"ペ", "ル", "ー"}},
    };
    for (const auto& c : cases) {
        answers.clear();
        panel->SetAnswear(c.word, c.alphabet);
        std::vector<std::string> alphabet;
        AnswearContainerLogoLetters::SplitAlphabet(c.alphabet, alphabet);
        std::map<std::string, int> pool;
        for (AnswearLetter* t : UsedTiles()) ++pool[t->Value];
        for (const auto& tile : c.tiles) EXPECT_GT(pool[tile]--, 0) << c.word << " lacks a tile " << tile;
        for (const auto& [tile, left] : pool)
            if (left > 0) {
                EXPECT_NE(std::find(alphabet.begin(), alphabet.end(), tile), alphabet.end())
                    << c.word << ": decoy " << tile << " is not of the alphabet";
            }
        for (const auto& tile : c.tiles) TapLetter(tile);
        EXPECT_EQ(Word(), c.word);
        EXPECT_EQ(answers, std::vector<bool>{true}) << c.word;
    }
}

TEST_F(LetterEntryTest, ArabicLettersShowTheirJoinedFormsInTheWord) {
    const std::string zwj = "\u200D";
    panel->SetAnswear("مصر", "ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
    auto shown = [&](std::size_t i) { return panel->wordLetters[i]->text->text; };
    TapLetter("م");
    EXPECT_EQ(shown(0), "م");  // nothing after it yet
    TapLetter("ص");
    EXPECT_EQ(shown(0), "م" + zwj);
    EXPECT_EQ(shown(1), zwj + "ص");
    panel->Backspace();
    EXPECT_EQ(shown(0), "م");
    TapLetter("ص");
    TapLetter("ر");
    EXPECT_EQ(shown(1), zwj + "ص" + zwj);
    EXPECT_EQ(shown(2), zwj + "ر");
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Alef joins only the letter before it: the letter after it starts afresh.
    answers.clear();
    panel->SetAnswear("عمان", "ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
    TapWord("عمان");
    EXPECT_EQ(shown(2), zwj + "ا");
    EXPECT_EQ(shown(3), "ن");
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(LetterEntryTest, BackspaceLeavesFixedMarks) {
    panel->SetAnswear("Côte d'Ivoire", "ABCDEFGHIJKLMNOPQRSTUVWXYZÔ");
    TapWord("CÔTED");
    EXPECT_EQ(Word(), "CÔTE D'______");
    panel->Backspace();
    panel->Backspace();
    EXPECT_EQ(Word(), "CÔT_ _'______");
    panel->UseHint(HintType::Skip);
    EXPECT_EQ(Word(), "CÔTE D'IVOIRE");
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(LetterEntryTest, ADisabledPanelIgnoresTaps) {
    panel->SetAnswear("Peru");
    AnswearLetter* tile = Tile("P");
    panel->gameObject().SetActive(false);
    AnswearLetter::OnLetterClick.Raise(tile);
    EXPECT_TRUE(inputs.empty());
    panel->gameObject().SetActive(true);
    AnswearLetter::OnLetterClick.Raise(tile);
    EXPECT_EQ(inputs, std::vector<int>{1});
}

}  // namespace
