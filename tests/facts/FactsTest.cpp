// The fact card and the fact list on the shipped layouts, and the text rules behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameComponents.h"
#include "engine/ui/Layout.h"
#include "facts/FactShare.h"
#include "facts/FactTexts.h"
#include "facts/LocalNotifications.h"
#include "facts/ShareSheet.h"
#include "facts/ViewAllNews.h"
#include "facts/ViewInterestShare.h"
#include "services/Localization.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

TEST(FactTextsTest, PreviewKeepsTheFirstWordAndCountsCharacters) {
    struct Case {
        const char* text;
        int budget;
        const char* preview;
    };
    const Case cases[] = {
        {"Supercalifragilisticexpialidocious", 10, "Supercalifragilisticexpialidocious"},
        {"Supercalifragilistic word", 10, "Supercalifragilistic ..."},
        // Position 1 + 3 + 3 = 7 < 12: kept; position 2 + 7 + 5 = 14 >= 12: cut.
        {"one two three four", 12, "one two ..."},
        {"one two", 50, "one two"},
        // Characters, not bytes: Cyrillic letters are two bytes each.
        {"Россия самая большая страна", 20, "Россия самая ..."},
        // An empty piece between two blanks stays a piece.
        {"a  b", 50, "a  b"},
    };
    for (const auto& c : cases) EXPECT_EQ(FactTexts::Preview(c.text, c.budget), c.preview) << c.text;
}

TEST(FactTextsTest, SeenListMustBeAnArrayOfFactNumbers) {
    std::string full = "[";
    for (int i = 1; i <= 149; ++i) full += std::to_string(i) + (i < 149 ? "," : "]");
    std::string almost = "[";
    for (int i = 1; i <= 148; ++i) almost += std::to_string(i) + (i < 148 ? "," : "]");
    struct Case {
        std::string stored;
        bool readable;
    };
    const Case cases[] = {
        {"[]", true},       {"[1,149]", true}, {almost, true},          {full, false},    {"", false},
        {"{}", false},      {"[0]", false},    {"[150]", false},        {"[1.5]", false}, {"[\"3\"]", false},
        {"[1,[2]]", false}, {"[-1]", false},   {"[99999999999]", false}};
    for (const auto& c : cases)
        EXPECT_EQ(FactTexts::ReadSeenList(c.stored).has_value(), c.readable) << c.stored.substr(0, 20);
    EXPECT_EQ(FactTexts::NewsKey(7), "News_007");
    EXPECT_EQ(FactTexts::NewsKey(149), "News_149");
}

class FactsScreenTest : public testing_support::EngineFixture {
protected:
    ViewInterestShare* card = nullptr;
    ViewAllNews* list = nullptr;
    InProcessNotifications notifications;
    SimulatedShareSheet shareSheet;

    void SetUp() override {
        EngineFixture::SetUp();
        LocalNotifications::SetCurrent(&notifications);
        ShareSheet::SetCurrent(&shareSheet);
        Vars::Reload();
        Localization::ChangeLanguage(std::string("English"));
        RegisterGameComponents();
        ASSERT_NE(Layouts::Load("dev/progress", &Canvas()), nullptr);
        Frame();
        card = ViewInterestShare::Instance();
        list = ViewAllNews::Instance();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        ShareSheet::SetCurrent(nullptr);
        LocalNotifications::SetCurrent(nullptr);
    }
    std::vector<int> Seen() {
        return FactTexts::ReadSeenList(Vars::SeenNews.Value()).value_or(std::vector<int>{});
    }
    bool CloseShown() { return card->btnClose->gameObject().ActiveInHierarchy(); }
};

TEST_F(FactsScreenTest, FirstCardHoldsTheCloseButtonForThreeSeconds) {
    card->Show();
    Frame();
    ASSERT_EQ(Seen().size(), 1u);  // one pick per showing
    EXPECT_EQ(Seen()[0], card->ShownFact());
    EXPECT_EQ(card->text->text, Localization::LocalizeAsKey(FactTexts::NewsKey(card->ShownFact())));
    EXPECT_FALSE(CloseShown());
    automation->PressKey(Key::Escape, [this] { Frame(); });
    Frame();
    EXPECT_TRUE(card->IsActive()) << "the back key is held back too";
    Seconds(3.1);
    EXPECT_TRUE(CloseShown());
    automation->PressKey(Key::Escape, [this] { Frame(); });
    Frame();
    EXPECT_FALSE(card->IsActive());

    // The next card is not the first of its cycle: close at once, a different fact.
    card->Show();
    Frame();
    EXPECT_EQ(Seen().size(), 2u);
    EXPECT_NE(Seen()[0], Seen()[1]);
    EXPECT_TRUE(CloseShown());
}

