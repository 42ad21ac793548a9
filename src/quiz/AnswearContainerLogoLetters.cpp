#include "quiz/AnswearContainerLogoLetters.h"

#include <algorithm>
#include <cmath>

#include "content/Extensions.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSegments.h"
#include "engine/ui/Utf8.h"

namespace {

// The first character of `s` (a tile's or a typed key's text).
char32_t Decode(std::string_view s) {
    std::size_t i = 0;
    return s.empty() ? 0 : engine::text::Next(s, i);
}

// A plain key types the accented letter (E for É, Е for Ё).
char32_t Base(char32_t c) {
    return engine::text::WithoutAccent(c);
}

bool IsLetterCode(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;                 // Latin-1 and Latin Extended
    if (c >= 0x370 && c <= 0x3FF) return c != 0x37E && c != 0x387;              // Greek
    if (c >= 0x400 && c <= 0x4FF) return true;                                  // Cyrillic
    if ((c >= 0x621 && c <= 0x64A) || (c >= 0x671 && c <= 0x6D3)) return true;  // Arabic
    if ((c >= 0x904 && c <= 0x939) || (c >= 0x958 && c <= 0x961) || (c >= 0x972 && c <= 0x97F))
        return true;  // Devanagari letters (a cluster begins with one)
    if ((c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC) return true;  // kana, ー
    return c >= 0x4E00 && c <= 0x9FFF;  // a kanji name without its reading
}

// Arabic letters that join the letter after them (dual-joining); the others (alef, dal,
// reh, waw...) join only the one before.
bool JoinsNext(char32_t c) {
    static constexpr char32_t kRightOnly[] = {0x622, 0x623, 0x624, 0x625, 0x627, 0x629, 0x62F, 0x630,
                                              0x631, 0x632, 0x648, 0x671, 0x688, 0x691, 0x698};
    if (c < 0x626 || c > 0x6D3 || (c > 0x64A && c < 0x671)) return false;
    return std::find(std::begin(kRightOnly), std::end(kRightOnly), c) == std::end(kRightOnly);
}
bool JoinsPrevious(char32_t c) {
    return (c >= 0x622 && c <= 0x64A) || (c >= 0x671 && c <= 0x6D3);
}

}  // namespace

bool AnswearContainerLogoLetters::IsLetter(std::string_view character) {
    return !character.empty() && IsLetterCode(Decode(character));
}

std::string AnswearContainerLogoLetters::BaseLetter(std::string_view character) {
    std::string out;
    if (character.empty()) return out;
    engine::text::Append(Base(Decode(character)), out);
    return out;
}

std::string AnswearContainerLogoLetters::ToUpperInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        engine::text::Append(engine::text::ToUpper(engine::text::Next(text, i)), out);
    return out;
}

void AnswearContainerLogoLetters::SplitCharacters(std::string_view text, std::vector<std::string>& out) {
    // Whole clusters: a Devanagari consonant keeps its vowel sign, a letter its accents.
    out = engine::text::Clusters(text);
}

void AnswearContainerLogoLetters::SplitAlphabet(std::string_view text, std::vector<std::string>& out) {
    if (text.find(' ') == std::string_view::npos) {
        SplitCharacters(text, out);
        return;
    }
    // Space-separated: each item is one tile (Devanagari syllables).
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        if (end > i) out.emplace_back(text.substr(i, end - i));
        i = end + 1;
    }
}

void AnswearContainerLogoLetters::ShowJoinedForms() {
    // Arabic letters in the word show the form they take joined to their neighbours (a
    // zero-width joiner on the joining side), so the word reads joined while each tile shows
    // the isolated letter.
    static const std::string kJoiner = "\xE2\x80\x8D";
    auto code = [](const AnswearLetter* p) {
        return p && p->IsActive() && !p->Value.empty() ? Decode(p->Value) : char32_t{0};
    };
    for (std::size_t i = 0; i < wordLetters.size(); ++i) {
        AnswearLetter* place = wordLetters[i];
        if (!place->text) continue;
        const char32_t c = code(place);
        if (!JoinsPrevious(c)) {
            if (c) place->text->text = place->Value;
            continue;
        }
        const char32_t before = i > 0 ? code(wordLetters[i - 1]) : 0;
        const char32_t after = i + 1 < wordLetters.size() ? code(wordLetters[i + 1]) : 0;
        std::string shown;
        if (JoinsNext(before)) shown += kJoiner;
        shown += place->Value;
        if (JoinsNext(c) && JoinsPrevious(after)) shown += kJoiner;
        place->text->text = std::move(shown);
    }
}

