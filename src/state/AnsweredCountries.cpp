#include "state/AnsweredCountries.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/platform/Log.h"
#include "state/Vars.h"

namespace AnsweredCountries {
namespace {

// In the order answered, so the stored list reads as the player's history.
std::vector<std::string> ReadList() {
    const std::string text = Vars::AnsweredCountries.Value();
    if (text.empty()) return {};
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        engine::Log::Warning("AnsweredCountries is not a JSON array; it starts again");
        return {};
    }
    std::vector<std::string> out;
    for (const auto& e : doc)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}

}  // namespace

std::set<std::string> Read() {
    const std::vector<std::string> list = ReadList();
    return {list.begin(), list.end()};
}

void Add(const std::string& country) {
    if (country.empty()) return;
    std::vector<std::string> list = ReadList();
    if (std::find(list.begin(), list.end(), country) != list.end()) return;
    list.push_back(country);
    Vars::AnsweredCountries.SetValue(nlohmann::json(list).dump());
}

}  // namespace AnsweredCountries
