#include "economy/TaskContainer.h"

#include "economy/ViewTasks.h"
#include "services/LevelTypeExtention.h"
#include "ui/Navigator.h"

void TaskContainer::Reflect(engine::FieldVisitor& v) {
    v.Field("goAvailable", goAvailable);
    v.Field("goCompleted", goCompleted);
    v.Field("goCollected", goCollected);
    v.Field("button", button);
    v.Field("texts", texts);
    v.Field("txtRewards", txtRewards);
    v.RequiredField("txtQuestions", txtQuestions);
}

void TaskContainer::Awake() {
    if (!button) button = gameObject().GetComponent<engine::Button>();
    if (button) {
        button->RemoveAllListeners();
        connections.Add(button->onClick.Add([this] { OnClick(); }));
    }
}

void TaskContainer::SetTask(const DailyTasks::Task& value) {
    task = value;
    for (engine::GameObject* look : {goAvailable, goCompleted, goCollected})
        if (look) look->SetActive(false);
    const std::string name = LevelTypeExtention::Localize(task.levelType);
    for (engine::Text* t : texts)
        if (t) t->SetText(name);
    txtQuestions->SetText(std::to_string(task.CountryNames.size()));
    engine::GameObject* look = !task.IsCompleted   ? goAvailable
                               : !task.IsCollected ? goCompleted
                                                   : goCollected;
    if (look) look->SetActive(true);
    const DailyTasks* settings = DailyTasks::Instance();
    const std::string reward =
        std::to_string(settings ? settings->RewardPerTask : DailyTasks{}.RewardPerTask);
    for (engine::Text* t : txtRewards)
        if (t) t->SetText(reward);
}

void TaskContainer::OnClick() {
    if (!task.IsCompleted) {
        if (Navigator* navigator = NavigatorOf(*this)) {
            if (ViewTasks* screen = ViewTasks::Instance()) screen->Hide();
            navigator->PlayTask(task.levelType, task.CountryNames);
        }
        return;
    }
    if (task.IsCollected) return;
    if (DailyTasks::CollectTask(task)) task.IsCollected = true;
    SetTask(task);
    OnTaskUpdate.Raise(task);
}