char AnswearContainerLogoLetters::RandomChar() {
    // 65..89: A to Y; Z is never a random letter, so a Z tile always belongs to the name.
    return static_cast<char>(engine::Random::Range(65, 90));
}

std::string AnswearContainerLogoLetters::RandomChars(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += RandomChar();
    return out;
}

std::string AnswearContainerLogoLetters::RandomLetter(const std::vector<std::string>& alphabet) {
    if (alphabet.empty()) return std::string(1, RandomChar());
    return alphabet[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(alphabet.size())))];
}

AnswearContainerLogoLetters::GridPlan AnswearContainerLogoLetters::PlanGrid(int n) {
    GridPlan plan;
    plan.randomLetters = n % 2 != 0 ? 3 : 4;
    plan.tiles = n + plan.randomLetters;
    if (plan.tiles <= 6) {
        plan.columns = 6;
    } else if (plan.tiles <= 16) {
        plan.columns = plan.tiles / 2;
    } else {
        while (plan.tiles % 3 != 0) {
            ++plan.tiles;
            ++plan.randomLetters;
        }
        plan.columns = plan.tiles / 3;
    }
    return plan;
}

void AnswearContainerLogoLetters::Awake() {
    ReadTemplates();
}

void AnswearContainerLogoLetters::ReadTemplates() {
    if (templatesRead) return;
    templatesRead = true;
    if (!wordLetters.empty() && wordLetters.front()) {
        placeSize = wordLetters.front()->rectTransform().sizeDelta;
        if (wordLetters.front()->text) {
            placeFont = wordLetters.front()->text->fontSize;
            placeColor = wordLetters.front()->text->color;
        }
    }
    if (wordRow) rowRest = wordRow->rect.anchoredPosition;
    if (gridLayout) tileCell = gridLayout->cellSize;
    if (!allLetters.empty() && allLetters.front() && allLetters.front()->text)
        tileFont = allLetters.front()->text->fontSize;
}

void AnswearContainerLogoLetters::OnEnable() {
    if (subscription.on) return;
    subscription.on = true;
    subscription.letterClick =
        AnswearLetter::OnLetterClick.Add([this](AnswearLetter* l) { OnLetterClick(l); });
    if (buttonBackspace) subscription.backspace = buttonBackspace->onClick.Add([this] { Backspace(); });
}

void AnswearContainerLogoLetters::OnDisable() {
    if (!subscription.on) return;
    subscription.on = false;
    subscription.letterClick.Reset();
    subscription.backspace.Reset();
}

void AnswearContainerLogoLetters::Update() {
    if (!Interactable()) return;
    const std::string& typed = engine::Input::TextTyped();
    for (std::size_t i = 0; i < typed.size();) {
        std::size_t end = i;
        const char32_t c = engine::text::ToUpper(engine::text::Next(typed, end));
        const std::size_t len = end - i;
        // A syllable typed whole (an input method's Devanagari) takes the tile of that syllable.
        for (char32_t last = c; end < typed.size();) {
            std::size_t after = end;
            const char32_t next = engine::text::Next(typed, after);
            if (!engine::text::IsMark(next) && !(last == 0x094D && engine::text::IsDevanagari(next))) break;
            last = next;
            end = after;
        }
        if (end > i + len) {
            AnswearLetter* tile = FirstVisibleTile(std::string_view(typed).substr(i, end - i));
            i = end;
            if (tile) OnLetterClick(tile);
            if (!Interactable()) return;
            continue;
        }
        i += len;
        if (c == U' ') continue;
        // Encoded on the stack: typing must not allocate.
        char buffer[4];
        const std::size_t n = engine::text::Encode(c, buffer);
        if (n == 4) continue;  // no tile holds a character past U+FFFF
        const std::string_view key(buffer, n);
        // A plain key stands for the accented letter the next place needs (E for É), before
        // any plain tile; otherwise the key's own letter, then any accented form of it.
        AnswearLetter* tile = nullptr;
        const std::string_view next = NextPlaceLetter();
        if (!next.empty() && next != key && Base(Decode(next)) == c) tile = FirstVisibleTile(next);
        if (!tile) tile = FirstVisibleTile(key);
        if (!tile) tile = FirstVisibleAccentedTile(key);
        if (tile) OnLetterClick(tile);
        if (!Interactable()) return;
    }
    if (engine::Input::GetKeyDown(engine::Key::Backspace)) Backspace();
}

