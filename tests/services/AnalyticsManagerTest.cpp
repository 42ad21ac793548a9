#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "services/AnalyticsManager.h"

namespace {

TEST(AnalyticsManagerTest, MissionIdsPerMode) {
    struct Case {
        LevelType lt;
        int level, id;
    } cases[] = {{LevelType::Title_Logo, 1, 1001},     {LevelType::Category_Title, 7, 2007},
                 {LevelType::Logo_Country, 48, 3048},  {LevelType::Logo_Title, 12, 4012},
                 {LevelType::Birth_2Correct, 3, 5003}, {LevelType::Logo_Letters, 12, 0},
                 {static_cast<LevelType>(9), 12, 0}};
    for (const auto& c : cases) {
        auto p = AnalyticsManager::LevelTypeLevelToMissionId({}, c.lt, c.level);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(std::get<int>(p.at("mission_id")), c.id) << static_cast<int>(c.lt);
    }
}

TEST(AnalyticsManagerTest, AddParamReplacesAndChains) {
    auto p = AnalyticsManager::AddParam({}, "reward_id", "game_coins");
    EXPECT_EQ(p.size(), 1u);
    EXPECT_EQ(std::get<std::string>(p.at("reward_id")), "game_coins");
    p = AnalyticsManager::AddParam(AnalyticsManager::AddParam(p, "result", "Win"), "result", "Lost");
    EXPECT_EQ(p.size(), 2u);
    EXPECT_EQ(std::get<std::string>(p.at("result")), "Lost");
    p = AnalyticsManager::AddParam(p, "time", 12.5f);
    EXPECT_EQ(std::get<float>(p.at("time")), 12.5f);
}

TEST(AnalyticsManagerTest, LogsOnlyWhenAskedTo) {
    engine::LogCapture log;
    auto p = AnalyticsManager::AddParam(
        AnalyticsManager::LevelTypeLevelToMissionId({}, LevelType::Logo_Title, 12), "result", "Win");
    AnalyticsManager::LogEvent("Mission_Complete", p);
    AnalyticsManager::LogGamePurchase("hint", 10);
    EXPECT_TRUE(log.Lines().empty());
    AnalyticsManager::SetLogEvents(true);
    AnalyticsManager::LogEvent("Mission_Complete", p);
    AnalyticsManager::LogGamePurchase("pack_Logo_Title", 150);
    AnalyticsManager::IncrementWinLose(false);
    AnalyticsManager::SetLogEvents(false);
    EXPECT_TRUE(log.Contains("event Mission_Complete mission_id=4012 result=\"Win\""));
    EXPECT_TRUE(log.Contains("purchase pack_Logo_Title coins=150"));
    EXPECT_TRUE(log.Contains("level lost"));
}

}  // namespace
