#include <gtest/gtest.h>

#include <set>

#include "../services/ServicesFixture.h"
#include "DailyTasksCheck.h"
#include "content/Levels.h"
#include "economy/DailyTasks.h"
#include "economy/StoredTime.h"

using namespace std::chrono;

namespace {

using Day = DailyTasks::Day;
using Task = DailyTasks::Task;

sys_seconds At(int y, int mo, int d, int h, int mi = 0, int s = 0) {
    return sys_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

class DailyTasksTest : public ServicesFixture {
protected:
    int events = 0;
    engine::Connection sub;
    void SetUp() override {
        ServicesFixture::SetUp();
        sub = DailyTasks::OnUpdateData.Add([this](const Day&) { ++events; });
    }
    void TearDown() override {
        sub.Reset();
        DailyTasks::DropInstance();
        Levels::DropInstance();
        ServicesFixture::TearDown();
    }
    // Puts the clock at a local time in a zone (minutes east of UTC).
    void Local(sys_seconds local, int offset = 0) {
        clock.SetOffsetMinutes(offset);
        clock.Set(local - minutes{offset});
    }
    std::vector<LevelType> Modes(const Day& d) {
        std::vector<LevelType> m;
        for (const auto& t : d.Tasks) m.push_back(t.levelType);
        return m;
    }
    static std::unique_ptr<DailyTasks> Settings() { return std::make_unique<DailyTasks>(); }
};

// The latest renewal moment not later than now, in local time, across zones and the UTC day.
TEST_F(DailyTasksTest, RenewalMomentsFollowTheLocalClock) {
    struct Case {
        sys_seconds local;
        int offset;
        sys_seconds expectedLocalStart;
    } cases[] = {
        {At(2026, 3, 2, 9, 30), 0, At(2026, 3, 2, 2)},
        {At(2026, 3, 2, 10, 0, 0), 0, At(2026, 3, 2, 10)},  // exactly at a renewal moment
        {At(2026, 3, 2, 9, 59, 59), 0, At(2026, 3, 2, 2)},
        {At(2026, 3, 2, 18, 0, 0), 0, At(2026, 3, 2, 18)},
        {At(2026, 3, 2, 2, 0, 0), 0, At(2026, 3, 2, 2)},
        {At(2026, 3, 2, 1, 59, 59), 0, At(2026, 3, 1, 18)},
        {At(2026, 3, 2, 0, 0, 0), 0, At(2026, 3, 1, 18)},
        {At(2026, 3, 2, 10, 0, 0), 180, At(2026, 3, 2, 10)},  // 07:00 UTC
        {At(2026, 3, 2, 0, 30), 60, At(2026, 3, 1, 18)},      // 23:30 UTC the day before
        {At(2026, 3, 1, 20, 0), -300, At(2026, 3, 1, 18)},    // 01:00 UTC the next day
        {At(2026, 3, 1, 1, 0), 330, At(2026, 2, 28, 18)},     // half-hour zone, month boundary
        {At(2024, 3, 1, 1, 0), 0, At(2024, 2, 29, 18)},       // leap day
    };
    for (const auto& c : cases) {
        Local(c.local, c.offset);
        EXPECT_EQ(DailyTasks::GetLastDate(), c.expectedLocalStart - minutes{c.offset})
            << StoredTime::FormatLocalIso(c.local - minutes{c.offset}, c.offset);
    }
}

TEST_F(DailyTasksTest, FirstBatchIsStoredWithFixedCountriesAndLocalIsoDate) {
    Local(At(2026, 3, 2, 9, 30), 60);
    const Day d = DailyTasks::GetAvailableTasks();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(d.dayId, 0);
    EXPECT_EQ(Modes(d),
              (std::vector{LevelType::Title_Logo, LevelType::Category_Title, LevelType::Logo_Country}));
    EXPECT_EQ(d.Tasks[0].CountryNames,
              (std::vector<std::string>{"France", "Japan", "Brazil", "Canada", "Egypt"}));
    ASSERT_EQ(d.Tasks[1].CountryNames.size(), 6u);
    EXPECT_EQ(DailyTasks::CountdownText(DailyTasks::EndDate(d.LastDate), clock.UtcNow()), "00:30:00");
    const std::string stored = Vars::DailyTasksData.Value();
    EXPECT_EQ(
        stored.find(R"({"dayId":0,"Tasks":[{"levelType":0,"CountryNames":["France","Japan")), 0u) << stored;
    EXPECT_NE(stored.find(R"("IsCompleted":false,"IsCollected":false})"),
        std::string::npos);
    EXPECT_NE(
        stored.find(
            R"(],"totalRewardClaimed":false,"newAvailableShow":false,"LastDate":"2026-03-02T02:00:00+01:00"})"),
        std::string::npos)
        << stored;
    // Read again: the same batch, no new event.
    const Day again = DailyTasks::GetAvailableTasks();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(again.LastDate, d.LastDate);
    EXPECT_TRUE(again.Tasks[1].SameTask(d.Tasks[1]));
}

TEST_F(DailyTasksTest, BatchesRenewAtTheMomentAndAlternateModes) {
    Local(At(2026, 3, 2, 9, 30));
    DailyTasks::GetAvailableTasks();
    Local(At(2026, 3, 2, 9, 59, 59));
    EXPECT_EQ(DailyTasks::GetAvailableTasks().dayId, 0);
    Local(At(2026, 3, 2, 10, 0, 0));
    const Day second = DailyTasks::GetAvailableTasks();
    EXPECT_EQ(second.dayId, 1);
    EXPECT_EQ(second.LastDate, At(2026, 3, 2, 10));
    EXPECT_EQ(Modes(second),
              (std::vector{LevelType::Logo_Title, LevelType::Birth_2Correct, LevelType::Logo_Letters}));
    EXPECT_EQ(DailyTasks::GetAvailableTasks().dayId, 1);  // born current, not expired
    EXPECT_EQ(events, 2);
    Local(At(2026, 3, 2, 18, 0, 1));
    const Day third = DailyTasks::GetAvailableTasks();
    EXPECT_EQ(third.dayId, 2);
    EXPECT_EQ(Modes(third),
              (std::vector{LevelType::Title_Logo, LevelType::Category_Title, LevelType::Logo_Country}));
    EXPECT_NE(third.Tasks[0].CountryNames,
              (std::vector<std::string>{"France", "Japan", "Brazil", "Canada", "Egypt"}));
    EXPECT_EQ(third.Tasks[0].CountryNames.size(), 6u);
}

TEST_F(DailyTasksTest, ClockSetBackKeepsTheBatchAndCapsTheCountdown) {
    Local(At(2026, 3, 2, 10, 0));
    const Day d = DailyTasks::GetAvailableTasks();
    const auto end = DailyTasks::EndDate(d.LastDate);
    struct Case {
        sys_seconds local;
        int dayId;
        const char* countdown;
    } cases[] = {
        {At(2026, 3, 2, 17, 59, 59), 0, "00:00:01"},
        {At(2026, 3, 2, 9, 0), 0, "08:00:00"},  // an hour back: same batch, time held at one period
        {At(2026, 3, 2, 2, 0), 0, "08:00:00"},  // one period back: still kept
        {At(2026, 3, 1, 10, 0), 1, nullptr},    // a day back: the tasks would stand still, so renew
    };
    for (const auto& c : cases) {
        Local(c.local);
        EXPECT_EQ(DailyTasks::GetAvailableTasks().dayId, c.dayId) << StoredTime::FormatUtc(c.local);
        if (c.countdown) {
            EXPECT_EQ(DailyTasks::CountdownText(end, clock.UtcNow()), c.countdown);
        }
    }
    // Past the end the text rests at zero rather than wrapping to 23:59:59.
    EXPECT_EQ(DailyTasks::CountdownText(end, end + seconds{5}), "00:00:00");
    EXPECT_EQ(DailyTasks::CountdownText(end, end - milliseconds{1500}), "00:00:01");
}

TEST_F(DailyTasksTest, MalformedStoredBatchGivesANewBatchAndOneWarning) {
    Local(At(2026, 3, 2, 11, 0));
    const std::string good =
        R"({"dayId":4,"Tasks":[{"levelType":3,"CountryNames":["France"],"IsCompleted":true,"IsCollected":false}],)"
        R"("totalRewardClaimed":false,"newAvailableShow":false,"LastDate":"2026-03-02T10:00:00+00:00"})";
    Vars::DailyTasksData.SetValue(good);
    EXPECT_EQ(DailyTasks::GetAvailableTasks().dayId, 4);
    for (std::string bad : {
             std::string("not json"),
             std::string("[]"),
             std::string(R"({"dayId":4})"),
             std::string(good).replace(good.find("2026-03-02T10:00:00+00:00"), 25, "03/02/2026 10:00:00"),
             std::string(good).replace(good.find("+00:00"), 6, ""),
             std::string(good).replace(good.find(R"("levelType":3)"), 13, R"("levelType":6)"),
             std::string(good).replace(good.find(R"("levelType":3)"), 13, R"("levelType":-1)"),
             std::string(good).replace(good.find(R"(["France"])"), 10, R"([7])"),
             std::string(good).replace(good.find(R"("IsCompleted":true)"), 18, R"("IsCompleted":1)"),
             std::string(good).replace(good.find(R"("dayId":4)"), 9, R"("dayId":"4")"),
             std::string(200, '['),
         }) {
        Vars::DailyTasksData.SetValue(bad);
        engine::LogCapture log;
        const Day d = DailyTasks::GetAvailableTasks();
        EXPECT_EQ(d.dayId, 0) << bad;
        EXPECT_EQ(d.Tasks.size(), 3u) << bad;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << bad;
        log.Clear();
        DailyTasks::GetAvailableTasks();  // now stored soundly: no further warning
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << bad;
    }
}

TEST_F(DailyTasksTest, CollectPaysOnlyACompletedUncollectedTaskOnce) {
    Local(At(2026, 3, 2, 11, 0));
    const Day d = DailyTasks::GetAvailableTasks();
    engine::LogCapture log;
    EXPECT_FALSE(DailyTasks::CollectTask(d.Tasks[0]));  // not completed
    EXPECT_TRUE(log.Contains(DailyTasks::kCollectError));
    EXPECT_EQ(Vars::Coins.Value(), 0);
    for (const auto& t : d.Tasks) EXPECT_TRUE(DailyTasks::CompleteTask(t));
    Day now = DailyTasks::GetAvailableTasks();
    EXPECT_FALSE(now.ClaimTotalReward());  // completed but not collected
    EXPECT_TRUE(DailyTasks::CollectTask(d.Tasks[0]));
    EXPECT_TRUE(DailyTasks::CollectTask(d.Tasks[1]));
    EXPECT_EQ(Vars::Coins.Value(), 40);
    EXPECT_FALSE(DailyTasks::CollectTask(d.Tasks[1]));  // already collected
    EXPECT_EQ(Vars::Coins.Value(), 40);
    now = DailyTasks::GetAvailableTasks();
    EXPECT_EQ(now.CollectedCount(), 2);
    EXPECT_FALSE(now.ClaimTotalReward());
    EXPECT_TRUE(DailyTasks::CollectTask(d.Tasks[2]));
    now = DailyTasks::GetAvailableTasks();
    EXPECT_TRUE(now.ClaimTotalReward());
    EXPECT_EQ(Vars::Coins.Value(), 80);
    Day reloaded = DailyTasks::GetAvailableTasks();
    EXPECT_TRUE(reloaded.totalRewardClaimed);
    EXPECT_FALSE(reloaded.ClaimTotalReward());
    EXPECT_EQ(Vars::Coins.Value(), 80);
}

TEST_F(DailyTasksTest, TasksAreFoundByModeAndNamesNotByNamesAlone) {
    Local(At(2026, 3, 2, 11, 0));
    const Day d = DailyTasks::GetAvailableTasks();
    Task other = d.Tasks[1];
    other.levelType = LevelType::Title_Logo;  // same names, another mode
    engine::LogCapture log;
    EXPECT_FALSE(DailyTasks::CompleteTask(other));
    EXPECT_TRUE(log.Contains(DailyTasks::kCompleteError));
    for (const auto& t : DailyTasks::GetAvailableTasks().Tasks) EXPECT_FALSE(t.IsCompleted);
}

TEST_F(DailyTasksTest, BatchRenewedDuringTheLevelMarksNothing) {
    Local(At(2026, 3, 2, 9, 50));
    const Task playing = DailyTasks::GetAvailableTasks().Tasks[1];
    Local(At(2026, 3, 2, 10, 5));
    engine::LogCapture log;
    const int before = events;
    EXPECT_FALSE(DailyTasks::CompleteTask(playing));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().back().text, "Message Error complete day task! Try again");
    EXPECT_EQ(events, before + 2);  // the new batch, then the refresh after the failure
    for (const auto& t : DailyTasks::GetAvailableTasks().Tasks) EXPECT_FALSE(t.IsCompleted);
}

TEST_F(DailyTasksTest, EmptyBatchPaysNoBatchReward) {
    Day empty;
    EXPECT_FALSE(empty.AllCollected());
    EXPECT_FALSE(empty.ClaimTotalReward());
    EXPECT_EQ(Vars::Coins.Value(), 0);
}

TEST_F(DailyTasksTest, DrawsDistinctPositionsAndCopesWithShortLists) {
    auto levels = std::make_unique<Levels>();
    for (const char* c : {"France", "Japan", "Brazil"}) levels->list.push_back({c});
    for (const char* c : {"France", "Japan", "Brazil", "Canada", "Egypt", "Italy", "India", "Mexico"})
        levels->listCatagoryTitle.push_back({c});
    Levels::ReplaceInstance(std::move(levels));
    auto s = Settings();
    s->FirstTaskCountries = {"France", "Atlantis"};  // one name outside the catalogue
    DailyTasks::ReplaceInstance(std::move(s));
    Local(At(2026, 3, 2, 11, 0));
    engine::LogCapture log;
    const Day d = DailyTasks::GetAvailableTasks();
    ASSERT_EQ(d.Tasks.size(), 3u);
    // Title_Logo's list holds 3: the task takes all three, each once, instead of drawing for ever.
    auto first = d.Tasks[0].CountryNames;
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()),
              (std::set<std::string>{"France", "Japan", "Brazil"}));
    EXPECT_EQ(first.size(), 3u);
    EXPECT_TRUE(log.Contains("fewer than the 6 questions"));
    EXPECT_TRUE(log.Contains("first-task country is not in the catalogue"));
    const auto& second = d.Tasks[1].CountryNames;
    EXPECT_EQ(second.size(), 6u);
    EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), 6u);
}

