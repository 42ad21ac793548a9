#include "economy/DailyTasks.h"

#include <algorithm>
#include <cstdio>

#include "content/Geography.h"
#include "content/Levels.h"
#include "economy/CoinsMapper.h"
#include "economy/StoredTime.h"
#include "engine/assets/JsonReader.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "services/LevelTypeExtention.h"
#include "state/Vars.h"

using namespace std::chrono;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

hours Period(const DailyTasks& s) {
    return hours{std::max(1, s.TasksRefreshHours)};
}

// Whether the batch started at `lastDate` is the one in force at `now`. A start up to one
// period ahead of now (a clock set back a little) keeps the batch; a start further ahead
// would hold the tasks for days, so it counts as no batch.
bool IsCurrent(const DailyTasks& s, DailyTasks::Seconds lastDate, system_clock::time_point now) {
    return now < lastDate + Period(s) && lastDate <= now + Period(s);
}

std::vector<std::string> Draw(const Levels::List& list, int count, LevelType lt) {
    const int size = static_cast<int>(list.size());
    std::vector<int> positions;
    if (size < count) {
        engine::Log::Warning("DailyTasks: the level list of " + std::string(LevelTypeName(lt)) + " has " +
                             std::to_string(size) + " entries, fewer than the " + std::to_string(count) +
                             " questions of a task; the task takes them all");
        count = size;
    }
    std::vector<bool> taken(static_cast<std::size_t>(size), false);
    while (static_cast<int>(positions.size()) < count) {
        const int p = engine::Random::Range(0, size);
        if (taken[static_cast<std::size_t>(p)]) continue;
        taken[static_cast<std::size_t>(p)] = true;
        positions.push_back(p);
    }
    std::vector<std::string> names;
    names.reserve(positions.size());
    for (int p : positions) names.push_back(list[static_cast<std::size_t>(p)].Country);
    return names;
}

bool AllInCatalogue(const std::vector<std::string>& names) {
    Geography* geo = Geography::Instance();
    if (!geo || names.empty()) return false;
    for (const auto& name : names) {
        bool found = false;
        for (const auto& c : geo->ActiveCountries())
            if (c && c->Country == name) found = true;
        if (!found) return false;
    }
    return true;
}

}  // namespace

const DailyTasks& DailyTasks::Settings() {
    if (const DailyTasks* asset = Instance()) return *asset;
    static const DailyTasks defaults;
    return defaults;
}

int DailyTasks::Day::CollectedCount() const {
    return static_cast<int>(
        std::count_if(Tasks.begin(), Tasks.end(), [](const Task& t) { return t.IsCollected; }));
}

bool DailyTasks::Day::AllCollected() const {
    return !Tasks.empty() && CollectedCount() == static_cast<int>(Tasks.size());
}

bool DailyTasks::Day::ClaimTotalReward() {
    if (totalRewardClaimed || !AllCollected()) return false;
    totalRewardClaimed = true;
    Store(*this);
    CoinsMapper::Pay(Settings().RewardForAll);
    return true;
}

DailyTasks::Seconds DailyTasks::GetLastDate() {
    const DailyTasks& s = Settings();
    const int offset = engine::DeviceClock::Current().UtcOffsetMinutes();
    const auto localNow = engine::DeviceClock::Current().UtcNow() + minutes{offset};
    Seconds moment = floor<days>(localNow) - days{2} + hours{s.TasksStartDayHour};
    // "Not later than now": a batch made exactly at a renewal moment starts there.
    while (moment <= localNow) moment += Period(s);
    return moment - Period(s) - minutes{offset};
}

DailyTasks::Seconds DailyTasks::EndDate(Seconds lastDate) {
    return lastDate + Period(Settings());
}

std::string DailyTasks::CountdownText(Seconds endDate, system_clock::time_point now) {
    auto left = floor<milliseconds>(endDate - now);
    const auto cap = std::min<milliseconds>(Period(Settings()), hours{24} - seconds{1});
    left = std::clamp<milliseconds>(left, milliseconds{0}, cap);
    const hh_mm_ss<milliseconds> t{left};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", static_cast<int>(t.hours().count()),
                  static_cast<int>(t.minutes().count()), static_cast<int>(t.seconds().count()));
    return buf;
}

