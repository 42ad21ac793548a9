// AnalyticsManager: where the game reports named events with their parameters, coin
// purchases and the won/lost counter. No analytics back end is connected and nothing leaves
// the device: the calls return at once. For maintainers, SetLogEvents(true) (the app's
// --log-analytics option) writes each call to the log as one information line.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "content/LevelType.h"

class AnalyticsManager {
public:
    using Value = std::variant<int, float, double, std::string>;
    using ParamMap = std::map<std::string, Value>;

    // A new, empty parameter map.
    static ParamMap Params() { return {}; }
    // Adds `key` (replacing a value already there) and returns the map, for chaining.
    static ParamMap AddParam(ParamMap dict, const std::string& key, Value value);
    // Adds "mission_id": levelNum + 1000 × (mode + 1) for the first five modes; 0 for Logo_Letters.
    static ParamMap LevelTypeLevelToMissionId(ParamMap dict, LevelType levelType, int levelNum);
    static int MissionId(LevelType levelType, int levelNum);

    static void LogEvent(const std::string& eventKey, const ParamMap& dict = {});
    static void Init();
    static void LogGamePurchase(const std::string& purchaseType, int coinsValue);
    static void IncrementWinLose(bool win);

    // Off by default; never changes what the game does.
    static void SetLogEvents(bool on) { logEvents = on; }
    static bool LogsEvents() { return logEvents; }

private:
    static inline bool logEvents = false;
};