TEST_F(DailyTasksTest, ManagedPercentsFollowProgressAndSumToOne) {
    auto s = Settings();
    s->StartPercents = {1, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
    DailyTasks::ReplaceInstance(std::move(s));
    const DailyTasks& d = *DailyTasks::Instance();
    EXPECT_FLOAT_EQ(d.GetPercent(LevelType::Logo_Country), 0.8f);
    EXPECT_FLOAT_EQ(d.GetPercent(LevelType::Logo_Country, 0.25f), 0.6f);
    float sum = 0;
    for (int m = 0; m < kLevelTypeCount; ++m) sum += d.GetManagedPercent(static_cast<LevelType>(m));
    EXPECT_NEAR(sum, 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(d.GetManagedPercent(LevelType::Title_Logo), 1.f / 4.5f);  // every mode at level 1
}

TEST(StoredTimeTest, InvariantFormRoundTripsAndOlderFormsRead) {
    const auto t = At(2024, 3, 7, 14, 5, 9);
    EXPECT_EQ(StoredTime::FormatUtc(t), "2024-03-07T14:05:09Z");
    EXPECT_EQ(StoredTime::FormatLocalIso(t, 60), "2024-03-07T15:05:09+01:00");
    EXPECT_EQ(StoredTime::FormatLocalIso(t, -330), "2024-03-07T08:35:09-05:30");
    struct Case {
        const char* text;
        std::optional<sys_seconds> utc;
    } cases[] = {
        {"2024-03-07T14:05:09Z", t},
        {"2024-03-07T15:05:09+01:00", t},
        {"2024-03-07T14:05:09.1234567Z", t},
        {"2024-03-07 14:05:09", t},
        {"03/07/2024 14:05:09", t},  // invariant culture
        {"3/7/2024 2:05:09 PM", t},  // US English
        {"3/7/2024 12:05:09 AM", At(2024, 3, 7, 0, 5, 9)},
        {"07.03.2024 14:05:09", t},  // Russian, German
        {"7.3.2024 14:05:09", t},
        {"25/03/2024 14:05:09", At(2024, 3, 25, 14, 5, 9)},  // day first where it cannot be a month
        {"", std::nullopt},
        {"02/30/2024 00:00:00", std::nullopt},
        {"2024-13-07T14:05:09Z", std::nullopt},
        {"2024-03-07T24:05:09Z", std::nullopt},
        {"3/7/2024 13:05:09 PM", std::nullopt},
        {"2024-03-07T14:05:09+01", std::nullopt},
        {"2024-03-07T14:05:09Z ", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(StoredTime::ParseUtc(c.text), c.utc) << c.text;
    EXPECT_EQ(StoredTime::ParseLocalIso("2024-03-07T15:05:09+01:00"), t);
    EXPECT_EQ(StoredTime::ParseLocalIso("2024-03-07T15:05:09"), std::nullopt);  // no offset
}

TEST(DailyTasksCheckTest, FirstTaskNamesMustBeEnabledCatalogueCountries) {
    const std::set<std::string> countries{"France", "Japan"};
    struct Case {
        const char* doc;
        std::vector<std::string> problems;
    } cases[] = {
        {R"({"FirstTaskCountries":["France","Japan"]})", {}},
        {R"({})", {}},
        {R"({"FirstTaskCountries":["France","Apple",3]})",
         {"f: /FirstTaskCountries/1: \"Apple\" is not an enabled catalogue country",
          "f: /FirstTaskCountries/2: expected a country name"}},
        {R"({"FirstTaskCountries":"France"})", {"f: /FirstTaskCountries: expected a list of country names"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        daily_tasks_check::CheckNames(nlohmann::json::parse(c.doc), "f", countries, problems);
        EXPECT_EQ(problems, c.problems) << c.doc;
    }
}

}  // namespace
