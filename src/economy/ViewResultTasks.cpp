#include "economy/ViewResultTasks.h"

void ViewResultTasks::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("winContainer", winContainer);
    v.RequiredField("loseContainer", loseContainer);
    v.RequiredField("btnNext", btnNext);
    v.RequiredField("btnRestart", btnRestart);
}

void ViewResultTasks::Awake() {
    MonoView::Awake();
    btnNext->RemoveAllListeners();
    connections.Add(btnNext->onClick.Add([this] { Next(); }));
    btnRestart->RemoveAllListeners();
    connections.Add(btnRestart->onClick.Add([this] { Restart(); }));
}

void ViewResultTasks::Show(bool win) {
    MonoView::Show();
    winContainer->SetActive(win);
    loseContainer->SetActive(!win);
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
