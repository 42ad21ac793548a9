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
        btnOk->AddListener([this] { Ok(); });
    }
    if (btnClose) {
        btnClose->RemoveAllListeners();
        btnClose->AddListener([this] { Hide(); });
    }
}

void ViewTasksAvailable::Ok() {
    Hide();
    if (ViewTasks* tasks = ViewTasks::Instance()) tasks->Show();
}
