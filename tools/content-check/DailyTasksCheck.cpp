#include "DailyTasksCheck.h"

#include "engine/assets/JsonReader.h"

namespace daily_tasks_check {

void CheckNames(const nlohmann::json& document, const std::string& file,
                const std::set<std::string>& countries, std::vector<std::string>& problems) {
    auto names = document.find("FirstTaskCountries");
    if (names == document.end()) return;
    if (!names->is_array()) {
        problems.push_back(file + ": /FirstTaskCountries: expected a list of country names");
        return;
    }
    for (std::size_t i = 0; i < names->size(); ++i) {
        const std::string path = engine::JsonReader::Step("/FirstTaskCountries", i);
        const auto& n = (*names)[i];
        if (!n.is_string())
            problems.push_back(file + ": " + path + ": expected a country name");
        else if (!countries.count(n.get<std::string>()))
            problems.push_back(file + ": " + path + ": \"" + n.get<std::string>() +
                               "\" is not an enabled catalogue country");
    }
}

}  // namespace daily_tasks_check
