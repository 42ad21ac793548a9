// DailyTasksCheck: the country names the daily-task settings name themselves (the questions of
// the very first task) must be enabled catalogue countries, or the first task falls back to an
// ordinary draw and the authored list is silently unused.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace daily_tasks_check {

// Appends one line per problem, "<file>: <path>: ...". `countries`: the enabled catalogue names.
void CheckNames(const nlohmann::json& document, const std::string& file,
                const std::set<std::string>& countries, std::vector<std::string>& problems);

}  // namespace daily_tasks_check
