// The main menu as the player meets it: the shipped layouts, the shipped content, taps and
// keys through the input system, time passed frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameComponents.h"
#include "content/Levels.h"
#include "content/PlayerXP.h"
#include "economy/ViewEnergyPanel.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/ui/Layout.h"
#include "flow/ViewMenu.h"
#include "quiz/QuestionGenerator.h"
#include "quiz/QuizModes.h"
#include "services/AdMediationWrapper.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FakeAdNetwork.h"
#include "services/LevelTypeExtention.h"
#include "services/Localization.h"
#include "services/ServerConfig.h"
#include "state/Vars.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

const std::string kMain = "ViewMenu/Screen/Main";

class ViewMenuTest : public testing_support::EngineFixture {
protected:
    engine::Connections connections;
    ViewMenu* menu = nullptr;
    ViewEnergyPanel* panel = nullptr;
    int plays = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameComponents();
        Vars::Reload();
        Localization::Reset();
        Localization::ChangeLanguage("English");
        GameObject* root = Layouts::Load("flow/ViewMenu", &Canvas());
        ASSERT_NE(root, nullptr);
        // The energy panel lies above the menus, as in the game scene.
        ASSERT_NE(Layouts::Load("economy/ViewEnergyPanel", &Canvas()), nullptr);
        menu = root->GetComponent<ViewMenu>();
        panel = ViewEnergyPanel::Instance();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(panel, nullptr);
        connections.Add(menu->OnPlay.Add([this] { ++plays; }));
        Seconds(0.5);  // the registration hide has run
    }
    void TearDown() override {
        AnalyticsManager::SetLogEvents(false);
        Localization::Reset();
        EngineFixture::TearDown();
    }

    void Open() {
        menu->Show();
        Seconds(0.6);
    }
    void Key(Key k) {
        automation->PressKey(k, [this] { Frame(); });
        Frame();
    }
    std::vector<std::string> CardNames() {
        std::vector<std::string> names;
        for (auto* card : menu->countryInfos) names.push_back(card->text->text);
        return names;
    }
    PlayerXP& Xp() { return *PlayerXP::Instance(); }
};

std::string Name(LevelType lt) {
    return std::string(LevelTypeName(lt));
}

// ---- country cards ----

TEST_F(ViewMenuTest, CardPositionsKeepInsideTheList) {
    struct Case {
        int level, listSize, cards;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 200, 5, {1, 2, 3, 4, 5}},
        {0, 200, 5, {1, 2, 3, 4, 5}},
        {-3, 200, 5, {1, 2, 3, 4, 5}},
        {4, 200, 5, {16, 17, 18, 19, 20}},
        {6, 200, 5, {21, 22, 23, 24, 25}},
        {9, 200, 5, {36, 37, 38, 39, 40}},
        {40, 30, 5, {29, 29, 29, 29, 29}},
        {1, 3, 5, {1, 2, 2, 2, 2}},
        {1, 1, 5, {0, 0, 0, 0, 0}},
        {1, 0, 5, {}},
        {1, 200, 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewMenu::CardPositions(c.level, c.listSize, c.cards), c.expected)
            << "level " << c.level << " of a list of " << c.listSize;
}

// The cards show what the quiz really asks: the same positions for ordinary levels, and for
// review levels positions the review can ask.
TEST_F(ViewMenuTest, CardPositionsAreThePositionsTheLevelAsks) {
    Levels* levels = Levels::Instance();
    ASSERT_NE(levels, nullptr);
    const int n = static_cast<int>(levels->GetList(LevelType::Title_Logo).size());
    ASSERT_GT(n, 160);
    QuestionGenerator gen;
    for (int level = 1; level <= 30; ++level) {
        const auto shown = ViewMenu::CardPositions(level, n, 5);
        if (level % 5 != 0) {
            auto asked = gen.GetQuestionIndexes(level, n - 1);
            std::sort(asked.begin(), asked.end());
            EXPECT_EQ(shown, asked) << "level " << level;
        } else {
            std::set<int> askable;
            for (int seed = 1; seed <= 40; ++seed) {
                Random::Seed(static_cast<std::uint64_t>(seed));
                for (int p : gen.GetQuestionIndexes(level, n - 1)) askable.insert(p);
            }
            for (int p : shown)
                EXPECT_TRUE(askable.count(p)) << "review level " << level << " position " << p;
        }
    }
}

