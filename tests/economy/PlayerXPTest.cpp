#include <gtest/gtest.h>

#include "../services/ServicesFixture.h"
#include "content/PlayerXP.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/MenuXPContainer.h"

namespace {

class PlayerXPTest : public ServicesFixture {
protected:
    std::vector<std::pair<int, int>> changes;
    std::vector<LevelType> opened;
    engine::Connection a;
    engine::Connection b;
    void SetUp() override {
        ServicesFixture::SetUp();
        auto table = std::make_unique<PlayerXP>();
        table->settings = {10, 20, 30};
        table->gameTypeOpening = {{LevelType::Title_Logo, 0, -1},
                                  {LevelType::Logo_Country, 2, -1},
                                  {LevelType::Logo_Title, 100, 150}};
        table->gameLevelTypeProgresses = {{LevelType::Logo_Title, 48}};
        PlayerXP::ReplaceInstance(std::move(table));
        a = PlayerXP::OnXpChanged.Add([this](int l, int x) { changes.emplace_back(l, x); });
        b = PlayerXP::OnNewLevelTypeAvailable.Add([this](LevelType lt) { opened.push_back(lt); });
    }
    void TearDown() override {
        a.Reset();
        b.Reset();
        PlayerXP::DropInstance();
        ServicesFixture::TearDown();
    }
    bool Add(int level, int xp, int add, bool newLevel = false) {
        Vars::XpLevel.SetValue(level);
        Vars::XpCollected.SetValue(xp);
        changes.clear();
        opened.clear();
        return PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, add, newLevel);
    }
};

TEST_F(PlayerXPTest, AddXpLevelsUpCarriesTheSurplusAndCaps) {
    struct Case {
        int level, xp, add;
        bool result;
        int endLevel, endXp;
        std::vector<LevelType> opened;
    } cases[] = {
        {0, 5, 30, true, 2, 5, {LevelType::Logo_Country}},  // 10 then 20; the mode of level 2
        {0, 0, 0, false, 0, 0, {}},
        {1, 5, -9, false, 1, -4, {}},                        // points may go below 0; the level stays
        {7, 0, 65, true, 9, 5, {}},                          // beyond the table the last threshold repeats
        {99, 0, 95, true, 100, 0, {LevelType::Logo_Title}},  // capped: 0 points at 100
        {100, 0, 31, true, 100, 0, {LevelType::Logo_Title}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Add(c.level, c.xp, c.add), c.result) << c.level << " + " << c.add;
        EXPECT_EQ(Vars::XpLevel.Value(), c.endLevel) << c.level << " + " << c.add;
        EXPECT_EQ(Vars::XpCollected.Value(), c.endXp) << c.level << " + " << c.add;
        EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{c.endLevel, c.endXp}}));
        EXPECT_EQ(opened, c.opened) << c.level << " + " << c.add;
    }
    EXPECT_TRUE(Add(0, 0, 0, true));  // a pending level-up announces the mode of the level
    EXPECT_EQ(opened, std::vector<LevelType>{LevelType::Title_Logo});
    EXPECT_EQ(PlayerXP::Instance()->GetLevelTypeTotalLevels(LevelType::Logo_Title), 48);
    EXPECT_EQ(PlayerXP::Instance()->GetLevelTypeTotalLevels(LevelType::Logo_Letters), 100);
}

TEST_F(PlayerXPTest, ABadTableNeverLoopsForEver) {
    for (std::vector<int> settings : {std::vector<int>{}, std::vector<int>{10, 0}}) {
        PlayerXP::Instance()->settings = settings;
        engine::LogCapture log;
        Add(1, 0, 50);
        EXPECT_EQ(Vars::XpCollected.Value(), 50);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
}

TEST_F(PlayerXPTest, TheShippedTableLoads) {
    PlayerXP::DropInstance();
    const PlayerXP* xp = PlayerXP::Instance();
    ASSERT_NE(xp, nullptr);
    EXPECT_EQ(xp->settings.size(), 19u);
    EXPECT_EQ(xp->Need(50), 150);
    ASSERT_EQ(xp->gameTypeOpening.size(), 6u);
    EXPECT_EQ(xp->gameTypeOpening[5].levelType, LevelType::Logo_Letters);
    EXPECT_EQ(xp->gameTypeOpening[5].coinsPrice, 300);
    // The independence list holds only the countries with a dated independence.
    EXPECT_EQ(xp->GetLevelTypeTotalLevels(LevelType::Birth_2Correct), 38);
}

class MenuXPContainerTest : public PlayerXPTest {
protected:
    MenuXPContainer* view = nullptr;
    engine::Text* level = nullptr;
    engine::Text* xp = nullptr;
    engine::Image* bar = nullptr;
    engine::GameObject* root = nullptr;
    void Make(bool animated) {
        root = Canvas().CreateChild("XP");
        root->SetActive(false);
        level = root->CreateChild("Level")->AddComponent<engine::Text>();
        xp = root->CreateChild("Xp")->AddComponent<engine::Text>();
        bar = root->CreateChild("Bar")->AddComponent<engine::Image>();
        view = root->AddComponent<MenuXPContainer>();
        view->txtLevel = level;
        view->txtXp = xp;
        view->imgProgress = bar;
        view->animateOnEnable = animated;
        root->SetActive(true);
    }
};

TEST_F(MenuXPContainerTest, PlainDisplayFollowsEveryChange) {
    Vars::XpLevel.SetValue(1);
    Vars::XpCollected.SetValue(12);
    Make(false);
    EXPECT_EQ(level->text, "1");
    EXPECT_EQ(xp->text, "12/20");
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.6f);
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, 10);
    EXPECT_EQ(level->text, "2");
    EXPECT_EQ(xp->text, "2/30");
}

TEST_F(MenuXPContainerTest, AnimatedDisplayFillsAcrossALevelUp) {
    PlayerXP::Instance()->settings = {10, 20, 30, 40};
    Vars::XpLevel.SetValue(3);
    Vars::XpCollected.SetValue(35);
    Make(true);
    root->SetActive(false);
    Vars::XpLevel.SetValue(4);
    Vars::XpCollected.SetValue(6);
    root->SetActive(true);
    Seconds(1.4);
    EXPECT_EQ(xp->text, "35/40");  // waits 1.5 s first
    Seconds(0.2 + 0.3);
    EXPECT_EQ(level->text, "3");
    EXPECT_EQ(xp->text.substr(xp->text.find('/')), "/40");
    Seconds(0.4);  // 5 points × 0.12 s
    EXPECT_EQ(level->text, "4");
    Seconds(6 * 0.12 + 0.1);
    EXPECT_EQ(xp->text, "6/40");
    EXPECT_FLOAT_EQ(bar->fillAmount, 6.f / 40);
}

TEST_F(MenuXPContainerTest, NoDifferenceShowsTheEndAtOnce) {
    Vars::XpLevel.SetValue(2);
    Vars::XpCollected.SetValue(9);
    Make(true);
    root->SetActive(false);
    Vars::XpCollected.SetValue(4);  // points went down
    root->SetActive(true);
    Seconds(1.55);
    EXPECT_EQ(xp->text, "4/30");
    EXPECT_EQ(view->prevXp, 4);
}

}  // namespace
