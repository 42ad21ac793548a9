// The progress screen on the shipped layout: the grid, continent focus, search, the country
// panel, language changes, and the small rules behind them.
#include <gtest/gtest.h>

#include <set>

#include "GameComponents.h"
#include "content/Geography.h"
#include "content/Levels.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Layout.h"
#include "facts/LocalNotifications.h"
#include "progress/CountryInfo.h"
#include "progress/MapGestures.h"
#include "progress/SearchText.h"
#include "progress/ViewProgress.h"
#include "services/Localization.h"
#include "services/NumberFormat.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

TEST(SearchTextTest, CaseAndAccentsAreIgnored) {
    struct Case {
        const char* name;
        const char* typed;
        bool found;
    };
    const Case cases[] = {
        {"Côte d'Ivoire", "cote", true},
        {"Côte d’Ivoire", "cote d'i", true},
        {"São Tomé and Príncipe", "SAO TOME", true},
        {"Türkiye", "turk", true},
        {"Россия", "РОСС", true},
        {"Россия", "сия", true},
        {"Сьерра-Леоне", "ЛЕОНЕ", true},
        {"Королёв", "королев", true},
        {"Chad", "chile", false},
        {"Россия", "russia", false},
        {"Anything", "", true},
        {"Ελλάδα", "ΕΛΛ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SearchText::Contains(c.name, c.typed), c.found) << c.name << " / " << c.typed;
}

TEST(ViewProgressTest, ScrollTargetsStayInRange) {
    struct Case {
        float y, cell, content, padding, expected;
    };
    const Case cases[] = {
        {0, 220, 5000, 30, 1},      // the first row: the top, not past it
        {-5200, 220, 5000, 30, 0},  // below the content: the bottom, not past it
        {-100, 220, 30, 30, 1},     // no height to scroll: no division by zero
        {-100, 220, 0, 30, 1},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ViewProgress::ScrollTarget(c.y, c.cell, c.content, c.padding), c.expected);
    const float mid = ViewProgress::ScrollTarget(-2500, 220, 5000, 30);
    EXPECT_GT(mid, 0.4f);
    EXPECT_LT(mid, 0.6f);
}

class MapCountryCentralizerTest : public testing_support::EngineFixture {};

TEST_F(MapCountryCentralizerTest, PictureOfNoSizeAnchorsAtTheCentre) {
    GameObject map("Map"), highlight("Highlight");
    MapCountryCentralizer centralizer;
    centralizer.spriteMap = &map;
    highlight.rect.sizeDelta = {0, 0};
    highlight.rect.anchoredPosition = {40, 50};
    centralizer.SetActive(&highlight, &highlight, 2);
    EXPECT_FLOAT_EQ(centralizer.OverlayPosition().x, 0);
    EXPECT_FLOAT_EQ(centralizer.OverlayPosition().y, 0);
    highlight.rect.sizeDelta = {100, 60};
    centralizer.SetActive(&highlight, &highlight, 2);
    EXPECT_FLOAT_EQ(centralizer.OverlayPosition().x, 40);
    EXPECT_FLOAT_EQ(centralizer.OverlayPosition().y, 50);
    Tweens::Current().KillTarget(&map);
}

class ProgressScreenTest : public testing_support::EngineFixture {
protected:
    ViewProgress* view = nullptr;
    const std::string root = "ProgressDev/ViewProgress/";
    InProcessNotifications notifications;  // the development scene schedules the facts

    void SetUp() override {
        EngineFixture::SetUp();
        LocalNotifications::SetCurrent(&notifications);
        Vars::Reload();
        Localization::ChangeLanguage(std::string("English"));
        RegisterGameComponents();
        ASSERT_NE(Layouts::Load("dev/progress", &Canvas()), nullptr);
        Frame();
        view = ViewProgress::Instance();
        ASSERT_NE(view, nullptr);
        view->Show();
        Frames(2);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        LocalNotifications::SetCurrent(nullptr);
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (auto* e : view->AllCountries)
            if (e->gameObject().ActiveSelf()) out.push_back(e->Country()->Country);
        return out;
    }
    ProgressCountry* Entry(const std::string& country) {
        for (auto* e : view->AllCountries)
            if (e->Country()->Country == country) return e;
        return nullptr;
    }
    void Type(const std::string& text) {
        if (!view->SearchOpen()) view->ToggleSearch();
        view->inputSearch->SetText(text);
    }
    bool LabelsShown() { return ActiveAt(root + "Map/Labels"); }
};

TEST_F(ProgressScreenTest, GridListsEveryCountryOnceFromTheSecondLevel) {
    const auto& list = Levels::Instance()->GetList(LevelType::Title_Logo);
    std::set<std::string> expected;
    for (std::size_t i = 1; i < list.size(); ++i) expected.insert(list[i].Country);
    ASSERT_FALSE(view->AllCountries.empty());
    EXPECT_EQ(view->AllCountries.front()->Country()->Country, list[1].Country);
    std::set<std::string> listed;
    for (auto* e : view->AllCountries)
        EXPECT_TRUE(listed.insert(e->Country()->Country).second) << e->Country()->Country << " twice";
    EXPECT_EQ(listed, expected);
    EXPECT_GT(view->DrawingCount(), 150) << "the continent highlights are built from the country drawings";
}

TEST_F(ProgressScreenTest, TheTickMarksExactlyTheCountriesAnsweredCorrectly) {
    EXPECT_EQ(TextAt(root + "TickNote/Label"), "Countries you have answered correctly");
    struct Case {
        const char* stored;
        std::set<std::string> ticked;
    };
    const Case cases[] = {
        {"", {}},  // a new player: nothing ticked
        {R"(["France","Japan"])", {"France", "Japan"}},
        {R"(["France","Atlantis",3])", {"France"}},  // what is not a listed name ticks nothing
        {"not json", {}},
    };
    for (const auto& c : cases) {
        Vars::AnsweredCountries.SetValue(c.stored);
        view->Hide();
        Frame();
        view->Show();
        Frames(2);
        std::set<std::string> ticked;
        for (auto* e : view->AllCountries) {
            const bool on = e->goCompleted->ActiveSelf();
            EXPECT_EQ(on, e->state == ProgressCountry::State::Completed) << e->Country()->Country;
            if (on) ticked.insert(e->Country()->Country);
        }
        EXPECT_EQ(ticked, c.ticked) << c.stored;
    }
}

TEST_F(ProgressScreenTest, ContinentFocusZoomsAndNarrowsTheGrid) {
    EXPECT_TRUE(LabelsShown());
    ASSERT_TRUE(Tap(root + "Map/Labels/Asia"));
    EXPECT_EQ(TextAt(root + "Header/Title"), Localization::LocalizeAsKey("Asia"));
    ASSERT_FALSE(Shown().empty());
    for (const auto& name : Shown()) EXPECT_EQ(Entry(name)->Country()->Continent, "Asia") << name;
    EXPECT_FALSE(LabelsShown()) << "no labels while focused";
    Seconds(1.2);
    const auto* map = view->mapCountry->spriteMap;
    EXPECT_FLOAT_EQ(map->rect.localScale.x, view->mapCountry->startScale.x * view->continentInfo->Scale);
    EXPECT_TRUE(ActiveAt(root + "Map/Return"));

    ASSERT_TRUE(Tap(root + "Map/Return"));
    EXPECT_EQ(view->continentInfo, nullptr);
    EXPECT_FALSE(LabelsShown()) << "not while the map still moves back";
    Seconds(0.6);
    EXPECT_TRUE(LabelsShown());
    EXPECT_FLOAT_EQ(map->rect.localScale.x, view->mapCountry->startScale.x * view->mapCountry->minScale);
    EXPECT_EQ(Shown().size(), view->AllCountries.size());
    EXPECT_EQ(TextAt(root + "Header/Title"), Localization::LocalizeAsKey("Progress"));
}

TEST_F(ProgressScreenTest, ClearingTheSelectionReturnsToTheWorld) {
    view->OnContinentClick("Europe");
    Seconds(1.2);
    view->OnContinentClick("Europe");
    EXPECT_EQ(view->continentInfo, nullptr);
    EXPECT_EQ(view->mapCountry->exists, nullptr);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(view->mapCountry->spriteMap->rect.localScale.x,
                    view->mapCountry->startScale.x * view->mapCountry->minScale);
    EXPECT_EQ(Shown().size(), view->AllCountries.size());
}

TEST_F(ProgressScreenTest, OceaniaSubRegionsActAsOneGroup) {
    view->OnContinentClick("Oceania");
    std::set<std::string> regions;
    for (const auto& name : Shown()) regions.insert(Entry(name)->Country()->Continent);
    EXPECT_EQ(regions, (std::set<std::string>{"Micronesia", "Melanesia", "Polynesia", "Oceania"}));
    const auto all = Shown();
    Type("a");
    for (const auto& name : Shown())
        EXPECT_TRUE(ViewProgress::IsOceania(Entry(name)->Country()->Continent)) << name;
    EXPECT_LT(Shown().size(), all.size());
}

TEST_F(ProgressScreenTest, SearchWithinAContinentAndClosingItKeepsTheContinent) {
    view->OnContinentClick("Africa");
    const auto africa = Shown();
    Type("GUINEA");
    const auto found = Shown();
    for (const auto& name : found) {
        EXPECT_EQ(Entry(name)->Country()->Continent, "Africa");
        EXPECT_TRUE(SearchText::Contains(name, "guinea"));
    }
    EXPECT_EQ(found.size(), 3u) << "Papua New Guinea is not in Africa";
    Type("cote");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Côte d'Ivoire"}));
    EXPECT_FALSE(ActiveAt(root + "NothingFound"));
    Type("France");  // not in Africa: the empty grid says so
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(ActiveAt(root + "NothingFound"));

    view->ToggleSearch();  // closes it
    EXPECT_FALSE(view->SearchOpen());
    EXPECT_FALSE(ActiveAt(root + "NothingFound"));
    EXPECT_EQ(Shown(), africa) << "the continent filter stays";
    EXPECT_EQ(TextAt(root + "Header/Title"), Localization::LocalizeAsKey("Africa"));
}

TEST_F(ProgressScreenTest, CountryPanelOpensAndClosesOnASecondTap) {
    ProgressCountry* russia = Entry("Russia");
    ASSERT_NE(russia, nullptr);
    russia->OnCountrySelect.Raise(russia);
    Frame();
    ASSERT_TRUE(ActiveAt(root + "CountryInfo"));
    EXPECT_EQ(TextAt(root + "CountryInfo/Name"), "Russia");
    EXPECT_EQ(TextAt(root + "CountryInfo/Capital/Value"),
              Localization::LocalizeAsKey(russia->Country()->Capital));
    EXPECT_EQ(TextAt(root + "CountryInfo/Area/Value"), "17,098,242\u00a0km²");
    EXPECT_EQ(TextAt(root + "CountryInfo/Population/Value"),
              NumberFormat::Current().Integer(russia->Country()->Population));
    EXPECT_EQ(TextAt(root + "CountryInfo/Birth/Value"), russia->Country()->Birth);
    EXPECT_EQ(TextAt(root + "CountryInfo/Continent/Value"), "Europe");
    EXPECT_FALSE(view->scrollRect->Enabled()) << "the list stays still under the panel";
    russia->OnCountrySelect.Raise(russia);
    Frame();
    EXPECT_FALSE(ActiveAt(root + "CountryInfo"));
    EXPECT_TRUE(view->scrollRect->Enabled());

    // A Pacific region is shown as detail of its continent.
    ProgressCountry* palau = Entry("Palau");
    ASSERT_NE(palau, nullptr);
    palau->OnCountrySelect.Raise(palau);
    Frame();
    EXPECT_EQ(TextAt(root + "CountryInfo/Continent/Value"), "Oceania · Micronesia");
    EXPECT_TRUE(ActiveAt(root + "CountryInfo/Birth"));
    palau->OnCountrySelect.Raise(palau);
    Frame();

    // A year the independence quiz does not use (a founding date) is not called independence.
    ProgressCountry* uk = Entry("United Kingdom");
    ASSERT_NE(uk, nullptr);
    uk->OnCountrySelect.Raise(uk);
    Frame();
    EXPECT_FALSE(ActiveAt(root + "CountryInfo/Birth"));
    EXPECT_TRUE(ActiveAt(root + "CountryInfo/Capital"));
    uk->OnCountrySelect.Raise(uk);
    Frame();

    // An entry whose country is missing does nothing.
    ProgressCountry stray;
    view->OnCountrySelect(&stray);
    view->OnCountrySelect(nullptr);
    Frame();
    EXPECT_FALSE(ActiveAt(root + "CountryInfo"));
}

TEST_F(ProgressScreenTest, LanguageChangeRelocalisesNamesAndSearch) {
    Localization::ChangeLanguage(std::string("Russian"));
    ProgressCountry* russia = Entry("Russia");
    EXPECT_EQ(russia->text->text, Localization::LocalizeAsKey("Russia"));
    EXPECT_NE(russia->text->text, "Russia");
    Type("росс");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Russia"}));
    Type("russia");
    EXPECT_TRUE(Shown().empty());
    Localization::ChangeLanguage(std::string("English"));
}

TEST_F(ProgressScreenTest, OnlyFlagsNearTheViewAreDrawn) {
    Frames(2);
    auto* first = view->AllCountries.front();
    auto* last = view->AllCountries.back();
    EXPECT_TRUE(first->flagSprite->Enabled());
    EXPECT_FALSE(last->flagSprite->Enabled()) << "a flag far below the view is not drawn";
    view->scrollRect->SetVerticalNormalizedPosition(0);  // the bottom
    Frames(2);
    EXPECT_TRUE(last->flagSprite->Enabled());
    EXPECT_FALSE(first->flagSprite->Enabled());
    Type("zzz no such country");
    Type(last->LocalizedName());
    Seconds(1);  // the list springs back to its shorter content
    EXPECT_TRUE(last->flagSprite->Enabled()) << "a search result moves to the top rows";
}

TEST_F(ProgressScreenTest, DestroyedScreenLeavesNoHandlers) {
    // An entry taken out of the screen outlives it.
    ProgressCountry* russia = Entry("Russia");
    ASSERT_NE(russia, nullptr);
    russia->gameObject().SetParent(&Canvas());
    view->gameObject().Destroy();
    Frame();
    EXPECT_EQ(ViewProgress::Instance(), nullptr);
    EXPECT_TRUE(russia->OnCountrySelect.Empty());
    russia->OnCountrySelect.Raise(russia);  // no handler of the gone screen runs
    Localization::ChangeLanguage(std::string("Russian"));
    Localization::ChangeLanguage(std::string("English"));
}

}  // namespace

// The map by hand: the wheel (a pinch in the browser) zooms about the pointer between the
// world view and kMaxZoom times it, a drag pans within the map's edges, the labels follow.
TEST_F(ProgressScreenTest, WheelZoomsAboutThePointerAndDragPansWithinTheMap) {
    engine::GameObject* frame = Canvas().Find(root + "MapFrame");
    ASSERT_NE(frame, nullptr);
    engine::GameObject* africaHome = Canvas().Find(root + "Map/Labels/Africa");
    ASSERT_NE(africaHome, nullptr);
    const engine::Vector2 home = africaHome->rect.anchoredPosition;
    auto* map = view->mapCountry->spriteMap;
    const float world = view->mapCountry->startScale.x * view->mapCountry->minScale;
    const engine::Vector2 centre = frame->WorldMatrix().Apply(frame->LocalRect().Center());
    const engine::Vector2 at{centre.x + 200, centre.y - 100};  // right of and above the centre
    auto wheel = [&](engine::Vector2 where, float steps) {
        engine::InputEvent e{engine::InputEvent::Type::Wheel, where};
        e.wheel = steps;
        backend.Inject(e);
        Frame();
    };
    auto drag = [&](engine::Vector2 from, engine::Vector2 by) {
        backend.Inject(engine::InputEvent{engine::InputEvent::Type::PointerMove, from});
        backend.Inject(engine::InputEvent{engine::InputEvent::Type::PointerDown, from});
        Frame();
        for (int i = 1; i <= 4; ++i) {
            backend.Inject(engine::InputEvent{engine::InputEvent::Type::PointerMove, from + by * (i / 4.f)});
            Frame();
        }
        backend.Inject(engine::InputEvent{engine::InputEvent::Type::PointerUp, from + by});
        Frame();
    };
    // At the world view the map fills its frame: nothing to pan, no zooming out.
    drag(at, {150, 0});
    EXPECT_FLOAT_EQ(map->rect.anchoredPosition.x, 0);
    wheel(at, -3);
    EXPECT_FLOAT_EQ(map->rect.localScale.x, world);

    wheel(at, 2);
    const float k = MapGestures::kWheelStep * MapGestures::kWheelStep;
    EXPECT_NEAR(map->rect.localScale.x, world * k, 1e-4);
    // The point under the pointer stayed: the map's centre moved away from it by k.
    EXPECT_NEAR(map->rect.anchoredPosition.x, 200 - 200 * k, 0.01);
    EXPECT_NEAR(map->rect.anchoredPosition.y, 100 - 100 * k, 0.01);
    Frame();
    engine::GameObject* africa = Canvas().Find(root + "Map/Labels/Africa");
    ASSERT_NE(africa, nullptr);
    const engine::Vector2 p = map->rect.anchoredPosition;

    // A drag pans by its distance, then stops at the map's edge.
    drag(at, {-40, 0});
    EXPECT_NEAR(map->rect.anchoredPosition.x, p.x - 40, 0.01);
    drag(at, {-1000, 0});
    const float overhang = (map->rect.sizeDelta.x * map->rect.localScale.x - frame->LocalRect().width) / 2;
    EXPECT_NEAR(map->rect.anchoredPosition.x, -overhang, 0.01);

    // Labels stay on their places of the map; one carried past the frame's edge hides.
    const float z = map->rect.localScale.x / world;
    EXPECT_NEAR(africa->rect.anchoredPosition.x, home.x * z + map->rect.anchoredPosition.x, 0.01);
    EXPECT_NEAR(africa->rect.anchoredPosition.y, home.y * z + map->rect.anchoredPosition.y, 0.01);

    // Zoom is capped, and back at the world view the map and labels are home again.
    wheel(at, 100);
    EXPECT_NEAR(map->rect.localScale.x, world * MapGestures::kMaxZoom, 1e-4);
    wheel(at, -100);
    Frame();
    EXPECT_FLOAT_EQ(map->rect.localScale.x, world);
    EXPECT_FLOAT_EQ(map->rect.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(map->rect.anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(africa->rect.anchoredPosition.x, home.x);
    EXPECT_TRUE(ActiveAt(root + "Map/Labels/Africa"));
    ASSERT_TRUE(Tap(root + "Map/Labels/Asia"));
    EXPECT_EQ(TextAt(root + "Header/Title"), Localization::LocalizeAsKey("Asia")) << "a tap still selects";
}
