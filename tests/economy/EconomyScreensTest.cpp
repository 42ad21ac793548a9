#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../services/ServicesFixture.h"
#include "economy/DailyTasks.h"
#include "economy/EconomyScreens.h"
#include "economy/StoredTime.h"
#include "economy/ViewDailyBonus.h"
#include "economy/ViewShop.h"
#include "economy/ViewTasks.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "services/ButtonSettings.h"
#include "ui/Navigator.h"

using namespace std::chrono;

namespace {

sys_seconds At(int d, int h, int mi = 0) {
    return sys_days{2026y / March / d} + hours{h} + minutes{mi};
}

class EconomyScreensTest : public ServicesFixture {
protected:
    engine::GameObject* Open(const std::string& layout) {
        engine::GameObject* o = engine::Layouts::Load(layout, &Canvas());
        EXPECT_NE(o, nullptr) << layout;
        return o;
    }
};

constexpr const char* kCard = "ViewTasks/Screen/Card";

TEST_F(EconomyScreensTest, TasksScreenShowsTheBatchCountsDownAndRenews) {
    clock.Set(At(2, 9, 30));
    Open("economy/ViewTasks");
    ViewTasks* view = ViewTasks::Instance();
    ASSERT_NE(view, nullptr);
    view->Show();
    Frame();
    ASSERT_EQ(view->allContainers.size(), 3u);
    EXPECT_EQ(TextAt(std::string(kCard) + "/Timer/Time"), "00:30:00");
    EXPECT_EQ(TextAt(std::string(kCard) + "/Progress/Text"), "0/3");
    const LevelType first[] = {LevelType::Title_Logo, LevelType::Category_Title, LevelType::Logo_Country};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(view->allContainers[i]->Task().levelType, first[i]);
        EXPECT_TRUE(view->allContainers[i]->goAvailable->ActiveSelf());
    }
    EXPECT_EQ(view->allContainers[0]->Task().CountryNames.size(), 5u);
    EXPECT_TRUE(ActiveAt(std::string(kCard) + "/List/Total/NotAvailable"));
    // The countdown reaches the renewal moment: the screen renews itself.
    clock.Set(At(2, 10, 0));
    Frames(2);
    EXPECT_EQ(view->allContainers[0]->Task().levelType, LevelType::Logo_Title);
    EXPECT_EQ(TextAt(std::string(kCard) + "/Timer/Time"), "08:00:00");
    // A clock set back far holds the countdown at one period instead of wrapping.
    clock.Set(At(2, 3, 0));
    Frames(2);
    EXPECT_EQ(TextAt(std::string(kCard) + "/Timer/Time"), "08:00:00");
}

TEST_F(EconomyScreensTest, TaskCardsCollectOnceAndTheBatchRewardWaitsForAll) {
    clock.Set(At(2, 11, 0));
    Open("economy/ViewTasks");
    ViewTasks* view = ViewTasks::Instance();
    view->Show();
    Frame();
    auto cards = view->allContainers;
    ASSERT_EQ(cards.size(), 3u);
    for (auto* c : cards) DailyTasks::CompleteTask(c->Task());
    Frame();
    EXPECT_TRUE(cards[0]->goCompleted->ActiveSelf());
    // Completed but not collected: none of the batch looks.
    EXPECT_FALSE(ActiveAt(std::string(kCard) + "/List/Total/NotAvailable"));
    EXPECT_FALSE(ActiveAt(std::string(kCard) + "/List/Total/Available"));
    ASSERT_TRUE(Tap(std::string(kCard) + "/List/Task"));
    EXPECT_EQ(Vars::Coins.Value(), 20);
    EXPECT_TRUE(cards[0]->goCollected->ActiveSelf());
    EXPECT_EQ(TextAt(std::string(kCard) + "/Progress/Text"), "1/3");
    ASSERT_TRUE(Tap(std::string(kCard) + "/List/Task"));  // a collected card does nothing
    EXPECT_EQ(Vars::Coins.Value(), 20);
    ASSERT_TRUE(Tap(std::string(kCard) + "/List/Total"));  // not every task collected yet
    EXPECT_EQ(Vars::Coins.Value(), 20);
    cards[1]->OnClick();
    cards[2]->OnClick();
    Frame();
    EXPECT_EQ(Vars::Coins.Value(), 60);
    EXPECT_TRUE(ActiveAt(std::string(kCard) + "/List/Total/Available"));
    ASSERT_TRUE(Tap(std::string(kCard) + "/List/Total"));
    ASSERT_TRUE(Tap(std::string(kCard) + "/List/Total"));
    EXPECT_EQ(Vars::Coins.Value(), 80);
    EXPECT_TRUE(ActiveAt(std::string(kCard) + "/List/Total/Collected"));
    auto* fill = Canvas().Find(std::string(kCard) + "/Progress/Bar/Fill")->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.f);
}

