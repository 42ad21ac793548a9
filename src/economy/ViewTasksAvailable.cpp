#include "economy/ViewTasksAvailable.h"

#include "economy/ViewTasks.h"

void ViewTasksAvailable::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("btnOk", btnOk);
    v.RequiredField("btnClose", btnClose);
}

void ViewTasksAvailable::Awake() {
    MonoView::Awake();
    btnOk->RemoveAllListeners();
    btnOk->AddListener([this] { Ok(); });
    btnClose->RemoveAllListeners();
    btnClose->AddListener([this] { Hide(); });
}

void ViewTasksAvailable::Ok() {
    Hide();
    if (ViewTasks* tasks = ViewTasks::Instance()) tasks->Show();
}