DailyTasks::Day DailyTasks::GenerateNewDayTasks(const Day* previousDay) {
    const DailyTasks& s = Settings();
    Day day;
    day.LastDate = GetLastDate();
    day.dayId = previousDay ? previousDay->dayId + 1 : 0;
    // The weights order the modes; the choice follows the fixed order below.
    std::vector<LevelType> modes;
    for (int m = 0; m < kLevelTypeCount && static_cast<int>(modes.size()) < s.TasksPerDay; ++m) {
        const auto lt = static_cast<LevelType>(m);
        if (previousDay && std::any_of(previousDay->Tasks.begin(), previousDay->Tasks.end(),
                                       [lt](const Task& t) { return t.levelType == lt; }))
            continue;
        modes.push_back(lt);
    }
    Levels* levels = Levels::Instance();
    for (LevelType lt : modes) {
        Task task;
        task.levelType = lt;
        if (levels) task.CountryNames = Draw(levels->GetList(lt), std::max(1, s.QuestionsInTasks), lt);
        if (task.CountryNames.empty()) {
            engine::Log::Warning("DailyTasks: no countries for a task of " + std::string(LevelTypeName(lt)));
            continue;
        }
        day.Tasks.push_back(std::move(task));
    }
    if (day.dayId == 0 && !day.Tasks.empty()) {
        if (AllInCatalogue(s.FirstTaskCountries))
            day.Tasks.front().CountryNames = s.FirstTaskCountries;
        else if (!s.FirstTaskCountries.empty())
            engine::Log::Warning(
                "DailyTasks: a first-task country is not in the catalogue; the task is drawn");
    }
    return day;
}

DailyTasks::Day DailyTasks::GetAvailableTasks() {
    const DailyTasks& s = Settings();
    const std::string stored = Vars::DailyTasksData.Value();
    std::optional<Day> previous;
    if (!stored.empty()) {
        std::string problem;
        previous = FromJson(stored, &problem);
        if (!previous)
            engine::Log::Warning("DailyTasks: the stored batch cannot be read (" + problem +
                                 "); a new one is made");
        else if (IsCurrent(s, previous->LastDate, engine::DeviceClock::Current().UtcNow()))
            return *previous;
    }
    Day day = GenerateNewDayTasks(previous ? &*previous : nullptr);
    Store(day);
    OnUpdateData.Raise(day);
    return day;
}

bool DailyTasks::CompleteTask(const Task& task) {
    Day day = GetAvailableTasks();
    for (auto& t : day.Tasks)
        if (t.SameTask(task)) {
            t.IsCompleted = true;
            Store(day);
            OnUpdateData.Raise(day);
            return true;
        }
    engine::Log::Error(kCompleteError);
    OnUpdateData.Raise(GetAvailableTasks());
    return false;
}

bool DailyTasks::CollectTask(const Task& task) {
    Day day = GetAvailableTasks();
    for (auto& t : day.Tasks)
        if (t.SameTask(task) && t.IsCompleted && !t.IsCollected) {
            t.IsCollected = true;
            Store(day);
            CoinsMapper::Pay(Settings().RewardPerTask);
            OnUpdateData.Raise(day);
            return true;
        }
    engine::Log::Error(kCollectError);
    OnUpdateData.Raise(GetAvailableTasks());
    return false;
}

void DailyTasks::Store(const Day& day) {
    Vars::DailyTasksData.SetValue(ToJson(day, engine::DeviceClock::Current().UtcOffsetMinutes()));
}

float DailyTasks::GetPercent(LevelType levelType) const {
    const auto i = static_cast<std::size_t>(levelType);
    return i < StartPercents.size() ? StartPercents[i] : 0.f;
}

float DailyTasks::GetPercent(LevelType levelType, float gameProgress) const {
    return (1.f - gameProgress) * GetPercent(levelType);
}

float DailyTasks::GetManagedPercent(LevelType levelType) const {
    Geography* geo = Geography::Instance();
    const float active = geo ? static_cast<float>(geo->ActiveCountries().size()) : 0.f;
    float weights[kLevelTypeCount];
    float sum = 0;
    for (int m = 0; m < kLevelTypeCount; ++m) {
        const auto lt = static_cast<LevelType>(m);
        const float progress =
            active > 0 ? static_cast<float>(LevelTypeExtention::Counter(lt).Value() - 1) / active : 0.f;
        weights[m] = GetPercent(lt, progress);
        sum += weights[m];
    }
    const int i = static_cast<int>(levelType);
    if (i < 0 || i >= kLevelTypeCount || sum <= 0) return 0.f;
    return weights[i] / sum;
}

