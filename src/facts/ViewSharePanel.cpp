#include "facts/ViewSharePanel.h"

void ViewSharePanel::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("txtTitle", txtTitle);
    v.RequiredField("txtSubject", txtSubject);
    v.RequiredField("txtText", txtText);
    v.RequiredField("txtFile", txtFile);
    v.RequiredField("btnClose", btnClose);
}

void ViewSharePanel::Awake() {
    MonoView::Awake();
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Hide(); }));
}

void ViewSharePanel::ShowRequest(const ShareSheet::Request& request) {
    txtTitle->SetText(request.title);
    txtSubject->SetText(request.subject);
    txtText->SetText(request.text);
    txtFile->SetText(request.file);
    gameObject().SetAsLastSibling();  // above the card or list that shared
    Show();
}