TEST_F(FactsScreenTest, LastUnseenFactThenAFreshCycle) {
    std::vector<int> seen;
    for (int i = 1; i <= 149; ++i)
        if (i != 77) seen.push_back(i);
    Vars::SeenNews.SetValue(FactTexts::WriteSeenList(seen));
    card->Show();
    Frame();
    EXPECT_EQ(card->ShownFact(), 77);
    EXPECT_TRUE(CloseShown());
    card->Hide();
    Frame();
    card->Show();
    Frame();
    EXPECT_EQ(Seen().size(), 1u) << "149 seen: the cycle starts again";
    EXPECT_FALSE(CloseShown()) << "and its first card holds the close button again";
}

TEST_F(FactsScreenTest, UnreadableSeenListStartsFresh) {
    for (const char* stored : {"[1,2,\"x\"]", "not json", "[0,5]"}) {
        Vars::SeenNews.SetValue(stored);
        card->Show();
        Frame();
        EXPECT_EQ(Seen().size(), 1u) << stored;
        Seconds(3.1);
        card->Hide();
        Frame();
    }
}

TEST_F(FactsScreenTest, ShareWithoutAPictureBringsTheButtonsBack) {
    Vars::SeenNews.SetValue("[5]");
    card->Show();
    Frame();
    auto& sheet = static_cast<SimulatedShareSheet&>(ShareSheet::Current());
    const int before = sheet.Count();
    ASSERT_TRUE(card->btnShare->Click());
    Frames(3);
    // The headless backend cannot capture the screen: nothing is shared, the buttons return.
    EXPECT_TRUE(card->btnShare->gameObject().ActiveSelf());
    EXPECT_TRUE(CloseShown());
    Seconds(FactShare::kCaptureTimeout + 0.5);
    EXPECT_EQ(sheet.Count(), before);
    EXPECT_TRUE(card->btnShare->gameObject().ActiveSelf());
}

TEST_F(FactsScreenTest, ShareKeepsItsPlaceWhenCloseAppears) {
    card->Show();  // the first card of a cycle: Close held back
    Frame();
    ASSERT_FALSE(CloseShown());
    const auto held = FactShare::CanvasArea(&card->btnShare->gameObject());
    Seconds(3.1);
    ASSERT_TRUE(CloseShown());
    const auto shown = FactShare::CanvasArea(&card->btnShare->gameObject());
    const auto close = FactShare::CanvasArea(&card->btnClose->gameObject());
    EXPECT_EQ(*held, *shown) << "Share moved when Close appeared";
    EXPECT_FALSE(close->Contains(held->Center())) << "Close came up under a tap aimed at Share";
}

TEST_F(FactsScreenTest, ShareCapturesTheCardNotTheScreen) {
    struct Case {
        const char* open;  // what to tap first; empty for the card
        const char* share;
        const char* picture;
    };
    Vars::NotifyStartDate.SetValue("02/28/2026 00:00:00");
    const Case cases[] = {
        {"", "ProgressDev/ViewInterestShare/Card/Buttons/Share", "ProgressDev/ViewInterestShare/Card"},
        {"ProgressDev/ViewAllNews/List/Viewport/Content/Item2", "ProgressDev/ViewAllNews/Info/Share",
         "ProgressDev/ViewAllNews/Info/Card"},
    };
    for (const auto& c : cases) {
        backend.lastCaptureArea.reset();
        if (*c.open) {
            list->Show();
            Frame();
            ASSERT_TRUE(Tap(c.open)) << c.open;
        } else {
            Vars::SeenNews.SetValue("[5]");
            card->Show();
            Frame();
        }
        ASSERT_TRUE(Tap(c.share)) << c.share;
        Frames(3);
        ASSERT_TRUE(backend.lastCaptureArea.has_value()) << c.share << ": the whole screen was captured";
        EXPECT_EQ(*backend.lastCaptureArea, *FactShare::CanvasArea(automation->Find(c.picture))) << c.picture;
        EXPECT_LT(backend.lastCaptureArea->width, 1080.f);
        Seconds(FactShare::kCaptureTimeout + 0.5);
        card->Hide();
        list->Hide();
        Frame();
    }
}