std::string DailyTasks::ToJson(const Day& day, int offsetMinutes) {
    ordered_json tasks = ordered_json::array();
    for (const auto& t : day.Tasks) {
        ordered_json o;
        o["levelType"] = static_cast<int>(t.levelType);
        o["CountryNames"] = t.CountryNames;
        o["IsCompleted"] = t.IsCompleted;
        o["IsCollected"] = t.IsCollected;
        tasks.push_back(std::move(o));
    }
    ordered_json o;
    o["dayId"] = day.dayId;
    o["Tasks"] = std::move(tasks);
    o["totalRewardClaimed"] = day.totalRewardClaimed;
    o["newAvailableShow"] = day.newAvailableShow;
    o["LastDate"] = StoredTime::FormatLocalIso(day.LastDate, offsetMinutes);
    return o.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<DailyTasks::Day> DailyTasks::FromJson(const std::string& text, std::string* problem) {
    auto fail = [problem](std::string what) -> std::optional<Day> {
        if (problem) *problem = std::move(what);
        return std::nullopt;
    };
    std::string parseProblem;
    const json doc = engine::ParseJson(text, &parseProblem);
    if (!parseProblem.empty()) return fail(parseProblem);
    if (!doc.is_object()) return fail("not a JSON object");
    Day day;
    auto id = doc.find("dayId");
    if (id == doc.end() || !id->is_number_integer() || !engine::JsonReader::ToInt(*id, day.dayId) ||
        day.dayId < 0)
        return fail("dayId: expected a whole number of at least 0");
    for (const char* key : {"totalRewardClaimed", "newAvailableShow"}) {
        auto b = doc.find(key);
        if (b == doc.end() || !b->is_boolean()) return fail(std::string(key) + ": expected true or false");
    }
    day.totalRewardClaimed = doc["totalRewardClaimed"].get<bool>();
    day.newAvailableShow = doc["newAvailableShow"].get<bool>();
    auto date = doc.find("LastDate");
    if (date == doc.end() || !date->is_string()) return fail("LastDate: expected a date text");
    auto when = StoredTime::ParseLocalIso(date->get<std::string>());
    if (!when) return fail("LastDate: \"" + date->get<std::string>() + "\" is not a date with its offset");
    day.LastDate = *when;
    auto tasks = doc.find("Tasks");
    if (tasks == doc.end() || !tasks->is_array()) return fail("Tasks: expected an array");
    for (std::size_t i = 0; i < tasks->size(); ++i) {
        const json& t = (*tasks)[i];
        const std::string at = "Tasks/" + std::to_string(i);
        if (!t.is_object()) return fail(at + ": expected an object");
        Task task;
        int lt = -1;
        auto m = t.find("levelType");
        if (m == t.end() || !m->is_number_integer() || !engine::JsonReader::ToInt(*m, lt) || lt < 0 ||
            lt >= kLevelTypeCount)
            return fail(at + "/levelType: expected a mode from 0 to 5");
        task.levelType = static_cast<LevelType>(lt);
        auto names = t.find("CountryNames");
        if (names == t.end() || !names->is_array()) return fail(at + "/CountryNames: expected an array");
        for (const auto& n : *names) {
            if (!n.is_string()) return fail(at + "/CountryNames: expected names");
            task.CountryNames.push_back(n.get<std::string>());
        }
        auto completed = t.find("IsCompleted");
        auto collected = t.find("IsCollected");
        if (completed == t.end() || !completed->is_boolean() || collected == t.end() ||
            !collected->is_boolean())
            return fail(at + ": IsCompleted and IsCollected must be true or false");
        task.IsCompleted = completed->get<bool>();
        // Only a completed task can have been collected.
        task.IsCollected = collected->get<bool>() && task.IsCompleted;
        day.Tasks.push_back(std::move(task));
    }
    return day;
}

const DailyTasks::Count DailyTasks::kCounts[6] = {
    {"TasksPerDay", &DailyTasks::TasksPerDay, 1, kLevelTypeCount},  // one task per mode at most
    {"QuestionsInTasks", &DailyTasks::QuestionsInTasks, 1, 100},
    {"TasksRefreshHours", &DailyTasks::TasksRefreshHours, 1, 24 * 7},
    {"TasksStartDayHour", &DailyTasks::TasksStartDayHour, 0, 23},
    {"RewardPerTask", &DailyTasks::RewardPerTask, 0, 1000000000},
    {"RewardForAll", &DailyTasks::RewardForAll, 0, 1000000000},
};

std::unique_ptr<DailyTasks> DailyTasks::Read(const json& document, ContentReader& reader) {
    auto d = std::make_unique<DailyTasks>();
    for (const Count& c : kCounts) reader.Int(document, "", c.key, (*d).*c.field, c.min, c.max);
    if (const json* p = reader.Array(document, "", "StartPercents")) {
        for (std::size_t i = 0; i < p->size(); ++i) {
            float f = 0;
            if (!engine::JsonReader::ToFloat((*p)[i], f) || !(*p)[i].is_number())
                reader.Fail(ContentReader::Step("/StartPercents", i), "expected a number");
            d->StartPercents.push_back(f);
        }
    }
    if (const json* names = reader.Array(document, "", "FirstTaskCountries")) {
        for (std::size_t i = 0; i < names->size(); ++i) {
            if ((*names)[i].is_string())
                d->FirstTaskCountries.push_back((*names)[i].get<std::string>());
            else
                reader.Fail(ContentReader::Step("/FirstTaskCountries", i), "expected a country name");
        }
    }
    return d;
}