TEST_F(EconomyScreensTest, DailyBonusIsEvaluatedAtEveryShowing) {
    clock.Set(At(2, 23, 50));
    Open("economy/ViewDailyBonus");
    ViewDailyBonus* view = ViewDailyBonus::Instance();
    ASSERT_NE(view, nullptr);
    view->Show();
    Frame();
    const std::string card = "ViewDailyBonus/Screen/Card";
    EXPECT_TRUE(view->IsNewAvailable());
    EXPECT_FALSE(ActiveAt(card + "/Close"));
    EXPECT_EQ(TextAt(card + "/Grid/Day2/Day"), "Day 2");
    ASSERT_TRUE(Tap(card + "/Grid/Day2"));  // not the offered item
    EXPECT_EQ(Vars::Coins.Value(), 0);
    ASSERT_TRUE(Tap(card + "/Grid/Day1"));
    EXPECT_EQ(Vars::Coins.Value(), 20);
    EXPECT_TRUE(ActiveAt(card + "/Close"));
    view->Hide();
    clock.Set(At(3, 0, 10));
    view->Show();
    Frame();
    EXPECT_TRUE(ActiveAt(card + "/Grid/Day2/Available"));
    EXPECT_TRUE(ActiveAt(card + "/Grid/Day1/Collected"));
    EXPECT_FALSE(ActiveAt(card + "/Close"));
}

