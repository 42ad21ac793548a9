// DailyTasks: the daily-task batches. A batch (Day) holds one task per mode; a task is a
// level whose questions are a fixed list of countries drawn when the batch is made. Batches
// renew every TasksRefreshHours hours on a clock anchored at TasksStartDayHour (02:00, 10:00
// and 18:00 with the shipped values) and alternate their modes. The current batch is stored
// as JSON in Vars::DailyTasksData. The settings are a configuration asset
// (data/assets/DailyTasks.json), reached as DailyTasks::Instance(); the operations are static.
// Used by the menu (badge, notice), the tasks screen, the flow controller (task levels).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/AssetSingleton.h"
#include "content/LevelType.h"
#include "engine/platform/Event.h"

class DailyTasks : public AssetSingleton<DailyTasks> {
public:
    static constexpr const char* kAssetName = "DailyTasks";
    using Seconds = std::chrono::sys_seconds;

    class Task {
    public:
        LevelType levelType = LevelType::Title_Logo;
        std::vector<std::string> CountryNames;  // the questions, in order
        bool IsCompleted = false;
        bool IsCollected = false;

        // The same task: same mode and the same names in the same order.
        bool SameTask(const Task& other) const {
            return levelType == other.levelType && CountryNames == other.CountryNames;
        }
    };

    class Day {
    public:
        int dayId = 0;
        std::vector<Task> Tasks;
        bool totalRewardClaimed = false;
        bool newAvailableShow = false;
        Seconds LastDate{};  // the start of the batch's validity (an instant; stored as local time)

        int CollectedCount() const;
        // Every task collected; false for an empty batch, which has nothing to reward.
        bool AllCollected() const;
        // Marks the batch reward collected and pays RewardForAll, only when every task is
        // collected and the reward is not yet; false otherwise. Stores the batch.
        bool ClaimTotalReward();
    };

    // Raised when a batch is created or a task changes state.
    static inline engine::Event<const Day&> OnUpdateData;

    int TasksPerDay = 3;
    int QuestionsInTasks = 6;
    int TasksRefreshHours = 8;
    int TasksStartDayHour = 10;
    int RewardPerTask = 20;
    int RewardForAll = 20;

    // The whole numbers of the settings with the range the game can use, one row each: the
    // reader and the content check both go by it.
    struct Count {
        const char* key;
        int DailyTasks::*field;
        int min, max;
    };
    static const Count kCounts[6];
    std::vector<float> StartPercents;
    // The questions of the very first task, so that a new player meets well-known countries.
    // A name missing from the catalogue makes the first task an ordinary draw.
    std::vector<std::string> FirstTaskCountries;

    static constexpr const char* kCompleteError = "Message Error complete day task! Try again";
    static constexpr const char* kCollectError = "Message Error collect day task! Try again";

    // The current batch, made and stored when there is none, the stored one expired or cannot
    // be read. A fresh copy on every call.
    static Day GetAvailableTasks();
    // Marks the task of the current batch completed; false (and the error log line) when the
    // current batch has no such task.
    static bool CompleteTask(const Task& task);
    // Marks a completed, uncollected task of the current batch collected and pays
    // RewardPerTask; false (error log line, nothing paid) otherwise.
    static bool CollectTask(const Task& task);
    static Day GenerateNewDayTasks(const Day* previousDay);
    // The start of the current renewal period: the latest renewal moment not later than now.
    static Seconds GetLastDate();
    // When the batch started at `lastDate` ends.
    static Seconds EndDate(Seconds lastDate);
    // The time left until `endDate`, as "HH:mm:ss", held between 0 and one period so that a
    // clock set back never shows a wrapped or overlong time.
    static std::string CountdownText(Seconds endDate, std::chrono::system_clock::time_point now);

    float GetPercent(LevelType levelType) const;
    float GetPercent(LevelType levelType, float gameProgress) const;
    float GetManagedPercent(LevelType levelType) const;

    // The stored form, members in the stored order.
    static std::string ToJson(const Day& day, int offsetMinutes);
    // Nothing, with the reason, for any malformed batch.
    static std::optional<Day> FromJson(const std::string& text, std::string* problem = nullptr);

    static std::unique_ptr<DailyTasks> Read(const nlohmann::json& document, ContentReader& reader);

private:
    static void Store(const Day& day);
    // The settings in use: the asset, or a freshly made one when it cannot be loaded.
    static const DailyTasks& Settings();
};