TEST_F(ViewMenuTest, CardsNameTheCountriesOfTheNextLevel) {
    struct Case {
        LevelType lt;
        int level;
        int first;  // first list position asked
    };
    // From level 6 on the positions run one level behind the level number (a review every fifth).
    const Case cases[] = {{LevelType::Title_Logo, 1, 1},
                          {LevelType::Title_Logo, 6, 21},
                          {LevelType::Title_Logo, 12, 46},
                          {LevelType::Logo_Letters, 7, 26},
                          {LevelType::Category_Title, 2, 6}};
    for (const auto& c : cases) {
        QuizModes::Of(c.lt).counter->SetValue(c.level);
        menu->SelectLevelType(c.lt);
        const auto& list = Levels::Instance()->GetList(c.lt);
        std::vector<std::string> expected;
        for (int i = 0; i < 5; ++i)
            expected.push_back(
                Localization::LocalizeAsKey(list[static_cast<std::size_t>(c.first + i)].Country));
        EXPECT_EQ(CardNames(), expected) << Name(c.lt) << " level " << c.level;
        EXPECT_EQ(TextAt(kMain + "/Countries/Header"), "Countries of the level");
        for (auto* card : menu->countryInfos) EXPECT_NE(card->sprite->sprite, nullptr);
    }
}

TEST_F(ViewMenuTest, ReviewLevelsSayTheyReviewAndShowCountriesMetBefore) {
    Vars::Title_Logo.SetValue(10);
    menu->SelectLevelType(LevelType::Title_Logo);
    EXPECT_EQ(TextAt(kMain + "/Countries/Header"), "Review level");
    const auto& list = Levels::Instance()->GetList(LevelType::Title_Logo);
    std::set<std::string> before;  // the countries of levels 1 to 9
    for (int p = 1; p <= 40; ++p)
        before.insert(Localization::LocalizeAsKey(list[static_cast<std::size_t>(p)].Country));
    for (const auto& name : CardNames()) EXPECT_TRUE(before.count(name)) << name;
}

// ---- previous and next ----

TEST_F(ViewMenuTest, PreviousAndNextStayInsideTheOrder) {
    using LT = LevelType;
    const std::vector<LT> full = {LT::Title_Logo, LT::Logo_Country,   LT::Category_Title,
                                  LT::Logo_Title, LT::Birth_2Correct, LT::Logo_Letters};
    struct Case {
        const char* what;
        std::vector<LT> order;
        int active;
        bool prevOn, nextOn;
        int afterPrev, afterNext;
    };
    const Case cases[] = {
        {"first of the order", full, 0, false, true, 0, 2},
        {"last of the order", full, 5, true, false, 4, 5},
        {"middle", full, 1, true, true, 2, 3},
        {"order not starting at 0", {LT::Logo_Letters, LT::Title_Logo}, 5, false, true, 5, 0},
        {"one mode", {LT::Title_Logo}, 0, false, false, 0, 0},
        {"empty order", {}, 0, false, false, 0, 0},
        {"unknown mode", full, 42, false, true, 42, 0},
        {"negative mode", full, -1, false, true, -1, 0},
        {"mode missing from the order", {LT::Logo_Country, LT::Category_Title}, 0, false, true, 0, 2},
    };
    for (const auto& c : cases) {
        menu->levelTypesOrder = c.order;
        Vars::ActiveTask.SetValue(c.active);
        menu->UpdateTask();
        EXPECT_EQ(menu->btnTasksLeft->Interactible(), c.prevOn) << c.what;
        EXPECT_EQ(menu->btnTasksRight->Interactible(), c.nextOn) << c.what;
        EXPECT_EQ(menu->nextLevelTypeGo->ActiveSelf(), c.nextOn) << c.what;
        menu->SelectPrevious();
        EXPECT_EQ(Vars::ActiveTask.Value(), c.afterPrev) << c.what;
        Vars::ActiveTask.SetValue(c.active);
        menu->SelectNext();
        EXPECT_EQ(Vars::ActiveTask.Value(), c.afterNext) << c.what;
    }
}

