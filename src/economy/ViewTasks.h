// ViewTasks: the daily tasks screen. One card per task of the current batch (copies of a
// template card), the batch reward with its three looks, and the countdown to the next batch,
// which renews the screen when it runs out. Opened from the menu and the tasks notice.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "economy/DailyTasks.h"
#include "economy/TaskContainer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MonoView.h"

class ViewTasks : public engine::ComponentT<ViewTasks, MonoView<ViewTasks>> {
public:
    static constexpr const char* kTypeName = "ViewTasks";
    static constexpr const char* DATE_FORMAT = "HH:mm:ss";

    TaskContainer* taskContainer = nullptr;  // the template card
    engine::Button* goTotalCollect = nullptr;
    engine::GameObject* goTotalCollectNotAvailable = nullptr;
    engine::GameObject* goTotalCollectAvailable = nullptr;
    engine::GameObject* goTotalCollectCollected = nullptr;
    engine::Text* txtTimer = nullptr;
    std::vector<engine::Text*> txtRewards;
    engine::Button* btnClose = nullptr;  // back to the menu
    DailyTasks::Seconds endDate{};
    std::vector<TaskContainer*> allContainers;

    ViewTasks() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Show() override;
    void Update() override;
    double NextUpdateDue() const override;
    void OnBackButton() override {}  // the close button leaves this screen
    void Build();
    void TotalCollectClick();
    void Close();

private:
    void AddContainer(TaskContainer* card);
    std::vector<engine::Connection> taskUpdates;  // one for each entry of allContainers
    engine::Connection subDay;
    engine::Connections connections;
    bool building = false;
    std::string timerText;
};
