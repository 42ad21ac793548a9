// The fit check: every text element of every shipped layout, in every shipped language,
// laid out with the real fonts in its real box. A text fails when it does not fit its box
// even at its smallest best-fit size (cut or overflowing), when it has to shrink below the
// readable minimum, or when the font has no glyph for one of its characters.
//
// Elements whose text comes from a localisation key are checked with that key's text.
// Elements the code fills (names, headers) are listed in kFilledByCode with what the code
// puts there; a new screen with such an element adds a row. Elements with a fixed text
// (numbers, symbols) are checked with that text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "GameComponents.h"
#include "content/Geography.h"
#include "engine/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSegments.h"
#include "progress/CountryInfo.h"
#include "quiz/QuizModes.h"
#include "quiz/ViewQuizMain.h"
#include "services/LevelTypeExtention.h"
#include "services/Localization.h"
#include "services/LocalizationPackage.h"
#include "services/LocalizedText.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"
#include "support/TtfMetricsBackend.h"

using namespace engine;

namespace {

// Canvas pixels on the 1080-wide reference canvas: about 9 density-independent pixels on a
// 400 dp wide phone, the smallest size a short label stays readable at.
constexpr int kMinReadablePx = 24;

// Stand-ins for the numbers the code writes into "*" and "+": wide digits, as many as the
// number can have (levels, seconds, prices; years).
const std::string kStar = "888", kPlus = "8888";

enum class Fill { Countries, Capitals, Continents, BirthQuestions, ModeHeaders, Instructions, Figures, Keys };

struct Filled {
    const char* layout;  // resource name under data/
    const char* path;    // element path from the layout's root; "*" matches one name
    std::vector<Fill> fills;
    std::vector<const char*> keys;  // for Fill::Keys
};

// What the code writes into elements that have no key of their own.
const std::vector<Filled> kFilledByCode = {
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/Header", {Fill::ModeHeaders}, {}},
    {"layouts/progress/ViewProgress",
     "ViewProgress/Header/Title",
     {Fill::Continents, Fill::Keys},
     {"Progress"}},
    {"layouts/progress/ViewProgress", "ViewProgress/List/Viewport/Content/Entry/Name", {Fill::Countries}, {}},
    {"layouts/progress/ViewProgress", "ViewProgress/CountryInfo/Name", {Fill::Countries}, {}},
    {"layouts/progress/ViewProgress", "ViewProgress/CountryInfo/Continent/Value", {Fill::Continents}, {}},
    {"layouts/progress/ViewProgress", "ViewProgress/CountryInfo/Capital/Value", {Fill::Capitals}, {}},
    {"layouts/progress/ViewProgress", "ViewProgress/CountryInfo/Area/Value", {Fill::Figures}, {}},
    {"layouts/progress/ViewProgress", "ViewProgress/CountryInfo/Population/Value", {Fill::Figures}, {}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/Instruction", {Fill::Instructions}, {}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/TimeUp", {Fill::Keys}, {"Time's up"}},
    {"layouts/services/ViewSettings",
     "ViewSettings/Card/NotificationsNote",
     {Fill::Keys},
     {"Notifications come while Mappora is open or in the background"}},
    {"layouts/quiz/ViewQuizMain",
     "Quiz/Screen/Top/Panel*/Header",
     {Fill::Keys},
     {"Country", "Continent", "Is it correct?"}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/PanelName/Text", {Fill::Countries, Fill::Continents}, {}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/PanelCapital/Text", {Fill::Continents}, {}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/PanelFlag/Text", {Fill::Continents}, {}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/PanelLetters/Text", {Fill::Continents}, {}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/PanelBirth/Text", {Fill::BirthQuestions}, {}},
    {"layouts/quiz/ViewQuizMain", "Quiz/Screen/Top/PanelBirth/Note", {Fill::Keys}, {"Right year: *"}},
    {"layouts/quiz/ViewQuizMain",
     "Quiz/Screen/Bottom/AnswersTexts/*/Button/Body/Text",
     {Fill::Countries, Fill::Capitals},
     {}},
    {"layouts/quiz/ViewQuizMain",
     "Quiz/Screen/Bottom/AnswersYesNo/*/Button/Body/Text",
     {Fill::Keys},
     {"YES", "NO"}},
    {"layouts/quiz/ViewQuizMain",
     "Quiz/Screen/Bottom/AnswersTexts/*/Button/Body/NonCorrect/Text",
     {Fill::Countries, Fill::Capitals, Fill::Continents, Fill::Keys},
     {"YES", "NO"}},
    {"layouts/quiz/ViewQuizMain",
     "Quiz/Screen/Bottom/AnswersFlags/*/Button/Body/NonCorrect/Text",
     {Fill::Countries, Fill::Keys},
     {"not a real flag"}},
    {"layouts/economy/ViewTasks",
     "ViewTasks/Screen/Card/List/Task/Mode",
     {Fill::Keys},
     {"Names", "Parts of the world", "Country", "Logotypes", "Birth", "Letters"}},
    {"layouts/economy/ViewEnergyPanel", "ViewEnergyPanel/Card/Video/Label", {Fill::Keys}, {"Get *"}},
    {"layouts/economy/ViewDailyBonus", "ViewDailyBonus/Screen/Card/Grid/*/Day", {Fill::Keys}, {"Day *"}},
    {"layouts/economy/ViewDailyBonus", "ViewDailyBonus/Screen/Card/Day7/Day", {Fill::Keys}, {"Day *"}},
};

// One path segment: "*" matches any name, "Name*" any name that starts with "Name".
bool SegmentMatches(std::string_view pattern, std::string_view name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
    return pattern == name;
}

bool PathMatches(std::string_view pattern, std::string_view path) {
    while (true) {
        auto p = pattern.find('/'), q = path.find('/');
        if (!SegmentMatches(pattern.substr(0, p), path.substr(0, q))) return false;
        if (p == std::string_view::npos || q == std::string_view::npos) return p == q;
        pattern.remove_prefix(p + 1);
        path.remove_prefix(q + 1);
    }
}

std::string Hex(char32_t cp) {
    std::ostringstream s;
    s << "U+" << std::hex << std::uppercase << static_cast<unsigned>(cp);
    return s.str();
}

// Why a laid-out text does not fit its box, or empty. Across: no word (no line, for a
// one-line text) may be wider than the box, or it is cut. Down: the lines must fit with
// the last one counted at its em size, so a font's generous line gap is not a failure.
std::string Misfit(Backend& backend, const Text& t, const std::string& s, Vector2 box) {
    const int px = t.UsedFontSize();
    auto width = [&](std::string_view part) { return backend.MeasureText(t.font->id, px, part); };
    std::ostringstream w;
    // The pieces between the places a line may break (after spaces; between Japanese
    // characters), each without its trailing spaces; for a one-line text, each line.
    std::vector<std::string_view> parts;
    std::string_view rest = s;
    while (true) {
        const auto end = rest.find('\n');
        const std::string_view paragraph = rest.substr(0, end);
        std::size_t from = 0;
        std::vector<std::size_t> cuts;
        if (t.wrap) cuts = engine::text::LineBreaks(paragraph);
        cuts.push_back(paragraph.size());
        for (std::size_t to : cuts) {
            std::string_view part = paragraph.substr(from, to - from);
            while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
            parts.push_back(part);
            from = to;
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    for (std::string_view part : parts) {
        if (width(part) > box.x + 0.5f) {
            w << (t.wrap ? "the word \"" : "the line \"") << part << "\" is " << std::lround(width(part))
              << " px wide at " << px << " px, the box " << std::lround(box.x) << " px: cut";
            return w.str();
        }
    }
    const float lineHeight = backend.Metrics(t.font->id, px).lineHeight * t.lineSpacing;
    const float height = lineHeight * static_cast<float>(t.LineCount() - 1) + static_cast<float>(px);
    if (height > box.y + 0.5f) {
        w << t.LineCount() << " lines need " << std::lround(height) << " px at " << px << " px, the box is "
          << std::lround(box.y) << " px high: overflows";
        return w.str();
    }
    return {};
}

class TextFitTest : public ::testing::Test {
protected:
    testing_support::TtfMetricsBackend backend;
    ManualDeviceClock clock{DeviceClock::TimePoint{std::chrono::seconds(1772445600)}};
    PreferenceStore prefs;
    std::unique_ptr<Engine> engine;

    void SetUp() override {
        ASSERT_TRUE(backend.Ready()) << backend.Error();
        Random::Seed(1);
        DeviceClock::SetCurrent(&clock);
        engine = std::make_unique<Engine>(backend, testing_support::DataRoots(), &prefs);
        RegisterGameComponents();
        Vars::Reload();
        Localization::Reset();
    }
    void TearDown() override {
        Localization::Reset();
        engine.reset();
        DeviceClock::SetCurrent(nullptr);
    }

    // The texts the code may write into an element, in the current language.
    std::vector<std::string> Texts(const Filled& rule) {
        std::vector<std::string> out;
        const auto& countries = Geography::Instance()->ActiveCountries();
        std::set<std::string> continents;
        for (Fill f : rule.fills) switch (f) {
                case Fill::Countries:
                    for (const auto& c : countries) out.push_back(Localization::LocalizeAsKey(c->Country));
                    break;
                case Fill::Capitals:
                    for (const auto& c : countries)
                        if (c->Capital != "none") out.push_back(Localization::LocalizeAsKey(c->Capital));
                    break;
                case Fill::Continents:
                    for (const auto& c : countries) continents.insert(c->Continent);
                    for (const auto& k : continents) out.push_back(Localization::LocalizeAsKey(k));
                    break;
                case Fill::BirthQuestions:
                    for (const auto& c : countries)
                        out.push_back(LocalizedText::Format("Independence of * from + year",
                                                            TextArg::Name(c->Country), kPlus));
                    break;
                case Fill::ModeHeaders:
                    for (int lt = 0; lt < kLevelTypeCount; ++lt) {
                        std::string mode = LevelTypeExtention::Localize(static_cast<LevelType>(lt));
                        out.push_back(mode);  // daily tasks show the mode alone
                        out.push_back(LocalizedText::Format(
                            "*: +",
                            TextArg::Name(
                                std::string(LevelTypeExtention::NameKey(static_cast<LevelType>(lt)))),
                            LocalizedText::Format("LEVEL *", kStar)));
                    }
                    break;
                case Fill::Instructions:
                    // Every plural form a count can choose; it counts answers on screen, two digits at most.
                    for (int lt = 0; lt < kLevelTypeCount; ++lt)
                        for (const char* n : {"1", "2", "5", "21", "88"})
                            out.push_back(LocalizedText::Format(
                                QuizModes::Of(static_cast<LevelType>(lt)).instruction, n));
                    break;
                case Fill::Figures:  // the largest area and population of the catalogue
                    for (const auto& c : countries) {
                        out.push_back(CountryInfo::AreaText(c->Area));
                        out.push_back(CountryInfo::PopulationText(c->Population));
                    }
                    break;
                case Fill::Keys:  // the widest number where a key has one: a year
                    for (const char* k : rule.keys) out.push_back(LocalizedText::Format(k, kPlus, kPlus));
                    break;
            }
        return out;
    }
};

// The canvas-space bounding box of a rect given in an object's local units.
Rect CanvasBox(const GameObject& o, Rect local) {
    const Affine m = o.WorldMatrix();
    const Vector2 corners[] = {m.Apply({local.x, local.y}), m.Apply({local.xMax(), local.y}),
                               m.Apply({local.x, local.yMax()}), m.Apply({local.xMax(), local.yMax()})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Overlaps(const Rect& a, const Rect& b) {
    const float dx = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float dy = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return dx > 0.5f && dy > 0.5f;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x + 0.5f && outer.y <= inner.y + 0.5f && outer.xMax() + 0.5f >= inner.xMax() &&
           outer.yMax() + 0.5f >= inner.yMax();
}

// The canvas box a laid-out text's ink covers: its widest line across, from the top of its
// first line's em to the bottom of its last, placed as Text::Draw places its lines (y up,
// row 0 at the top).
Rect InkBox(Backend& backend, const GameObject& o, const Text& t) {
    const Rect box = o.LocalRect();
    const float w = t.WidestLine();
    const int column = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    const float px = static_cast<float>(t.UsedFontSize());
    const float line = backend.Metrics(t.font->id, t.UsedFontSize()).lineHeight * t.lineSpacing;
    const float total = line * static_cast<float>(t.LineCount());
    const float top = row == 0 ? box.yMax() : row == 1 ? box.y + (box.height + total) / 2 : box.y + total;
    const float x = column == 0 ? box.x : column == 1 ? box.x + (box.width - w) / 2 : box.xMax() - w;
    const float inkTop = top - line / 2 + px / 2, inkBottom = top - total + line / 2 - px / 2;
    return CanvasBox(o, {x, inkBottom, w, inkTop - inkBottom});
}

// A one-line text's ink may not run into a picture beside it (an icon, a badge): the name of
// the first sibling picture it partly covers, or empty. A picture the ink lies wholly inside
// is its backdrop (a badge, a bar, a clock face).
std::string CoveredPicture(Backend& backend, const GameObject& o, const Text& t) {
    if (t.LineCount() != 1 || !o.Parent()) return {};
    const Rect ink = InkBox(backend, o, t);
    for (const auto& sibling : o.Parent()->Children()) {
        if (sibling.get() == &o || !sibling->ActiveSelf() || !sibling->GetComponent<Image>()) continue;
        const Rect picture = CanvasBox(*sibling, sibling->LocalRect());
        if (!Contains(picture, ink) && Overlaps(ink, picture)) return sibling->name;
    }
    return {};
}

struct Element {
    std::string path;
    GameObject* object;
    Text* text;
};

void Collect(GameObject& o, const std::string& path, std::vector<Element>& out) {
    // Layout groups place their children before anything is measured, as in a frame.
    for (const auto& c : o.Components())
        if (c->Is(Component::kLayoutGroup) && c->Enabled()) static_cast<LayoutGroup*>(c.get())->Arrange();
    if (auto* t = o.GetComponent<Text>()) out.push_back({path, &o, t});
    for (const auto& child : o.Children()) Collect(*child, path + "/" + child->name, out);
}

TEST_F(TextFitTest, EveryTextFitsItsBoxInEveryLanguage) {
    const auto cultures = LocalizationPackage::Instance().SupportedCultures();
    ASSERT_GE(cultures.size(), 6u);
    ASSERT_NE(Geography::Instance(), nullptr);
    auto layouts = engine->GetResources().List("layouts", {".json"});
    ASSERT_FALSE(layouts.empty());
    const Font* defaultFont = engine->GetResources().Load<Font>(Text::kDefaultFont);
    ASSERT_NE(defaultFont, nullptr);
    ASSERT_NE(defaultFont->id, 0u) << "the font library could not open " << Text::kDefaultFont;

    std::vector<bool> ruleUsed(kFilledByCode.size(), false);
    std::size_t checked = 0;
    for (const auto& culture : cultures) {
        Localization::ChangeLanguage(culture.englishName);
        ASSERT_EQ(Localization::CurrentLanguage(), culture.englishName);
        for (const auto& name : layouts) {
            const auto* asset = engine->GetResources().Load<LayoutAsset>(name);
            ASSERT_NE(asset, nullptr) << name;
            std::vector<std::string> errors;
            // A detached, inactive canvas of the reference size: no component hook runs.
            GameObject canvas("Canvas", false);
            canvas.rect.sizeDelta = {Engine::kCanvasWidth, Engine::kCanvasHeight};
            GameObject* root = canvas.AddChild(Layouts::Build(*asset, errors));
            ASSERT_NE(root, nullptr) << name;
            std::vector<Element> elements;
            Collect(*root, root->name, elements);

            for (const auto& e : elements) {
                Text& t = *e.text;
                if (!t.font) t.font = defaultFont;
                std::vector<std::string> candidates;
                std::string from;
                if (auto* lt = e.object->GetComponent<LocalizedText>(); lt && !lt->key.empty()) {
                    candidates.push_back(LocalizedText::Format(lt->key, lt->star.empty() ? kStar : lt->star,
                                                               lt->plus.empty() ? kPlus : lt->plus));
                    from = "key \"" + lt->key + "\"";
                }
                for (std::size_t r = 0; r < kFilledByCode.size(); ++r)
                    if (name == kFilledByCode[r].layout && PathMatches(kFilledByCode[r].path, e.path)) {
                        ruleUsed[r] = true;
                        auto more = Texts(kFilledByCode[r]);
                        candidates.insert(candidates.end(), more.begin(), more.end());
                        from = "filled by code (rule " + std::string(kFilledByCode[r].path) + ")";
                    }
                if (candidates.empty() && !t.text.empty()) {
                    candidates.push_back(t.text);
                    from = "fixed text";
                }
                const Vector2 box = e.object->Size();
                const int smallest = t.bestFit ? std::min(t.minSize, t.fontSize) : t.fontSize;
                int failures = 0;
                std::string examples;
                for (const auto& s : candidates) {
                    t.text = s;
                    t.Layout(backend, box);
                    ++checked;
                    std::string why = Misfit(backend, t, s, box);
                    if (why.empty() && t.UsedFontSize() < kMinReadablePx)
                        why = "shrinks to " + std::to_string(t.UsedFontSize()) + " px, below the readable " +
                              std::to_string(kMinReadablePx) + " px";
                    if (why.empty())
                        if (std::string icon = CoveredPicture(backend, *e.object, t); !icon.empty())
                            why = "runs into the picture \"" + icon + "\" beside it";
                    for (char32_t cp : backend.MissingGlyphs(t.font->id, s))
                        why +=
                            (why.empty() ? "" : "; ") + std::string("the font has no glyph for ") + Hex(cp);
                    if (why.empty()) continue;
                    if (++failures <= 3) examples += "\n    \"" + s + "\": " + why;
                }
                if (failures > 0) {
                    std::ostringstream msg;
                    msg << "[" << culture.code << "] " << name << ": " << e.path << " (box "
                        << std::lround(box.x) << "x" << std::lround(box.y) << ", " << t.fontSize << " px"
                        << (t.bestFit ? ", best fit down to " + std::to_string(smallest) + " px"
                                      : std::string())
                        << (t.wrap ? ", wraps" : ", one line") << "; " << from << "): " << failures << " of "
                        << candidates.size() << " texts fail" << examples;
                    ADD_FAILURE() << msg.str();
                }
            }
        }
    }
    for (std::size_t r = 0; r < kFilledByCode.size(); ++r)
        EXPECT_TRUE(ruleUsed[r]) << "no element of " << kFilledByCode[r].layout << " matches "
                                 << kFilledByCode[r].path << ": the layout changed, update kFilledByCode";
    EXPECT_GT(checked, 1000u);
}

// What is on screen of one element now: a text's ink or a picture's drawn rect, in canvas
// space, in drawing order.
struct Drawn {
    const GameObject* object;
    bool text;  // else a picture
    Rect box;
};

std::string PathOf(const GameObject& o) {
    return o.Parent() && o.Parent()->Parent() ? PathOf(*o.Parent()) + "/" + o.name : o.name;
}

bool IsWithin(const GameObject& o, const GameObject& ancestor) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (p == &ancestor) return true;
    return false;
}

// Everything `o` draws that can be seen (its canvas groups and colour not faded out), in the
// order the engine draws it.
void CollectDrawn(Backend& backend, const GameObject& o, float alpha, std::vector<Drawn>& out) {
    if (!o.ActiveSelf()) return;
    if (auto* group = o.GetComponent<CanvasGroup>()) alpha *= group->alpha;
    if (alpha <= 0.05f) return;
    if (auto* image = o.GetComponent<Image>(); image && image->Enabled() && image->color.a * alpha > 0.05f)
        out.push_back({&o, false, CanvasBox(o, image->DrawRect(o.LocalRect()))});
    if (auto* t = o.GetComponent<Text>();
        t && t->Enabled() && !t->text.empty() && t->LineCount() > 0 && t->color.a * alpha > 0.05f)
        out.push_back({&o, true, InkBox(backend, o, *t)});
    for (const auto& child : o.Children()) CollectDrawn(backend, *child, alpha, out);
}

bool IsFlag(const GameObject& o) {
    const Image* image = o.GetComponent<Image>();
    return image && image->sprite && image->sprite->name.starts_with("flags/");
}

// While the quiz screen opens, its panels fly in and grow, the clock swells as the cards open
// and pulses as it starts counting. At every one of those frames, nothing drawn later may lie
// over a text or a flag the player is asked about once it has come to rest, in any language or
// mode (one still flying in may pass under the hero; a picture's own children, such as a
// flag's lettering mask, belong to it).
TEST_F(TextFitTest, NothingCoversATextOrAFlagWhileTheQuizScreenOpens) {
    auto frame = [this] {
        backend.Advance(HeadlessBackend::kFrameSeconds);
        engine->Frame();
    };
    engine->Frame();
    ASSERT_NE(Layouts::Load("quiz/ViewQuizMain", &engine->Canvas()), nullptr);
    frame();
    ViewQuizMain* quiz = ViewQuizMain::Instance();
    ASSERT_NE(quiz, nullptr);

    std::set<std::string> reported;
    std::map<const GameObject*, Rect> lastFrame;
    auto atRest = [&lastFrame](const Drawn& d) {
        auto it = lastFrame.find(d.object);
        if (it == lastFrame.end()) return false;
        const Rect& was = it->second;
        return std::fabs(was.x - d.box.x) < 0.5f && std::fabs(was.y - d.box.y) < 0.5f &&
               std::fabs(was.width - d.box.width) < 0.5f && std::fabs(was.height - d.box.height) < 0.5f;
    };
    std::size_t frames = 0;
    for (const auto& culture : LocalizationPackage::Instance().SupportedCultures()) {
        Localization::ChangeLanguage(culture.englishName);
        for (int mode = 0; mode < kLevelTypeCount; ++mode) {
            const auto lt = static_cast<LevelType>(mode);
            quiz->Hide();
            frame();
            quiz->SetCustomLevelType(lt, std::nullopt);
            QuizModes::Of(lt).counter->SetValue(1);
            quiz->SetLevelId(1);
            quiz->Show();
            // The intro, the cards opening and the clock's first pulses.
            for (int f = 0; f < 4 * 60; ++f) {
                frame();
                ++frames;
                std::vector<Drawn> drawn;
                CollectDrawn(backend, quiz->gameObject(), 1, drawn);
                for (std::size_t i = 0; i < drawn.size(); ++i) {
                    const Drawn& under = drawn[i];
                    if ((!under.text && !IsFlag(*under.object)) || !atRest(under)) continue;
                    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                        const Drawn& over = drawn[j];
                        if (IsWithin(*over.object, *under.object) || !Overlaps(under.box, over.box)) continue;
                        const std::string what = "[" + culture.code + "] " + std::string(LevelTypeName(lt)) +
                                                 ": " + PathOf(*under.object) + " is covered by " +
                                                 PathOf(*over.object);
                        if (reported.insert(what).second)
                            ADD_FAILURE() << what << " " << f << " frames after the screen opened";
                    }
                }
                lastFrame.clear();
                for (const Drawn& d : drawn) lastFrame[d.object] = d.box;
            }
        }
    }
    EXPECT_GT(frames, 1000u);
}

// On every screen as its layout stands, in every language: nothing drawn later lies over a
// text (a badge over a label, a picture over a caption of another group).
TEST_F(TextFitTest, NothingDrawnLaterCoversATextOnAnyScreen) {
    const Font* defaultFont = engine->GetResources().Load<Font>(Text::kDefaultFont);
    ASSERT_NE(defaultFont, nullptr);
    auto layouts = engine->GetResources().List("layouts", {".json"});
    // Scenes and showcases stack views the game shows one at a time; each view is checked in
    // its own layout.
    std::erase_if(layouts, [](const std::string& name) {
        return name.starts_with("layouts/scenes/") || name.starts_with("layouts/dev/") ||
               name.ends_with("/Showcase");
    });
    ASSERT_GT(layouts.size(), 20u);
    std::set<std::string> reported;
    for (const auto& culture : LocalizationPackage::Instance().SupportedCultures()) {
        Localization::ChangeLanguage(culture.englishName);
        for (const auto& name : layouts) {
            const auto* asset = engine->GetResources().Load<LayoutAsset>(name);
            ASSERT_NE(asset, nullptr) << name;
            std::vector<std::string> errors;
            GameObject canvas("Canvas", false);
            canvas.rect.sizeDelta = {Engine::kCanvasWidth, Engine::kCanvasHeight};
            GameObject* root = canvas.AddChild(Layouts::Build(*asset, errors));
            ASSERT_NE(root, nullptr) << name;
            std::vector<Element> elements;
            Collect(*root, root->name, elements);
            for (const auto& e : elements) {
                Text& t = *e.text;
                if (!t.font) t.font = defaultFont;
                if (auto* lt = e.object->GetComponent<LocalizedText>(); lt && !lt->key.empty())
                    t.text = LocalizedText::Format(lt->key, lt->star.empty() ? kStar : lt->star,
                                                   lt->plus.empty() ? kPlus : lt->plus);
                t.Layout(backend, e.object->Size());
            }
            std::vector<Drawn> drawn;
            CollectDrawn(backend, *root, 1, drawn);
            for (std::size_t i = 0; i < drawn.size(); ++i) {
                if (!drawn[i].text) continue;
                for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                    if (!Overlaps(drawn[i].box, drawn[j].box)) continue;
                    const std::string what =
                        name + ": " + PathOf(*drawn[i].object) + " is covered by " + PathOf(*drawn[j].object);
                    if (reported.insert(what).second) ADD_FAILURE() << "[" << culture.code << "] " << what;
                }
            }
        }
    }
}

// The measuring itself: wide and narrow letters differ, a missing glyph is named, and a
// text that is cut or too tall for its box is told apart from one that fits.
TEST_F(TextFitTest, RealFontMetricsCatchCutAndOverflowingTexts) {
    const Font* font = engine->GetResources().Load<Font>(Text::kDefaultFont);
    ASSERT_NE(font, nullptr);
    EXPECT_GT(backend.MeasureText(font->id, 40, "WWWW"), backend.MeasureText(font->id, 40, "iiii") * 2);
    EXPECT_TRUE(backend.MissingGlyphs(font->id, "Ça va, Ёж").empty());
    EXPECT_EQ(backend.MissingGlyphs(font->id, "\xE4\xB8\xAD"), std::vector<char32_t>{0x4E2D});  // a CJK sign

    struct Case {
        const char* text;
        bool wrap;
        Vector2 box;
        const char* expected;  // a word of the problem, or "" when it fits
    } cases[] = {
        {"Hi", false, {200, 60}, ""},
        {"São Tomé and Príncipe", false, {200, 60}, "cut"},
        {"São Tomé and Príncipe", true, {420, 120}, ""},  // two lines of 40 px fit in 120
        {"São Tomé and Príncipe", true, {420, 70}, "overflows"},
        {"Kyrgyzstanabcdefgh", true, {200, 400}, "cut"},  // one word wider than the box
    };
    for (const auto& c : cases) {
        GameObject box("Box", false);
        box.rect.sizeDelta = c.box;
        auto* t = box.AddComponent<Text>();
        t->font = font;
        t->fontSize = 40;
        t->wrap = c.wrap;
        t->text = c.text;
        t->Layout(backend, box.Size());
        std::string why = Misfit(backend, *t, c.text, box.Size());
        if (*c.expected)
            EXPECT_NE(why.find(c.expected), std::string::npos) << c.text << ": " << why;
        else
            EXPECT_EQ(why, "") << c.text;
    }
}

}  // namespace