TEST_F(ViewMenuTest, NextIsRefusedTowardsAModeWithoutUnlockRecord) {
    std::erase_if(Xp().gameTypeOpening, [](const auto& r) { return r.levelType == LevelType::Logo_Letters; });
    menu->SelectLevelType(LevelType::Birth_2Correct);
    EXPECT_FALSE(menu->btnTasksRight->Interactible());
    EXPECT_EQ(TextAt(kMain + "/Mode/NextMode/Text"),
              "Next: " + LevelTypeExtention::Localize(LevelType::Logo_Letters));
}

// ---- tiles ----

TEST_F(ViewMenuTest, TilesFollowTheOrderTintByStateAndSelect) {
    std::vector<LevelTypeSelect*> tiles;
    GameObject* row = automation->Find(kMain + "/Tiles");
    ASSERT_NE(row, nullptr);
    for (const auto& child : row->Children()) tiles.push_back(child->GetComponent<LevelTypeSelect>());
    ASSERT_EQ(tiles.size(), menu->levelTypesOrder.size());
    ASSERT_EQ(tiles.size(), 6u);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->levelType, menu->levelTypesOrder[i]);

    Vars::XpLevel.SetValue(1);  // Title_Logo and Logo_Country are open
    Open();
    ASSERT_TRUE(Tap(kMain + "/Tiles/" + tiles[2]->gameObject().name));
    EXPECT_EQ(Vars::ActiveTask.Value(), static_cast<int>(tiles[2]->levelType));
    for (auto* tile : tiles) {
        const bool selected = tile == tiles[2];
        const bool open =
            tile->levelType == LevelType::Title_Logo || tile->levelType == LevelType::Logo_Country;
        const Color want = selected ? (open ? tile->colorActive : tile->colorUnavailableActive)
                                    : (open ? tile->colorPassive : tile->colorUnavailablePassive);
        EXPECT_EQ(tile->imgToColor->color, want) << Name(tile->levelType);
    }
}

// ---- progress and lock state ----

TEST_F(ViewMenuTest, ProgressFillNeverDividesByZero) {
    struct Case {
        int maxLevels, level;
        float fill;
    };
    const Case cases[] = {{48, 12, 0.25f}, {0, 5, 0}, {-2, 5, 0}, {10, 20, 1}};
    for (const auto& c : cases) {
        Xp().gameLevelTypeProgresses = {{LevelType::Title_Logo, c.maxLevels}};
        Vars::Title_Logo.SetValue(c.level);
        menu->SelectLevelType(LevelType::Title_Logo);
        EXPECT_FLOAT_EQ(menu->imageProgress->fillAmount, c.fill) << c.maxLevels;
    }
}

