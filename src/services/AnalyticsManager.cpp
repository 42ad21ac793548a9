#include "services/AnalyticsManager.h"

#include <cstdio>

#include "engine/platform/Log.h"

namespace {

std::string Text(const AnalyticsManager::Value& v) {
    struct {
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return (*this)(static_cast<double>(f)); }
        std::string operator()(double d) const {
            char b[32];
            std::snprintf(b, sizeof b, "%g", d);
            return b;
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    } visitor;
    return std::visit(visitor, v);
}

void Write(const std::string& line) {
    engine::Log::Info("[Analytics] " + line);
}

}  // namespace

AnalyticsManager::ParamMap AnalyticsManager::AddParam(ParamMap dict, const std::string& key, Value value) {
    dict[key] = std::move(value);
    return dict;
}

int AnalyticsManager::MissionId(LevelType levelType, int levelNum) {
    switch (levelType) {
        case LevelType::Title_Logo:
            return levelNum + 1000;
        case LevelType::Category_Title:
            return levelNum + 2000;
        case LevelType::Logo_Country:
            return levelNum + 3000;
        case LevelType::Logo_Title:
            return levelNum + 4000;
        case LevelType::Birth_2Correct:
            return levelNum + 5000;
        case LevelType::Logo_Letters:
            return 0;
    }
    return 0;
}

AnalyticsManager::ParamMap AnalyticsManager::LevelTypeLevelToMissionId(ParamMap dict, LevelType levelType,
                                                                       int levelNum) {
    return AddParam(std::move(dict), "mission_id", MissionId(levelType, levelNum));
}

void AnalyticsManager::LogEvent(const std::string& eventKey, const ParamMap& dict) {
    if (!logEvents) return;
    std::string line = "event " + eventKey;
    for (const auto& [k, v] : dict) line += " " + k + "=" + Text(v);
    Write(line);
}

void AnalyticsManager::Init() {
    if (logEvents) Write("init (local only: nothing is sent)");
}

void AnalyticsManager::LogGamePurchase(const std::string& purchaseType, int coinsValue) {
    if (logEvents) Write("purchase " + purchaseType + " coins=" + std::to_string(coinsValue));
}

void AnalyticsManager::IncrementWinLose(bool win) {
    if (logEvents) Write(std::string("level ") + (win ? "won" : "lost"));
}
