#include "economy/ViewResultTasks.h"

#include "flow/CanvasMain.h"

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
        connections.Add(btnNext->onClick.Add([this] { Next(); }));
    }
    if (btnRestart) {
        btnRestart->RemoveAllListeners();
        connections.Add(btnRestart->onClick.Add([this] { Restart(); }));
    }
    // The flow controller goes on: the menu after Next, the same task again after Restart.
    connections.Add(OnNext.Add([] {
        if (CanvasMain* flow = CanvasMain::Instance()) flow->Result_OnBntNext();
    }));
    connections.Add(OnRestart.Add([] {
        if (CanvasMain* flow = CanvasMain::Instance()) flow->Result_OnBtnRestart();
    }));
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