TEST_F(ViewMenuTest, LockedModeShowsItsRequirementAndIsBoughtWithCoins) {
    AnalyticsManager::SetLogEvents(true);
    LogCapture log;
    Vars::XpLevel.SetValue(3);
    Open();
    menu->SelectLevelType(LevelType::Logo_Letters);  // opens at 6, sells for 300
    EXPECT_FALSE(menu->isPlayAvailable);
    EXPECT_TRUE(ActiveAt(kMain + "/Play/InActive"));
    EXPECT_FALSE(ActiveAt(kMain + "/Play/Active"));
    EXPECT_FALSE(ActiveAt(kMain + "/Mode/Level"));
    EXPECT_EQ(TextAt(kMain + "/Play/InActive/NeedLevel"), "Need Level 6");
    EXPECT_EQ(menu->txtPurchasePack->text, "300 ");
    ASSERT_TRUE(ActiveAt(kMain + "/Buy"));

    // Play on a locked mode spends nothing and pulses the requirement.
    ASSERT_TRUE(Tap(kMain + "/Play"));
    Seconds(0.2);
    EXPECT_EQ(Vars::energy.Value(), 30);
    EXPECT_EQ(plays, 0);
    EXPECT_GT(automation->Find(kMain + "/Play/InActive/NeedLevel")->rect.localScale.x, 1.05f);
    Seconds(0.8);
    EXPECT_FLOAT_EQ(automation->Find(kMain + "/Play/InActive/NeedLevel")->rect.localScale.x, 1);

    // Not enough coins: the feedback plays and nothing is spent.
    Vars::Coins.SetValue(299);
    ASSERT_TRUE(Tap(kMain + "/Buy"));
    Frame();
    EXPECT_EQ(Vars::Coins.Value(), 299);
    EXPECT_EQ(Vars::PurchasedPacks.Value(), "");
    EXPECT_EQ(menu->animatorNoMoney->CurrentStateName(), "shake");

    // Enough coins: the price is asked once; Cancel spends nothing, Unlock buys.
    const std::string confirm = "ViewMenu/Screen/ConfirmBuy";
    Vars::Coins.SetValue(300);
    EXPECT_FALSE(ActiveAt(confirm));
    ASSERT_TRUE(Tap(kMain + "/Buy"));
    ASSERT_TRUE(ActiveAt(confirm));
    EXPECT_EQ(TextAt(confirm + "/Card/Question"), "Unlock “Letters” for 300 coins?");
    EXPECT_EQ(Vars::Coins.Value(), 300);
    ASSERT_TRUE(Tap(confirm + "/Card/Cancel"));
    EXPECT_FALSE(ActiveAt(confirm));
    EXPECT_EQ(Vars::Coins.Value(), 300);
    EXPECT_EQ(Vars::PurchasedPacks.Value(), "");
    ASSERT_TRUE(Tap(kMain + "/Buy"));
    ASSERT_TRUE(Tap(confirm + "/Card/Unlock"));
    EXPECT_FALSE(ActiveAt(confirm));
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_EQ(Vars::PurchasedPacks.Value(), "Logo_Letters");
    EXPECT_TRUE(log.Contains("purchase pack_Logo_Letters coins=300"));
    EXPECT_TRUE(menu->isPlayAvailable);
    EXPECT_TRUE(ActiveAt(kMain + "/Play/Active"));
    EXPECT_FALSE(ActiveAt(kMain + "/Buy"));
    // Bought for good; a second purchase appends.
    Vars::Coins.SetValue(500);
    menu->SelectLevelType(LevelType::Birth_2Correct);
    ASSERT_TRUE(Tap(kMain + "/Buy"));
    ASSERT_TRUE(Tap(confirm + "/Card/Unlock"));
    EXPECT_EQ(Vars::PurchasedPacks.Value(), "Logo_Letters,Birth_2Correct");
    EXPECT_EQ(Vars::Coins.Value(), 300);
    Vars::XpLevel.SetValue(0);
    menu->SelectLevelType(LevelType::Logo_Letters);
    EXPECT_TRUE(menu->isPlayAvailable);
}

TEST_F(ViewMenuTest, ModeWithoutUnlockRecordOpensOnlyByPurchase) {
    std::erase_if(Xp().gameTypeOpening, [](const auto& r) { return r.levelType == LevelType::Logo_Letters; });
    Vars::XpLevel.SetValue(50);
    Vars::Coins.SetValue(1000);
    Open();
    menu->SelectLevelType(LevelType::Logo_Letters);
    EXPECT_FALSE(menu->isPlayAvailable);
    EXPECT_FALSE(ActiveAt(kMain + "/Play/Active"));
    EXPECT_FALSE(ActiveAt(kMain + "/Play/InActive"));
    EXPECT_FALSE(ActiveAt(kMain + "/Buy"));
    menu->OnPlayClick();
    menu->PurchasePack();
    EXPECT_EQ(Vars::energy.Value(), 30);
    EXPECT_EQ(Vars::Coins.Value(), 1000);
    EXPECT_EQ(plays, 0);

    Vars::PurchasedPacks.SetValue("Logo_Letters");
    menu->UpdateTask();
    EXPECT_TRUE(menu->isPlayAvailable);
    menu->OnPlayClick();
    EXPECT_EQ(plays, 1);
}

TEST_F(ViewMenuTest, UnknownModeShowsNoCardsAndCannotStart) {
    Vars::PurchasedPacks.SetValue("Logo_Letters");  // a non-empty list must not match the empty name
    Vars::ActiveTask.SetValue(9);
    Open();
    EXPECT_FALSE(menu->isPlayAvailable);
    for (const auto& name : CardNames()) EXPECT_EQ(name, "");
    menu->OnPlayClick();
    EXPECT_EQ(plays, 0);
}

