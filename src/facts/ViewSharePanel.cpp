#include "facts/ViewSharePanel.h"

void ViewSharePanel::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("txtTitle", txtTitle);
    v.Field("txtSubject", txtSubject);
    v.Field("txtText", txtText);
    v.Field("txtFile", txtFile);
    v.Field("btnClose", btnClose);
}

void ViewSharePanel::Awake() {
    MonoView::Awake();
    if (btnClose) {
        btnClose->RemoveAllListeners();
        connections.Add(btnClose->onClick.Add([this] { Hide(); }));
    }
}

void ViewSharePanel::ShowRequest(const ShareSheet::Request& request) {
    if (txtTitle) txtTitle->SetText(request.title);
    if (txtSubject) txtSubject->SetText(request.subject);
    if (txtText) txtText->SetText(request.text);
    if (txtFile) txtFile->SetText(request.file);
    gameObject().SetAsLastSibling();  // above the card or list that shared
    Show();
}
