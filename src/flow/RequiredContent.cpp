/*
 * Collects what each content class reports about itself, then checks the loaded data for an
 * enabled country and for a level in each mode's list. It does not stop at the first problem, so
 * one start reports them together.
 */
#include "flow/RequiredContent.h"

#include "content/Geography.h"
#include "content/Groups.h"
#include "content/Levels.h"
#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "economy/DailyTasks.h"

namespace RequiredContent {

std::vector<std::string> Problems() {
    std::vector<std::string> problems;
    // An empty text means no problem and is dropped, which keeps the result empty when all checks
    // pass.
    auto add = [&](std::string problem) {
        if (!problem.empty()) problems.push_back(std::move(problem));
    };
    // Names the file by the path it was found at, or by its label when there is none.
    auto file = [](const auto& found, const std::string& label) { return found ? found->string() : label; };
    add(Geography::Problem());
    add(QuizValues::Problem());
    add(Levels::Problem());
    add(Groups::Problem());
    add(PlayerXP::Problem());
    add(DailyTasks::Problem());
    if (Geography* g = Geography::Instance(); g && g->ActiveCountries().empty())
        add(file(Geography::Found(), Geography::FileLabel()) + ": no country is enabled");
    if (Levels* levels = Levels::Instance()) {
        // Position 0 of a list is never asked, so a list needs two entries to hold a level.
        for (int i = 0; i < kLevelTypeCount; ++i) {
            const auto lt = static_cast<LevelType>(i);
            if (levels->GetList(lt).size() < 2)
                add(file(Levels::Found(), Levels::FileLabel()) + ": the list of " +
                    std::string(LevelTypeName(lt)) + " holds no level");
        }
    }
    return problems;
}

}  // namespace RequiredContent
