// TaskTotalContainer: the batch summary, "collected/all" with a progress bar and the batch
// reward button in its three looks. Placed wherever the scene wants it (the menu, the tasks
// screen); it refreshes whenever the batch changes and when it is switched on.
#pragma once

#include "economy/DailyTasks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TaskTotalContainer : public engine::ComponentT<TaskTotalContainer> {
public:
    static constexpr const char* kTypeName = "TaskTotalContainer";

    engine::GameObject* goNotAvailable = nullptr;
    engine::GameObject* goAvailable = nullptr;
    engine::GameObject* goCollected = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Text* txtProgress = nullptr;

    TaskTotalContainer() = default;
    ~TaskTotalContainer() override;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnDestroy() override;
    void Refresh();
    void Collect();

private:
    engine::Connection sub;
    engine::Connections connections;
};
