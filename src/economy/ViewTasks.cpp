#include "economy/ViewTasks.h"

#include <algorithm>

#include "engine/platform/DeviceClock.h"
#include "ui/Navigator.h"

ViewTasks::ViewTasks(const ViewTasks& other)
    : ComponentT(other),
      taskContainer(other.taskContainer),
      goTotalCollect(other.goTotalCollect),
      goTotalCollectNotAvailable(other.goTotalCollectNotAvailable),
      goTotalCollectAvailable(other.goTotalCollectAvailable),
      goTotalCollectCollected(other.goTotalCollectCollected),
      txtTimer(other.txtTimer),
      txtRewards(other.txtRewards),
      btnClose(other.btnClose) {}

ViewTasks::~ViewTasks() {
    Unsubscribe();
}

void ViewTasks::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("taskContainer", taskContainer);
    v.Field("goTotalCollect", goTotalCollect);
    v.Field("goTotalCollectNotAvailable", goTotalCollectNotAvailable);
    v.Field("goTotalCollectAvailable", goTotalCollectAvailable);
    v.Field("goTotalCollectCollected", goTotalCollectCollected);
    v.Field("txtTimer", txtTimer);
    v.Field("txtRewards", txtRewards);
    v.Field("btnClose", btnClose);
}

void ViewTasks::Awake() {
    MonoView::Awake();
    Unsubscribe();
    subTask = TaskContainer::OnTaskUpdate.Add([this](const DailyTasks::Task&) { Build(); });
    subDay = DailyTasks::OnUpdateData.Add([this](const DailyTasks::Day&) { Build(); });
    if (goTotalCollect) {
        goTotalCollect->RemoveAllListeners();
        goTotalCollect->AddListener([this] { TotalCollectClick(); });
    }
    if (btnClose) {
        btnClose->RemoveAllListeners();
        btnClose->AddListener([this] { Close(); });
    }
}

void ViewTasks::OnDestroy() {
    Unsubscribe();
}

void ViewTasks::Unsubscribe() {
    if (subTask) TaskContainer::OnTaskUpdate.Remove(subTask);
    if (subDay) DailyTasks::OnUpdateData.Remove(subDay);
    subTask = subDay = 0;
}

void ViewTasks::Show() {
    MonoView::Show();
    Build();
}

void ViewTasks::Build() {
    // A new batch raises OnUpdateData, which lands here again: build once.
    if (building) return;
    building = true;
    const DailyTasks::Day day = DailyTasks::GetAvailableTasks();
    if (allContainers.empty() && taskContainer) allContainers.push_back(taskContainer);
    for (std::size_t i = 0; i < day.Tasks.size() && taskContainer; ++i) {
        if (i >= allContainers.size()) {
            engine::GameObject* copy = engine::GameObject::Instantiate(taskContainer->gameObject(),
                                                                       taskContainer->gameObject().Parent());
            allContainers.push_back(copy->GetComponent<TaskContainer>());
        }
        if (TaskContainer* card = allContainers[i]) {
            card->gameObject().SetActive(true);
            card->SetTask(day.Tasks[i]);
        }
    }
    for (std::size_t i = day.Tasks.size(); i < allContainers.size(); ++i)
        if (allContainers[i]) allContainers[i]->gameObject().SetActive(false);

    const bool allCompleted = std::all_of(day.Tasks.begin(), day.Tasks.end(),
                                          [](const DailyTasks::Task& t) { return t.IsCompleted; });
    const bool allCollected = day.AllCollected();
    if (goTotalCollectNotAvailable) goTotalCollectNotAvailable->SetActive(!allCompleted || day.Tasks.empty());
    if (goTotalCollectAvailable) goTotalCollectAvailable->SetActive(allCollected && !day.totalRewardClaimed);
    if (goTotalCollectCollected) goTotalCollectCollected->SetActive(allCollected && day.totalRewardClaimed);
    if (goTotalCollect) goTotalCollect->gameObject().SetAsLastSibling();
    endDate = DailyTasks::EndDate(day.LastDate);
    const DailyTasks* settings = DailyTasks::Instance();
    const std::string reward = std::to_string(settings ? settings->RewardForAll : DailyTasks{}.RewardForAll);
    for (engine::Text* t : txtRewards)
        if (t) t->SetText(reward);
    timerText.clear();
    building = false;
}

double ViewTasks::NextUpdateDue() const {
    if (endDate <= engine::DeviceClock::Current().UtcNow()) return kEveryFrame;  // a new day's tasks
    // The countdown shows whole seconds.
    return txtTimer ? NextDeviceSecond() : kNever;
}

void ViewTasks::Update() {
    MonoView::Update();
    const auto now = engine::DeviceClock::Current().UtcNow();
    if (endDate <= now) {
        Build();
        return;
    }
    if (!txtTimer) return;
    std::string text = DailyTasks::CountdownText(endDate, now);
    if (text != timerText) {
        timerText = text;
        txtTimer->SetText(timerText);
    }
}

void ViewTasks::TotalCollectClick() {
    for (TaskContainer* card : allContainers)
        if (card && card->gameObject().ActiveSelf() && !card->Task().IsCollected) return;
    DailyTasks::Day day = DailyTasks::GetAvailableTasks();
    if (day.ClaimTotalReward()) Build();
}

void ViewTasks::Close() {
    Hide();
    if (Navigator* navigator = NavigatorOf(*this)) navigator->BackToMenu();
}