void AnswearContainerLogoLetters::SetInteractable(bool value) {
    if (canvasGroup) canvasGroup->interactable = value;
}

void AnswearContainerLogoLetters::SetAnswear(const std::string& answear, std::string_view alphabet) {
    ReadTemplates();
    SplitAlphabet(ToUpperInvariant(alphabet), alphabetChars);
    // Only letters make tiles: a stray space or mark in the alphabet is no decoy.
    alphabetChars.erase(std::remove_if(alphabetChars.begin(), alphabetChars.end(),
                                       [](const std::string& c) { return !IsLetter(c); }),
                        alphabetChars.end());
    answearValue = ToUpperInvariant(answear);
    SplitCharacters(answearValue, answearChars);
    ShowWrongWord(false);
    PrepareWord();
    PrepareTiles();
    SetInteractable(true);
    lockFirstLetter = false;
    lockedPlace = -1;
}

AnswearLetter* AnswearContainerLogoLetters::CloneLetter(AnswearLetter* previous) {
    engine::GameObject& source = previous->gameObject();
    engine::GameObject* parent = source.Parent();
    engine::GameObject* copy = engine::GameObject::Instantiate(source, parent);
    copy->SetSiblingIndex(source.SiblingIndex() + 1);
    return copy->GetComponent<AnswearLetter>();
}

void AnswearContainerLogoLetters::PrepareWord() {
    if (wordLetters.empty() || !wordLetters.front()) {
        engine::Log::Error("AnswearContainerLogoLetters: no word place in the layout");
        return;
    }
    for (std::size_t i = 0; i < answearChars.size(); ++i) {
        if (wordLetters.size() <= i) {
            AnswearLetter* copy = CloneLetter(wordLetters[i - 1]);
            if (!copy) return;
            wordLetters.push_back(copy);
        }
        AnswearLetter* place = wordLetters[i];
        const bool space = answearChars[i] == " ";
        // A mark that is no letter stands in the word from the start.
        const bool fixed = !space && !IsLetter(answearChars[i]);
        place->Init(100 + static_cast<int>(i), answearChars[i]);
        place->SetActive(true);
        place->SetVisible(!space);
        place->SetValue(space || fixed ? answearChars[i] : "");
    }
    for (std::size_t i = answearChars.size(); i < wordLetters.size(); ++i) {
        AnswearLetter* place = wordLetters[i];
        place->Init(-1, "");
        place->SetValue("");
        place->SetVisible(false);
        place->SetActive(false);
    }
    ArrangeWord();
    ShowJoinedForms();
}

