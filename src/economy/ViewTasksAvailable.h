// ViewTasksAvailable: the one-time notice that daily tasks have opened. OK opens the tasks
// screen; Close and the back key only close the notice.
#pragma once

#include "engine/ui/Button.h"
#include "ui/MonoView.h"

class ViewTasksAvailable : public engine::ComponentT<ViewTasksAvailable, MonoView<ViewTasksAvailable>> {
public:
    static constexpr const char* kTypeName = "ViewTasksAvailable";

    engine::Button* btnOk = nullptr;
    engine::Button* btnClose = nullptr;

    ViewTasksAvailable() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Ok();
    void OnBackButton() override { Hide(); }

private:
    engine::Connections connections;
};