TEST(FactShareTest, TheSharedTextCarriesTheFactTheGameAndItsLink) {
    const auto r = FactShare::MakeRequest("Canada has the longest coastline.", "https://mappora.example/app",
                                          "/data/share.png");
    EXPECT_EQ(r.title, "MAPPORA");
    EXPECT_EQ(r.subject, "MAPPORA");
    EXPECT_EQ(r.text, "Canada has the longest coastline.\n\nMappora https://mappora.example/app");
    EXPECT_EQ(r.file, "/data/share.png");
    EXPECT_EQ(FactShare::MakeRequest("", "", "f").text, "Mappora") << "nothing to add: the name alone";
}

TEST_F(FactsScreenTest, ListShowsReleasedFactsAndGrowsWhileTheGameRuns) {
    list->Show();
    Frame();
    EXPECT_TRUE(list->Items().empty()) << "no start date yet: nothing released";
    EXPECT_TRUE(ActiveAt("ProgressDev/ViewAllNews/Empty"));
    list->Hide();
    Frame();

    // Started two days ago at midnight; the fixture's clock is 10:00 local: 4 facts so far.
    Vars::NotifyStartDate.SetValue("02/28/2026 00:00:00");
    list->Show();
    Frame();
    ASSERT_EQ(list->Items().size(), 4u);
    list->Hide();
    clock.Advance(std::chrono::minutes(30));  // 10:30: the fifth
    list->Show();
    Frame();
    ASSERT_EQ(list->Items().size(), 5u);
    for (auto* item : list->Items()) EXPECT_TRUE(item->goNewAvailable->ActiveSelf());

    ASSERT_TRUE(Tap("ProgressDev/ViewAllNews/List/Viewport/Content/Item3"));
    EXPECT_EQ(Vars::NotifyLastSeenNewId.Value(), 3);
    EXPECT_TRUE(ActiveAt("ProgressDev/ViewAllNews/Info"));
    EXPECT_EQ(list->textInfo->text, Localization::LocalizeAsKey("News_003"));
    EXPECT_FALSE(list->Items()[2]->goNewAvailable->ActiveSelf());
    EXPECT_TRUE(list->Items()[3]->goNewAvailable->ActiveSelf());
    list->CloseInfo();
    list->OnItemClicked(5);
    list->OnItemClicked(2);
    EXPECT_EQ(Vars::NotifyLastSeenNewId.Value(), 5) << "the high-water mark never falls";
    EXPECT_EQ(list->lastActiveNewId, 2);
}

TEST_F(FactsScreenTest, LanguageButtonReschedulesInTheNewLanguage) {
    ASSERT_TRUE(Tap("ProgressDev/Open/List"));  // the layout's first opening schedules
    ASSERT_FALSE(notifications.Scheduled().empty());
    const int first = notifications.Scheduled().begin()->first;
    list->Hide();
    Frame();
    ASSERT_TRUE(Tap("ProgressDev/Russian"));
    Frame();
    Localization::ChangeLanguage(std::string("Russian"));
    EXPECT_EQ(notifications.Scheduled().at(first).text,
              Localization::LocalizeAsKey(FactTexts::NewsKey(first)));
    EXPECT_EQ(notifications.Scheduled().at(first).title, Localization::LocalizeAsKey("Interesting"));
    EXPECT_TRUE(Vars::NotificationsScheduled.Value());
    Localization::ChangeLanguage(std::string("English"));
    EXPECT_NE(notifications.Scheduled().at(first).text,
              Localization::LocalizeAsKey(FactTexts::NewsKey(first)));
}

TEST_F(FactsScreenTest, PreviewsFollowTheLanguage) {
    Vars::NotifyStartDate.SetValue("02/28/2026 00:00:00");
    list->Show();
    Frame();
    ASSERT_FALSE(list->Items().empty());
    const std::string english = list->Items()[0]->text->text;
    Localization::ChangeLanguage(std::string("Russian"));
    const std::string russian = list->Items()[0]->text->text;
    EXPECT_NE(english, russian);
    EXPECT_EQ(russian, FactTexts::Preview(Localization::LocalizeAsKey("News_001"), list->MaxSymbols));
    Localization::ChangeLanguage(std::string("English"));
}

}  // namespace
