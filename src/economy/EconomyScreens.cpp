#include "economy/EconomyScreens.h"

#include <algorithm>

#include "economy/DailyTasks.h"
#include "economy/ViewDailyBonus.h"
#include "economy/ViewResultTasks.h"
#include "economy/ViewShop.h"
#include "economy/ViewTasks.h"
#include "economy/ViewTasksAvailable.h"
#include "engine/platform/Log.h"
#include "flow/CanvasMain.h"
#include "flow/ViewMenu.h"

void ConnectEconomyScreens() {
    CanvasMain::hooks.completeTask = [](const CanvasMain::Task& t) {
        DailyTasks::Task task;
        task.levelType = t.levelType;
        task.CountryNames = t.countries;
        DailyTasks::CompleteTask(task);
    };
    CanvasMain::hooks.showTaskResult = [](bool win) {
        if (ViewResultTasks* v = ViewResultTasks::Instance()) v->Show(win);
    };
    CanvasMain::hooks.updateAllHeroes = [] { ViewShop::UpdateAllHeroes(); };
    ViewMenu::hooks.showTasksAvailable = [] {
        if (ViewTasksAvailable* v = ViewTasksAvailable::Instance()) v->Show();
    };
    // Tasks of the current batch not yet collected: the badge shows while none is.
    ViewMenu::hooks.availableTasks = [] {
        const DailyTasks::Day day = DailyTasks::GetAvailableTasks();
        return static_cast<int>(std::count_if(day.Tasks.begin(), day.Tasks.end(),
                                              [](const DailyTasks::Task& t) { return !t.IsCollected; }));
    };
    ViewMenu::hooks.tasksPerDay = [] {
        const DailyTasks* s = DailyTasks::Instance();
        return s ? s->TasksPerDay : DailyTasks{}.TasksPerDay;
    };
}

void ScreenButton::Awake() {
    if (auto* b = gameObject().GetComponent<engine::Button>())
        connections.Add(b->onClick.Add([this] { Open(); }));
}

namespace {
// The view of `object`; a view the opening did not switch on registers when first switched on.
template <class View>
View* Ensure(engine::GameObject* object) {
    if (!View::Instance() && object) object->SetActive(true);
    return View::Instance();
}
}  // namespace

void ScreenButton::Open() const {
    CanvasMain* flow = CanvasMain::Instance();
    if (screen == "Tasks") {
        if (auto* v = Ensure<ViewTasks>(flow ? flow->Tasks : nullptr)) v->Show();
    } else if (screen == "Shop") {
        if (auto* v = Ensure<ViewShop>(flow ? flow->Shop : nullptr)) v->Show();
    } else if (screen == "DailyBonus") {
        if (auto* v = Ensure<ViewDailyBonus>(flow ? flow->DailyBonus : nullptr)) v->Show();
    } else {
        engine::Log::Warning("ScreenButton: no screen called '" + screen + "'");
    }
}
