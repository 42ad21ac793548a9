#include "economy/TaskTotalContainer.h"

TaskTotalContainer::~TaskTotalContainer() {
    OnDestroy();
}

void TaskTotalContainer::Reflect(engine::FieldVisitor& v) {
    v.Field("goNotAvailable", goNotAvailable);
    v.Field("goAvailable", goAvailable);
    v.Field("goCollected", goCollected);
    v.Field("btnCollect", btnCollect);
    v.RequiredField("imgFill", imgFill);
    v.RequiredField("txtProgress", txtProgress);
}

void TaskTotalContainer::Awake() {
    if (btnCollect) {
        btnCollect->RemoveAllListeners();
        connections.Add(btnCollect->onClick.Add([this] { Collect(); }));
    }
    if (!sub.Connected()) sub = DailyTasks::OnUpdateData.Add([this](const DailyTasks::Day&) { Refresh(); });
}

void TaskTotalContainer::OnDestroy() {
    sub.Reset();
}

void TaskTotalContainer::Refresh() {
    const DailyTasks::Day day = DailyTasks::GetAvailableTasks();
    const int c = day.CollectedCount();
    const int n = static_cast<int>(day.Tasks.size());
    txtProgress->SetText(std::to_string(c) + "/" + std::to_string(n));
    // An empty batch has nothing to show as done.
    imgFill->fillAmount = n > 0 ? static_cast<float>(c) / static_cast<float>(n) : 0.f;
    const bool all = day.AllCollected();
    if (goNotAvailable) goNotAvailable->SetActive(!all);
    if (goAvailable) goAvailable->SetActive(all && !day.totalRewardClaimed);
    if (goCollected) goCollected->SetActive(all && day.totalRewardClaimed);
}

void TaskTotalContainer::Collect() {
    DailyTasks::Day day = DailyTasks::GetAvailableTasks();
    if (day.ClaimTotalReward()) Refresh();
}
