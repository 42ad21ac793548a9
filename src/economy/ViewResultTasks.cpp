#include "economy/ViewResultTasks.h"

void ViewResultTasks::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("winContainer", winContainer);
    v.Field("loseContainer", loseContainer);
    v.Field("btnNext", btnNext);
    v.Field("btnRestart", btnRestart);
}

void ViewResultTasks::Awake() {
    MonoView::Awake();
    if (btnNext) {
        btnNext->RemoveAllListeners();
        btnNext->AddListener([this] { Next(); });
    }
    if (btnRestart) {
        btnRestart->RemoveAllListeners();
        btnRestart->AddListener([this] { Restart(); });
    }
}

void ViewResultTasks::Show(bool win) {
    MonoView::Show();
    if (winContainer) winContainer->SetActive(win);
    if (loseContainer) loseContainer->SetActive(!win);
    if (win) Next();
}

void ViewResultTasks::Next() {
    Hide();
    OnNext.Raise();
}

void ViewResultTasks::Restart() {
    Hide();
    OnRestart.Raise();
}