// ---- play ----

TEST_F(ViewMenuTest, PlaySpendsEnergyOrOpensTheEnergyPanel) {
    Open();
    ASSERT_TRUE(Tap(kMain + "/Play"));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Vars::energy.Value(), 25);

    Vars::energy.SetValue(4);
    ASSERT_TRUE(Tap(kMain + "/Play"));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Vars::energy.Value(), 4);
    EXPECT_TRUE(panel->IsActive());
}

TEST_F(ViewMenuTest, PlayTappedAgainWhileTheMenuFadesOutSpendsOnce) {
    // The flow controller hides the menu when a level starts.
    connections.Add(menu->OnPlay.Add([this] { menu->Hide(); }));
    Open();
    ASSERT_TRUE(Tap(kMain + "/Play"));
    ASSERT_TRUE(ActiveAt(kMain + "/Play"));  // still fading out
    EXPECT_TRUE(Tap(kMain + "/Play"));
    Key(Key::Enter);
    Seconds(0.5);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Vars::energy.Value(), 25);
    EXPECT_FALSE(menu->IsActive());
}

TEST_F(ViewMenuTest, EnterOrSpacePressesPlayUnlessSomethingCoversIt) {
    for (engine::Key k : {Key::Enter, Key::Space}) {
        plays = 0;
        Vars::energy.SetValue(30);
        Open();
        Key(k);
        EXPECT_EQ(plays, 1);
        EXPECT_EQ(Vars::energy.Value(), 25);

        panel->Show();
        Frame();
        Key(k);
        EXPECT_EQ(plays, 1) << "the energy panel covers Play";
        panel->Hide();
        Frame();
    }
}

TEST_F(ViewMenuTest, ArrowKeysPressPreviousAndNext) {
    Vars::XpLevel.SetValue(10);
    Open();
    Key(Key::Right);
    EXPECT_EQ(Vars::ActiveTask.Value(), static_cast<int>(menu->levelTypesOrder[1]));
    Key(Key::Right);
    Key(Key::Left);
    EXPECT_EQ(Vars::ActiveTask.Value(), static_cast<int>(menu->levelTypesOrder[1]));
    Key(Key::Left);
    Key(Key::Left);  // already the first: the button cannot be pressed
    EXPECT_EQ(Vars::ActiveTask.Value(), static_cast<int>(menu->levelTypesOrder[0]));
    panel->Show();
    Frame();
    Key(Key::Right);
    EXPECT_EQ(Vars::ActiveTask.Value(), static_cast<int>(menu->levelTypesOrder[0]))
        << "the energy panel covers it";
}

// ---- showing: notices ----

TEST_F(ViewMenuTest, ShowAsTheFirstActivationStaysShown) {
    GameObject* holder = Canvas().CreateChild("Holder");
    holder->SetActive(false);
    GameObject* root = Layouts::Load("flow/ViewMenuTutorial", holder);
    ASSERT_NE(root, nullptr);
    root->SetActive(false);
    holder->SetActive(true);
    ViewMenu* tutorial = root->GetComponent<ViewMenu>();
    tutorial->Show();
    Seconds(1);
    EXPECT_TRUE(tutorial->IsActive());
    EXPECT_TRUE(tutorial->TakesInput());
}

TEST_F(ViewMenuTest, NewModeIsSelectedAtOnceButItsNoticeWaitsForTheNextShowing) {
    int rateChances = 0;
    menu->hooks.checkRateApp = [&] { ++rateChances; };
    PlayerXP::OnNewLevelTypeAvailable.Raise(LevelType::Logo_Country);
    Open();
    EXPECT_EQ(Vars::ActiveTask.Value(), static_cast<int>(LevelType::Logo_Country));
    EXPECT_TRUE(menu->newAvailableLevelType.has_value()) << "the first showing opens no notice";
    menu->Hide();
    Seconds(0.5);
    Open();
    EXPECT_FALSE(menu->newAvailableLevelType.has_value());
    EXPECT_EQ(rateChances, 0) << "the new-mode notice had the showing";
    menu->Hide();
    Seconds(0.5);
    Open();
    EXPECT_EQ(rateChances, 1);

    // A mode bought with coins is not announced again when experience reaches it.
    Vars::PurchasedPacks.SetValue("Logo_Title");
    PlayerXP::OnNewLevelTypeAvailable.Raise(LevelType::Logo_Title);
    EXPECT_FALSE(menu->newAvailableLevelType.has_value());
}