void AnswearContainerLogoLetters::PrepareTiles() {
    if (allLetters.empty() || !allLetters.front()) {
        engine::Log::Error("AnswearContainerLogoLetters: no letter tile in the layout");
        return;
    }
    tileChars.clear();
    for (const std::string& c : answearChars)
        if (c == " " || IsLetter(c)) tileChars.push_back(c);
    const bool hasSpace = std::find(tileChars.begin(), tileChars.end(), " ") != tileChars.end();
    // However many spaces, the grid counts one: they take no cell of their own.
    const int n = static_cast<int>(tileChars.size()) - (hasSpace ? 1 : 0);
    const GridPlan plan = PlanGrid(n);
    for (int k = 0; k < plan.randomLetters; ++k)
        tileChars.push_back(alphabetChars.empty() ? std::string(1, RandomChar())
                                                  : RandomLetter(alphabetChars));
    Extensions::Randomize(tileChars);

    for (std::size_t k = 0; k < tileChars.size(); ++k) {
        if (allLetters.size() <= k) {
            AnswearLetter* copy = CloneLetter(allLetters[k - 1]);
            if (!copy) return;
            allLetters.push_back(copy);
        }
        AnswearLetter* tile = allLetters[k];
        const bool space = tileChars[k] == " ";
        tile->Init(static_cast<int>(k), tileChars[k]);
        tile->SetActive(!space);
        tile->SetVisible(!space);
        tile->SetValue(tileChars[k]);
    }
    for (std::size_t k = tileChars.size(); k < allLetters.size(); ++k) {
        AnswearLetter* tile = allLetters[k];
        tile->Init(-1, "");
        tile->SetValue("");
        tile->SetActive(false);
        tile->SetVisible(false);
    }
    FitTiles(plan.columns, (plan.tiles + plan.columns - 1) / plan.columns);
}

void AnswearContainerLogoLetters::FitTiles(int columns, int rows) {
    if (!gridLayout) return;
    gridLayout->constraintCount = columns;
    // The cells shrink until the grid fits its area both ways: three rows of full-size tiles
    // would otherwise run over the word above and the backspace below.
    const engine::Vector2 area = gridLayout->gameObject().Size();
    const float width = area.x - gridLayout->paddingLeft - gridLayout->paddingRight;
    const float height = area.y - gridLayout->paddingTop - gridLayout->paddingBottom;
    const float fitX =
        (width - gridLayout->spacing.x * static_cast<float>(columns - 1)) / static_cast<float>(columns);
    const float fitY = (height - gridLayout->spacing.y * static_cast<float>(std::max(rows, 1) - 1)) /
                       static_cast<float>(std::max(rows, 1));
    float scale = 1.f;
    if (width > 0) scale = std::min(scale, fitX / tileCell.x);
    if (height > 0) scale = std::min(scale, fitY / tileCell.y);
    scale = std::max(scale, 0.1f);
    gridLayout->cellSize = {tileCell.x * scale, tileCell.y * scale};
    const int font = std::max(12, static_cast<int>(std::lround(static_cast<float>(tileFont) * scale)));
    for (AnswearLetter* tile : allLetters)
        if (tile && tile->text) tile->text->fontSize = font;
}

void AnswearContainerLogoLetters::ShowWrongWord(bool wrong) {
    if (wrong == wrongShown && !wrong) return;
    wrongShown = wrong;
    for (AnswearLetter* place : wordLetters)
        if (place && place->text) place->text->color = wrong ? wrongColor : placeColor;
    if (!wordRow) return;
    engine::Tweens::Kill(wordRow);
    wordRow->rect.anchoredPosition = rowRest;
    if (!wrong) return;
    // A short shake, left and right, settling where it was.
    auto& seq = engine::Tweens::NewSequence(*wordRow);
    const float offsets[] = {28, -28, 20, -20, 10, 0};
    for (float dx : offsets)
        seq.Append(engine::Tweens::Move(*wordRow, rowRest + engine::Vector2{dx, 0}, 0.05f));
}

void AnswearContainerLogoLetters::RevealAnswear() {
    ShowWrongWord(false);
    for (std::size_t i = 0; i < wordLetters.size() && i < answearChars.size(); ++i) {
        AnswearLetter* place = wordLetters[i];
        if (!place || place->IsSpace()) continue;
        place->SetValue(answearChars[i]);
        place->SetVisible(true);
    }
    SetInteractable(false);
}

