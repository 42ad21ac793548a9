#include "economy/ViewTasks.h"

#include <algorithm>

#include "engine/platform/DeviceClock.h"
#include "ui/Navigator.h"

void ViewTasks::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("taskContainer", taskContainer);
    v.RequiredField("goTotalCollect", goTotalCollect);
    v.RequiredField("goTotalCollectNotAvailable", goTotalCollectNotAvailable);
    v.RequiredField("goTotalCollectAvailable", goTotalCollectAvailable);
    v.RequiredField("goTotalCollectCollected", goTotalCollectCollected);
    v.RequiredField("txtTimer", txtTimer);
    v.Field("txtRewards", txtRewards);
    v.RequiredField("btnClose", btnClose);
}

void ViewTasks::Awake() {
    MonoView::Awake();
    subDay = DailyTasks::OnUpdateData.Add([this](const DailyTasks::Day&) { Build(); });
    goTotalCollect->RemoveAllListeners();
    connections.Add(goTotalCollect->onClick.Add([this] { TotalCollectClick(); }));
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Close(); }));
}

void ViewTasks::OnDestroy() {
    taskUpdates.clear();
    subDay.Reset();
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
    if (allContainers.empty()) AddContainer(taskContainer);
    for (std::size_t i = 0; i < day.Tasks.size(); ++i) {
        if (i >= allContainers.size()) {
            engine::GameObject* copy = engine::GameObject::Instantiate(taskContainer->gameObject(),
                                                                       taskContainer->gameObject().Parent());
            AddContainer(copy->GetComponent<TaskContainer>());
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
    goTotalCollectNotAvailable->SetActive(!allCompleted || day.Tasks.empty());
    goTotalCollectAvailable->SetActive(allCollected && !day.totalRewardClaimed);
    goTotalCollectCollected->SetActive(allCollected && day.totalRewardClaimed);
    goTotalCollect->gameObject().SetAsLastSibling();
    endDate = DailyTasks::EndDate(day.LastDate);
    const DailyTasks* settings = DailyTasks::Instance();
    const std::string reward = std::to_string(settings ? settings->RewardForAll : DailyTasks{}.RewardForAll);
    for (engine::Text* t : txtRewards)
        if (t) t->SetText(reward);
    timerText.clear();
    building = false;
}

void ViewTasks::AddContainer(TaskContainer* card) {
    allContainers.push_back(card);
    taskUpdates.push_back(card ? card->OnTaskUpdate.Add([this](const DailyTasks::Task&) { Build(); })
                               : engine::Connection());
}

double ViewTasks::NextUpdateDue() const {
    if (endDate <= engine::DeviceClock::Current().UtcNow()) return kEveryFrame;  // a new day's tasks
    // The countdown shows whole seconds.
    return NextDeviceSecond();
}

void ViewTasks::Update() {
    MonoView::Update();
    const auto now = engine::DeviceClock::Current().UtcNow();
    if (endDate <= now) {
        Build();
        return;
    }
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