TEST_F(ViewMenuTest, TasksButtonAndItsNoticeFromLevelFive) {
    int notices = 0;
    menu->hooks.showTasksAvailable = [&] { ++notices; };
    menu->hooks.availableTasks = [] { return 3; };
    menu->hooks.tasksPerDay = [] { return 3; };
    GameObject* tasks = automation->Find(kMain)->CreateChild("Tasks");
    GameObject* badge = tasks->CreateChild("New");
    menu->btnTasks = tasks->AddComponent<Button>();
    menu->goTasksNewAvailable = badge;

    Vars::XpLevel.SetValue(4);
    Open();
    EXPECT_FALSE(tasks->ActiveSelf());
    EXPECT_EQ(notices, 0);

    Vars::XpLevel.SetValue(5);
    PlayerXP::OnNewLevelTypeAvailable.Raise(LevelType::Birth_2Correct);
    Open();
    EXPECT_TRUE(tasks->ActiveSelf());
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(Vars::DailyTasksAvailableShowed.Value());
    EXPECT_FALSE(menu->newAvailableLevelType.has_value()) << "the tasks notice takes the showing";
    Open();
    EXPECT_EQ(notices, 1);
    menu->hooks.availableTasks = [] { return 2; };  // one collected today
    Open();
    EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(ViewMenuTest, NewsBadgeFollowsTheReleasedFacts) {
    GameObject* news = automation->Find(kMain)->CreateChild("News");
    GameObject* badge = news->CreateChild("New");
    GameObject* list = Canvas().CreateChild("FactList");
    menu->ViewAllNews = nullptr;  // the shipped menu carries its fact list; this test brings its own
    menu->btnNews = news->AddComponent<Button>();
    menu->goNewsNewAvailable = badge;
    // The fixture clock: 2026-03-02 10:00 local, so a start on 1 March has released 2 facts.
    struct Case {
        const char* start;
        int lastSeen;
        bool badge;
    };
    const Case cases[] = {{"03/01/2026 00:00:00", 0, true},  {"03/01/2026 00:00:00", 1, true},
                          {"03/01/2026 00:00:00", 2, false}, {"03/02/2026 00:00:00", 0, false},
                          {"not a date", 0, false},          {"", 0, false}};
    Open();
    EXPECT_FALSE(news->ActiveSelf()) << "no fact list to open yet";
    menu->ViewAllNews = list;
    Open();
    EXPECT_TRUE(news->ActiveSelf());
    for (const auto& c : cases) {
        Vars::NotifyStartDate.SetValue(c.start);
        Vars::NotifyLastSeenNewId.SetValue(c.lastSeen);
        Seconds(0.3);
        EXPECT_EQ(badge->ActiveSelf(), c.badge) << c.start << " seen " << c.lastSeen;
    }
    ASSERT_TRUE(Tap(kMain + "/News"));
    EXPECT_TRUE(list->ActiveSelf());
}

// ---- banner ----

class ViewMenuBannerTest : public ViewMenuTest {
protected:
    FakeAdNetwork net;
    void SetUp() override {
        AdMediationNetwork::SetCurrent(&net);
        ServerConfigData config;
        config.BannerAds = true;
        ServerConfig::SetData(config);
        ViewMenuTest::SetUp();
        ASSERT_NE(AdsManager::Initialize(), nullptr);
        Frame();
    }
    void TearDown() override {
        ViewMenuTest::TearDown();  // the wrapper goes with the engine, before the network
        AdMediationNetwork::SetCurrent(nullptr);
        ServerConfig::Reset();
    }
};

TEST_F(ViewMenuBannerTest, BannerShowsWithThePlainMenuOnly) {
    GameObject* shop = Canvas().CreateChild("ShopPanel");
    shop->SetActive(false);
    menu->goSubMenus = {shop};
    Open();
    EXPECT_TRUE(AdsManager::BannerShown());
    shop->SetActive(true);
    Frame();
    EXPECT_FALSE(AdsManager::BannerShown());
    shop->SetActive(false);
    Frame();
    EXPECT_TRUE(AdsManager::BannerShown());
    menu->Hide();
    Seconds(0.5);
    EXPECT_FALSE(AdsManager::BannerShown());
    const int displays = net.Count("DisplayBanner");
    Seconds(1);
    EXPECT_EQ(net.Count("DisplayBanner"), displays) << "a hidden menu leaves the banner alone";
}

// ---- back key, texts, hero, swipe ----

TEST_F(ViewMenuTest, BackKeyClosesOnePanelLeavesSettingsAloneAndNeverExits) {
    GameObject* shop = Canvas().CreateChild("ShopPanel");
    GameObject* settings = Canvas().CreateChild("SettingsPanel");
    GameObject* details = Canvas().CreateChild("Details");
    menu->goSubMenus = {settings, shop};
    menu->goSettings = settings;
    menu->goMenuLevelDetails = details;
    Open();
    struct Case {
        const char* what;
        bool shop, settings, details;
        bool shopAfter, settingsAfter, detailsAfter, logged;
    };
    const Case cases[] = {
        {"settings open", false, true, false, false, true, false, true},
        {"shop open", true, false, false, false, false, false, true},
        {"shop and details open", true, false, true, false, false, false, false},
        {"settings and details open", false, true, true, false, true, false, false},
        {"nothing open", false, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        shop->SetActive(c.shop);
        settings->SetActive(c.settings);
        details->SetActive(c.details);
        LogCapture log;
        Key(Key::Escape);
        EXPECT_EQ(shop->ActiveSelf(), c.shopAfter) << c.what;
        EXPECT_EQ(settings->ActiveSelf(), c.settingsAfter) << c.what;
        EXPECT_EQ(details->ActiveSelf(), c.detailsAfter) << c.what;
        EXPECT_EQ(log.Contains("SHOW WINDOW: Do you really want to exit?"), c.logged) << c.what;
    }
    // An open panel hides the plain menu (and with it the banner's place).
    shop->SetActive(true);
    Frame();
    EXPECT_FALSE(ActiveAt(kMain));
    shop->SetActive(false);
    Frame();
    EXPECT_TRUE(ActiveAt(kMain));
}

TEST_F(ViewMenuTest, TextsFollowExperienceAndLanguage) {
    Vars::Title_Logo.SetValue(3);
    Open();
    EXPECT_EQ(TextAt(kMain + "/Mode/Level/Difficulty"), "Difficulty: 3");
    EXPECT_EQ(TextAt(kMain + "/Xp/Title"), "LEVEL 0");
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, Xp().Need(0));
    EXPECT_EQ(TextAt(kMain + "/Xp/Title"), "LEVEL 1");
    Localization::ChangeLanguage("Russian");
    EXPECT_EQ(TextAt(kMain + "/Mode/Header/Name"), Localization::LocalizeAsKey("Names"));
    EXPECT_EQ(TextAt(kMain + "/Mode/Level/Difficulty"), "Сложность: 3");
    EXPECT_EQ(TextAt(kMain + "/Xp/Title"), "УРОВЕНЬ 1");
}

// A mode's name says what it asks; the small name under the arrow is the next mode's.
TEST_F(ViewMenuTest, ModeNamesSayTheTaskAndTheNextOneReadsAsNext) {
    Open();
    EXPECT_EQ(TextAt(kMain + "/Mode/Header/Name"), "Find the flag");
    EXPECT_EQ(TextAt(kMain + "/Mode/NextMode/Text"), "Next: Capitals");
    const std::pair<LevelType, const char*> names[] = {
        {LevelType::Title_Logo, "Find the flag"},    {LevelType::Logo_Country, "Capitals"},
        {LevelType::Logo_Title, "Whose flag?"},      {LevelType::Category_Title, "Continents"},
        {LevelType::Birth_2Correct, "Independence"}, {LevelType::Logo_Letters, "Letters"}};
    for (const auto& [lt, name] : names) EXPECT_EQ(LevelTypeExtention::Localize(lt), name);
    // The question panel's header keeps its own word.
    EXPECT_EQ(Localization::LocalizeAsKey("Country (question)"), "Country");
    Localization::ChangeLanguage("Russian");
    EXPECT_EQ(TextAt(kMain + "/Mode/Header/Name"), "Найдите флаг");
    EXPECT_EQ(TextAt(kMain + "/Mode/NextMode/Text"), "Далее: Столицы");
}

// Every text of both menus fits its box in both languages, for every mode, locked or open,
// and the countries of every level.
TEST_F(ViewMenuTest, EveryTextFitsInBothLanguages) {
    GameObject* tutorialRoot = Layouts::Load("flow/ViewMenuTutorial", &Canvas());
    ASSERT_NE(tutorialRoot, nullptr);
    ViewMenu* tutorial = tutorialRoot->GetComponent<ViewMenu>();
    Seconds(0.5);
    menu->Show();
    tutorial->Show();
    Seconds(0.5);
    Vars::Coins.SetValue(99999);
    int checked = 0;
    for (const char* language : {"English", "Russian"}) {
        Localization::ChangeLanguage(language);
        for (int xp : {0, 10}) {
            Vars::XpLevel.SetValue(xp);
            for (int m = 0; m < kLevelTypeCount; ++m) {
                const auto lt = static_cast<LevelType>(m);
                const int levels = Xp().GetLevelTypeTotalLevels(lt);
                for (int level = 1; level <= levels; level += xp == 0 ? 7 : 1) {
                    QuizModes::Of(lt).counter->SetValue(level);
                    menu->SelectLevelType(lt);
                    tutorial->UpdateTask();
                    Frame();
                    std::vector<Text*> texts;
                    menu->gameObject().GetComponentsInChildren(texts);
                    tutorial->gameObject().GetComponentsInChildren(texts);
                    for (Text* t : texts) {
                        ++checked;
                        EXPECT_FALSE(t->Overflows()) << language << " " << Name(lt) << " level " << level
                                                     << ": '" << t->text << "' in " << t->gameObject().Path();
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(ViewMenuTest, ChangeHeroReplacesTheFigureOnce) {
    Open();
    menu->animatorNoMoney = menu->postmanAnimator;
    GameObject* old = &menu->postmanAnimator->gameObject();
    GameObject* parent = old->Parent();
    auto other = GameObject::Instantiate(*old);
    other->name = "Hero_other";
    menu->ChangeHero(*other);
    Frame();
    ASSERT_NE(menu->postmanAnimator, nullptr);
    EXPECT_EQ(menu->postmanAnimator->gameObject().name, "Hero_other");
    EXPECT_EQ(menu->postmanAnimator->gameObject().Parent(), parent);
    EXPECT_EQ(parent->ChildCount(), 1);
    EXPECT_EQ(menu->animatorNoMoney, menu->postmanAnimator);
    Animator* now = menu->postmanAnimator;
    menu->ChangeHero(*other);
    Frame();
    EXPECT_EQ(menu->postmanAnimator, now) << "the same figure is not replaced";
    EXPECT_EQ(parent->ChildCount(), 1);
}

TEST_F(ViewMenuTest, SwipeIsOnlyLogged) {
    Open();
    const int task = Vars::ActiveTask.Value();
    struct Case {
        float dx;
        bool logged;
    };
    for (const Case c : {Case{150, true}, Case{60, false}}) {
        LogCapture log;
        backend.Push(InputEvent{InputEvent::Type::PointerMove, {300, 1500}});
        backend.Push(InputEvent{InputEvent::Type::PointerDown, {300, 1500}});
        Frame();
        backend.Push(InputEvent{InputEvent::Type::PointerMove, {300 + c.dx, 1500}});
        Frame();
        backend.Push(InputEvent{InputEvent::Type::PointerMove, {300 + c.dx + 5, 1500}});
        Frame();
        backend.Push(InputEvent{InputEvent::Type::PointerUp, {300 + c.dx + 5, 1500}});
        Frame();
        int swipes = 0;
        for (const auto& line : log.Lines()) swipes += line.text == "Swipe" ? 1 : 0;
        EXPECT_EQ(swipes, c.logged ? 1 : 0) << c.dx;
        EXPECT_EQ(Vars::ActiveTask.Value(), task);
    }
}

}  // namespace
