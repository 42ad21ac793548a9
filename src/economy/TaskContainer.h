// TaskContainer: one card of the tasks screen. It shows a task's mode, its reward and one of
// three looks (to play, to collect, collected); a click plays the task's level, or collects a
// completed task's reward. Made by ViewTasks from a template card.
#pragma once

#include <vector>

#include "economy/DailyTasks.h"
#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class TaskContainer : public engine::ComponentT<TaskContainer> {
public:
    static constexpr const char* kTypeName = "TaskContainer";

    // Raised after a card collected its task; the screen rebuilds from the stored batch.
    engine::Event<const DailyTasks::Task&> OnTaskUpdate;

    engine::GameObject* goAvailable = nullptr;
    engine::GameObject* goCompleted = nullptr;
    engine::GameObject* goCollected = nullptr;
    engine::Button* button = nullptr;       // the card's own button when not set
    std::vector<engine::Text*> texts;       // the mode's name
    std::vector<engine::Text*> txtRewards;  // RewardPerTask
    engine::Text* txtQuestions = nullptr;   // how many countries the task asks (optional)

    const DailyTasks::Task& Task() const { return task; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void SetTask(const DailyTasks::Task& value);
    void OnClick();

private:
    DailyTasks::Task task;
    engine::Connections connections;
};
