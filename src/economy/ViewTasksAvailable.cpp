#include "economy/ViewTasksAvailable.h"

#include "economy/ViewTasks.h"

void ViewTasksAvailable::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("btnOk", btnOk);
    v.Field("btnClose", btnClose);
}

void ViewTasksAvailable::Awake() {
    MonoView::Awake();
    if (btnOk) {
        btnOk->RemoveAllListeners();
        connections.Add(btnOk->onClick.Add([this] { Ok(); }));
    }
    if (btnClose) {
        btnClose->RemoveAllListeners();
        connections.Add(btnClose->onClick.Add([this] { Hide(); }));
    }
}

void ViewTasksAvailable::Ok() {
    Hide();
    if (ViewTasks* tasks = ViewTasks::Instance()) tasks->Show();
}