void AnswearContainerLogoLetters::ArrangeWord() {
    engine::GameObject* row = wordLetters.front()->gameObject().Parent();
    if (!row) return;
    const engine::Vector2 area = row->Size();
    const float gap = placeSize.x * 0.1f;
    const std::size_t count = answearChars.size();
    if (count == 0) return;

    // Words of the name as [first, last) ranges of places; spaces separate them.
    struct Span {
        std::size_t first, last;
    };
    Span words[64];
    std::size_t wordCount = 0;
    for (std::size_t i = 0; i < count && wordCount < 64;) {
        while (i < count && answearChars[i] == " ") ++i;
        if (i >= count) break;
        std::size_t j = i;
        while (j < count && answearChars[j] != " ") ++j;
        words[wordCount++] = {i, j};
        i = j;
    }

    // Greedy lines; shrink until every line fits the row and at most three lines are needed.
    float scale = 1;
    std::size_t lineStart[64];
    std::size_t lineCount = 0;
    for (int attempt = 0; attempt < 40; ++attempt, scale *= 0.93f) {
        const float step = (placeSize.x + gap) * scale;
        const std::size_t capacity =
            static_cast<std::size_t>(std::max(1.f, std::floor((area.x + gap * scale) / step)));
        lineCount = 0;
        std::size_t used = 0;
        bool fits = true;
        for (std::size_t w = 0; w < wordCount; ++w) {
            const std::size_t len = words[w].last - words[w].first;
            if (len > capacity) fits = false;
            if (lineCount == 0 || used + 1 + len > capacity) {
                lineStart[lineCount++] = w;
                used = len;
            } else {
                used += 1 + len;
            }
        }
        const float height = static_cast<float>(lineCount) * placeSize.y * scale * 1.1f;
        if (fits && lineCount <= 3 && height <= std::max(area.y, placeSize.y)) break;
    }

    const float w = placeSize.x * scale, h = placeSize.y * scale;
    const float step = w + gap * scale;
    const float lineStep = h * 1.1f;
    const float top = (static_cast<float>(lineCount) * lineStep - (lineStep - h)) / 2;
    const int font = std::max(12, static_cast<int>(std::lround(static_cast<float>(placeFont) * scale)));
    for (std::size_t l = 0; l < lineCount; ++l) {
        const std::size_t firstWord = lineStart[l];
        const std::size_t endWord = l + 1 < lineCount ? lineStart[l + 1] : wordCount;
        const std::size_t first = words[firstWord].first, last = words[endWord - 1].last;
        const float lineWidth = static_cast<float>(last - first) * step - gap * scale;
        const float y = top - h / 2 - static_cast<float>(l) * lineStep;
        // Each line's places (spaces between its words included) sit centred in the row; a
        // space that ends a line keeps its hidden cell beside it.
        std::size_t end = endWord < wordCount ? words[endWord].first : count;
        for (std::size_t i = (l == 0 ? 0 : first); i < end; ++i) {
            AnswearLetter* place = wordLetters[i];
            engine::RectTransform& r = place->rectTransform();
            r.anchorMin = r.anchorMax = {0.5f, 0.5f};
            r.pivot = {0.5f, 0.5f};
            r.sizeDelta = {w, h};
            const float x =
                -lineWidth / 2 + w / 2 +
                static_cast<float>(static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(first)) *
                    step;
            r.anchoredPosition = {x, y};  // mirrored with the screen in a right-to-left language
            if (place->text) place->text->fontSize = font;
        }
    }
}

AnswearLetter* AnswearContainerLogoLetters::FirstVisibleTile(std::string_view letter) const {
    for (AnswearLetter* t : allLetters)
        if (t && t->idValue.first >= 0 && t->IsActive() && t->IsVisible() && t->idValue.second == letter)
            return t;
    return nullptr;
}

std::string_view AnswearContainerLogoLetters::NextPlaceLetter() const {
    for (AnswearLetter* place : wordLetters)
        if (place && place->IsActive() && !place->IsSpace() && place->Value.empty())
            return place->idValue.second;
    return {};
}

AnswearLetter* AnswearContainerLogoLetters::FirstVisibleAccentedTile(std::string_view letter) const {
    for (AnswearLetter* t : allLetters)
        if (t && t->idValue.first >= 0 && t->IsActive() && t->IsVisible() && t->idValue.second != letter &&
            !t->idValue.second.empty() && Base(Decode(t->idValue.second)) == Decode(letter))
            return t;
    return nullptr;
}

AnswearLetter* AnswearContainerLogoLetters::FirstTileWith(std::string_view letter) const {
    for (AnswearLetter* t : allLetters)
        if (t && t->idValue.first >= 0 && t->idValue.second == letter) return t;
    return nullptr;
}

