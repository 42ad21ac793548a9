// ViewResultTasks: the screen after a daily-task level. A win goes straight on to the menu;
// a loss waits for Next (or the back key) or Restart, which plays the task again at no
// energy cost. The flow controller answers OnNext and OnRestart.
#pragma once

#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "ui/MonoView.h"

class ViewResultTasks : public engine::ComponentT<ViewResultTasks, MonoView<ViewResultTasks>> {
public:
    static constexpr const char* kTypeName = "ViewResultTasks";

    engine::GameObject* winContainer = nullptr;
    engine::GameObject* loseContainer = nullptr;
    engine::Button* btnNext = nullptr;
    engine::Button* btnRestart = nullptr;
    engine::Event<> OnNext;
    engine::Event<> OnRestart;

    ViewResultTasks() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    using MonoView::Show;
    void Show(bool win);
    void Next();
    void Restart();
    void OnBackButton() override { Next(); }

private:
    engine::Connections connections;
};
