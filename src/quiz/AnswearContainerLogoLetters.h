// AnswearContainerLogoLetters: the letter-entry panel of the Logo_Letters mode. The player
// spells the asked country's name from a grid of tiles (the name's letters, shuffled, plus a
// few random letters of the language's alphabet, A-Y without one); a tap moves a tile's
// letter into the next free place of the word, backspace takes the last one back, a complete
// word is judged. The quiz controller hands it
// the word (SetAnswear), listens to OnAnswear and OnInput and runs the first-letter and skip
// hints through UseHint. On desktop a typed letter taps the first visible tile with that
// letter (an unaccented letter also takes an accented tile: E for É, Е for Ё) and the
// Backspace key takes one back. The word is spelled as the player's language writes it;
// the random letters come from that language's alphabet, and characters that are no
// letters (apostrophes, hyphens, points) stand fixed in the word, with no tile.
//
// Layout: wordLetters and allLetters each start with one template letter in the layout
// (data/layouts/quiz/letters/); further places and tiles are copies placed after the last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "quiz/AnswearLetter.h"

class AnswearContainerLogoLetters : public engine::ComponentT<AnswearContainerLogoLetters> {
public:
    static constexpr const char* kTypeName = "AnswearContainerLogoLetters";

    engine::GridLayoutGroup* gridLayout = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;  // not interactable: no tile or backspace reacts
    engine::Button* buttonBackspace = nullptr;
    engine::GameObject* wordRow = nullptr;             // optional: the row of places, shaken by a wrong word
    engine::Color wrongColor{0.82f, 0.15f, 0.12f, 1};  // the letters of a wrong full word
    std::vector<AnswearLetter*> wordLetters;           // places of the word, in reading order
    std::vector<AnswearLetter*> allLetters;            // tiles of the grid

    engine::Event<bool> OnAnswear;  // the word is complete; whether it is right
    engine::Event<int> OnInput;     // after each change of the word (letters entered so far)

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("gridLayout", gridLayout);
        v.Field("canvasGroup", canvasGroup);
        v.Field("buttonBackspace", buttonBackspace);
        v.Field("wordRow", wordRow);
        v.Field("wrongColor", wrongColor);
        v.Field("wordLetters", wordLetters);
        v.Field("allLetters", allLetters);
    }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    double NextUpdateDue() const override { return kNever; }  // reacts to typing only

    // Starts a new word: the answer upper-cased, fresh places and tiles, interactable, unlocked.
    // `alphabet` lists the letters random tiles are drawn from (upper case, UTF-8); empty
    // keeps A-Y.
    void SetAnswear(const std::string& answear, std::string_view alphabet = {});
    // QuizMainHint::HintType: FirstLetter (3) places the first letter and locks it, Skip (2)
    // spells the whole word; other values do nothing. Taken as any enumeration or integer so
    // the panel does not depend on the hint button.
    template <class HintType>
    requires(std::is_enum_v<HintType> || std::is_integral_v<HintType>) void UseHint(HintType hintType) {
        UseHintValue(static_cast<std::int32_t>(hintType));
    }
    static constexpr std::int32_t kHintSkip = 2;
    static constexpr std::int32_t kHintFirstLetter = 3;

    const std::string& AnswearValue() const { return answearValue; }
    // Whether the full word on show is wrong (its letters are red until one is taken back).
    bool ShowsWrongWord() const { return wrongShown; }
    // Writes the right word into the places without judging it (after a timeout).
    void RevealAnswear();
    bool LockFirstLetter() const { return lockFirstLetter; }

    // Tapping a tile (also what a typed letter does).
    void OnLetterClick(AnswearLetter* letter);
    void Backspace();

    // One random letter A-Y (never Z), and `count` of them.
    static char RandomChar();
    static std::string RandomChars(int count);
    // One random letter of an alphabet split into characters; A-Y when it has none.
    static std::string RandomLetter(const std::vector<std::string>& alphabet);
    // Whether a character of a name gets a tile: letters of any script we write do;
    // spaces, apostrophes, hyphens, points and digits stand fixed in the word.
    static bool IsLetter(std::string_view character);
    // The letter without its accent (É → E, Ñ → N, Ё → Е); the letter itself when it has none.
    static std::string BaseLetter(std::string_view character);

    // Grid columns for t tiles and how many random letters to add for a word of n letters
    // (spaces counted once): extra letters first, then columns.
    struct GridPlan {
        int randomLetters = 0;
        int tiles = 0;
        int columns = 0;
    };
    static GridPlan PlanGrid(int n);
    // Culture-independent upper case of a UTF-8 text (ASCII, Latin-1, Latin Extended-A,
    // Greek, Cyrillic), and its split into one string per character (a whole cluster: a
    // letter with its marks, a Devanagari syllable).
    static std::string ToUpperInvariant(std::string_view text);
    static void SplitCharacters(std::string_view text, std::vector<std::string>& out);
    // The decoy tiles of an "Alphabet" text: its characters, or its space-separated items.
    static void SplitAlphabet(std::string_view text, std::vector<std::string>& out);

private:
    void UseHintValue(std::int32_t hintType);
    void PrepareWord();
    void PrepareTiles();
    void CheckWord();
    void ShowJoinedForms();
    bool Interactable() const { return !canvasGroup || canvasGroup->interactable; }
    void SetInteractable(bool value);
    // Puts letter c (from tile) into the first empty non-space place; false when none.
    bool FillFromTile(AnswearLetter* tile);
    AnswearLetter* FirstVisibleTile(std::string_view letter) const;
    // The letter the first empty place of the word wants; empty when the word is full.
    std::string_view NextPlaceLetter() const;
    // The first visible tile whose letter is `letter` without its accent.
    AnswearLetter* FirstVisibleAccentedTile(std::string_view letter) const;
    AnswearLetter* FirstTileWith(std::string_view letter) const;
    AnswearLetter* CloneLetter(AnswearLetter* previous);
    void ReadTemplates();
    // Sizes and places the word's letters in centred lines broken at spaces, shrinking them
    // until the word fits its row; the tiles' cells shrink to fit the grid's width.
    void ArrangeWord();
    void FitTiles(int columns, int rows);
    void ShowWrongWord(bool wrong);

    std::string answearValue;
    std::vector<std::string> answearChars;   // answearValue split into characters
    std::vector<std::string> tileChars;      // scratch for the grid's letters
    std::vector<std::string> alphabetChars;  // the random letters' alphabet, split
    std::string joined;                      // scratch for checking the word
    bool lockFirstLetter = false;
    int lockedPlace = -1;  // the place the first-letter hint filled
    bool templatesRead = false;
    engine::Vector2 placeSize{120, 140};
    engine::Vector2 tileCell{150, 150};
    int placeFont = 72, tileFont = 80;
    engine::Color placeColor{0.106f, 0.165f, 0.255f, 1};  // the places' own letter colour
    engine::Vector2 rowRest{};                            // the word row's place when still
    bool wrongShown = false;
    // Handlers of this panel; a copy of the panel starts without any.
    struct Subscription {
        engine::Connection letterClick, backspace;
        bool on = false;
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
    };
    Subscription subscription;
};
