#include "services/AddressNotice.h"

#include "services/ExternalLink.h"

void AddressNotice::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("txtAddress", txtAddress);
    v.Field("goCopied", goCopied);
    v.Field("btnClose", btnClose);
}

void AddressNotice::Awake() {
    if (btnClose) {
        btnClose->RemoveAllListeners();
        connections.Add(btnClose->onClick.Add([this] {
            if (panel) panel->SetActive(false);
        }));
    }
}

void AddressNotice::OnEnable() {
    if (panel) panel->SetActive(false);
    if (!listener.Connected())
        listener = ExternalLink::OnOpenFailed.Add(
            [this](const std::string& url, bool copied) { ShowAddress(url, copied); });
}

void AddressNotice::OnDisable() {
    listener.Reset();
}

void AddressNotice::ShowAddress(const std::string& url, bool copied) {
    // A mail link shows the address alone: the subject part means nothing to a reader.
    std::string shown = url;
    if (shown.rfind("mailto:", 0) == 0) {
        shown = shown.substr(7);
        if (auto q = shown.find('?'); q != std::string::npos) shown.resize(q);
    }
    if (txtAddress) txtAddress->SetText(shown);
    if (goCopied) goCopied->SetActive(copied);
    if (panel) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
    }
}