bool AnswearContainerLogoLetters::FillFromTile(AnswearLetter* tile) {
    for (std::size_t i = 0; i < wordLetters.size(); ++i) {
        AnswearLetter* place = wordLetters[i];
        if (!place->IsActive() || place->IsSpace() || !place->Value.empty()) continue;
        place->SetValue(tile->idValue.second);
        place->SetVisible(true);
        place->SetLeterQuestionId(tile->idValue.first);
        tile->SetVisible(false);
        return true;
    }
    return false;
}

void AnswearContainerLogoLetters::OnLetterClick(AnswearLetter* letter) {
    if (!letter || !Interactable()) return;
    // The click event is shared by every letter: only this panel's visible tiles count.
    if (std::find(allLetters.begin(), allLetters.end(), letter) == allLetters.end()) return;
    if (letter->idValue.first < 0 || !letter->IsVisible()) return;
    for (std::size_t i = 0; i < wordLetters.size(); ++i) {
        AnswearLetter* place = wordLetters[i];
        if (!place->IsActive() || place->IsSpace() || !place->Value.empty()) continue;
        place->SetValue(letter->idValue.second);
        place->SetLeterQuestionId(letter->idValue.first);
        letter->SetVisible(false);
        OnInput.Raise(static_cast<int>(i) + 1);
        CheckWord();
        return;
    }
}

void AnswearContainerLogoLetters::Backspace() {
    if (!Interactable()) return;
    for (std::size_t i = wordLetters.size(); i-- > 0;) {
        AnswearLetter* place = wordLetters[i];
        if (place->Value.empty() || !IsLetter(place->idValue.second)) continue;  // spaces and marks stay
        if (lockFirstLetter && static_cast<int>(i) == lockedPlace) return;
        for (AnswearLetter* t : allLetters)
            if (t && t->idValue.first == place->QuestionLetterId) {
                t->SetVisible(true);
                break;
            }
        place->SetLeterQuestionId(-1);
        place->SetValue("");
        ShowJoinedForms();
        ShowWrongWord(false);
        OnInput.Raise(static_cast<int>(i));
        return;
    }
}

void AnswearContainerLogoLetters::CheckWord() {
    // Complete when every place of the word holds a letter; counted in places, not bytes,
    // so letters of different UTF-8 lengths cannot make a short word look complete.
    ShowJoinedForms();
    joined.clear();
    std::size_t filled = 0;
    for (AnswearLetter* place : wordLetters) {
        if (!place->IsActive() || place->Value.empty()) break;
        joined += place->Value;
        ++filled;
    }
    if (filled != answearChars.size() || answearChars.empty()) return;
    const bool right = joined == answearValue;
    if (right) SetInteractable(false);
    ShowWrongWord(!right);
    OnAnswear.Raise(right);
}

void AnswearContainerLogoLetters::UseHintValue(std::int32_t hintType) {
    // A word spelled right stays as it is until the next word is set.
    if (answearChars.empty() || !Interactable()) return;
    if (hintType == kHintFirstLetter) {
        const std::string& c = answearChars.front();
        AnswearLetter* tile = FirstVisibleTile(c);
        if (!tile) tile = FirstTileWith(c);
        if (!tile) return;
        for (std::size_t i = 0; i < wordLetters.size(); ++i) {
            AnswearLetter* place = wordLetters[i];
            if (!place->IsActive() || place->IsSpace() || !place->Value.empty()) continue;
            tile->SetVisible(false);
            place->SetValue(c);
            place->SetVisible(true);
            place->SetLeterQuestionId(tile->idValue.first);
            ShowJoinedForms();
            lockFirstLetter = true;
            lockedPlace = static_cast<int>(i);
            return;
        }
    } else if (hintType == kHintSkip) {
        ShowWrongWord(false);
        PrepareWord();
        PrepareTiles();
        for (const std::string& c : answearChars) {
            if (!IsLetter(c)) continue;
            if (AnswearLetter* tile = FirstTileWith(c)) FillFromTile(tile);
        }
        OnInput.Raise(static_cast<int>(answearChars.size()));
        CheckWord();
    }
}
