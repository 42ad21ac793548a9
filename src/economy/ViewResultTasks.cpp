#include "economy/ViewResultTasks.h"

#include "flow/CanvasMain.h"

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
    btnNext->AddListener([this] { Next(); });
    btnRestart->RemoveAllListeners();
    btnRestart->AddListener([this] { Restart(); });
    // The flow controller goes on: the menu after Next, the same task again after Restart.
    OnNext.Add([] {
        if (CanvasMain* flow = CanvasMain::Instance()) flow->Result_OnBntNext();
    });
    OnRestart.Add([] {
        if (CanvasMain* flow = CanvasMain::Instance()) flow->Result_OnBtnRestart();
    });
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
