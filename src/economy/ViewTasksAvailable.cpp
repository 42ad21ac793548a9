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
    connections.Add(btnOk->onClick.Add([this] { Ok(); }));
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Hide(); }));
}

void ViewTasksAvailable::Ok() {
    Hide();
    if (ViewTasks* tasks = ViewTasks::Instance()) tasks->Show();
}