// Where an object lies on the canvas.
engine::Rect CanvasRect(const engine::GameObject& o) {
    const engine::Rect r = o.LocalRect();
    const engine::Vector2 a = o.WorldMatrix().Apply(r.Min()), b = o.WorldMatrix().Apply({r.xMax(), r.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

TEST_F(EconomyScreensTest, ACollectedDayStillShowsItsAmount) {
    clock.Set(At(2, 12, 0));
    Open("economy/ViewDailyBonus");
    ViewDailyBonus::Instance()->Show();
    Frame();
    const std::string card = "ViewDailyBonus/Screen/Card/";
    for (const char* day : {"Grid/Day1", "Grid/Day4", "Grid/Day6", "Day7"}) {
        engine::GameObject* item = Canvas().Find(card + day);
        ASSERT_NE(item, nullptr) << day;
        const engine::GameObject* count = item->Find("Count");
        const engine::GameObject* collected = item->Find("Collected");
        ASSERT_TRUE(count && collected) << day;
        const engine::Rect amount = CanvasRect(*count), tick = CanvasRect(*collected->Find("Tick"));
        const bool overlap = tick.x < amount.xMax() && amount.x < tick.xMax() && tick.y < amount.yMax() &&
                             amount.y < tick.yMax();
        EXPECT_FALSE(overlap) << day << ": the tick covers the amount";
        EXPECT_GT(count->SiblingIndex(), collected->SiblingIndex())
            << day << ": the amount is under the shade";
    }
}

TEST_F(EconomyScreensTest, ShopSellsTheLifeOnceAndHeroesForCoins) {
    Vars::Coins.SetValue(1700);
    Vars::PurchasedHeroes.SetValue("Postman_default");
    Vars::ActiveHero.SetValue("Postman_default");
    Open("economy/ViewShop");
    ViewShop* view = ViewShop::Instance();
    ASSERT_NE(view, nullptr);
    view->Show();
    Seconds(0.5);
    const std::string card = "ViewShop/Screen/Card";
    EXPECT_TRUE(ActiveAt(card + "/Heroes/Postman_defaultItem/Active"));
    EXPECT_EQ(TextAt(card + "/Heroes/SailorItem/Buy/Cost"), "1000");
    ASSERT_TRUE(Tap(card + "/Heroes/AstronautItem/Buy"));
    EXPECT_TRUE(ActiveAt(card + "/Heroes/AstronautItem/NoCoins"));
    EXPECT_EQ(Vars::Coins.Value(), 1700);
    ASSERT_TRUE(Tap(card + "/Heroes/ExplorerItem/Buy"));
    EXPECT_EQ(Vars::Coins.Value(), 1200);
    EXPECT_EQ(Vars::ActiveHero.Value(), "Explorer");
    ASSERT_TRUE(Tap(card + "/Items/Life/Buy"));
    EXPECT_EQ(Vars::Coins.Value(), 200);
    EXPECT_EQ(Vars::LivesAdditional.Value(), 1);
    EXPECT_FALSE(ActiveAt(card + "/Items/Life"));
}

// Stands in for the flow above the screens and notes what they ask of it.
class NoteNavigator : public engine::ComponentT<NoteNavigator>, public Navigator {
public:
    static constexpr const char* kTypeName = "NoteNavigator";
    std::vector<std::string> calls;

    void Show(Screen screen) override {
        const char* names[] = {"Settings", "Shop", "Tasks", "DailyBonus"};
        calls.push_back(std::string("show ") + names[static_cast<int>(screen)]);
    }
    void BackToMenu() override { calls.push_back("menu"); }
    void PlayTask(LevelType lt, const std::vector<std::string>& countries) override {
        calls.push_back("task " + std::to_string(static_cast<int>(lt)) + " of " +
                        std::to_string(countries.size()));
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

TEST_F(EconomyScreensTest, ScreensAskTheNavigatorAboveThemWhereToGo) {
    using Calls = std::vector<std::string>;
    clock.Set(At(2, 11, 0));
    Vars::XpLevel.SetValue(2);
    engine::GameObject* game = Canvas().CreateChild("Game");
    NoteNavigator* nav = game->AddComponent<NoteNavigator>();

    // The menu's buttons name their screen; an unknown name asks for nothing.
    const struct {
        const char* screen;
        Calls calls;
    } buttons[] = {{"Tasks", {"show Tasks"}},
                   {"Shop", {"show Shop"}},
                   {"DailyBonus", {"show DailyBonus"}},
                   {"Nowhere", {}}};
    for (const auto& b : buttons) {
        engine::GameObject* o = game->CreateChild(b.screen);
        auto* button = o->AddComponent<engine::Button>();
        o->AddComponent<ScreenButton>()->screen = b.screen;
        Frame();
        ASSERT_TRUE(button->Click());
        EXPECT_EQ(nav->Take(), b.calls) << b.screen;
    }
    engine::GameObject* gear = game->CreateChild("Gear");
    auto* gearButton = gear->AddComponent<engine::Button>();
    gear->AddComponent<ButtonSettings>();
    Frame();
    ASSERT_TRUE(gearButton->Click());
    EXPECT_EQ(nav->Take(), (Calls{"show Settings"}));

    // A task card plays its task; closing the list goes back to the menu.
    ASSERT_NE(engine::Layouts::Load("economy/ViewTasks", game), nullptr);
    ViewTasks* tasks = ViewTasks::Instance();
    ASSERT_NE(tasks, nullptr);
    tasks->Show();
    Frame();
    const DailyTasks::Task first = tasks->allContainers.at(0)->Task();
    tasks->allContainers[0]->OnClick();
    EXPECT_FALSE(tasks->IsActive());
    EXPECT_EQ(nav->Take(), (Calls{"task " + std::to_string(static_cast<int>(first.levelType)) + " of " +
                                  std::to_string(first.CountryNames.size())}));
    tasks->Show();
    Frame();
    ASSERT_TRUE(tasks->btnClose->Click());
    EXPECT_EQ(nav->Take(), (Calls{"menu"}));

    ASSERT_NE(engine::Layouts::Load("economy/ViewDailyBonus", game), nullptr);
    ASSERT_NE(ViewDailyBonus::Instance(), nullptr);
    ViewDailyBonus::Instance()->Close();
    EXPECT_EQ(nav->Take(), (Calls{"menu"}));
}

}  // namespace
