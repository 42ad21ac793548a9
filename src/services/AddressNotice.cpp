#include "services/AddressNotice.h"

#include "services/ExternalLink.h"

// The event outlives every screen: a notice that goes without being disabled first (the
// whole scene torn down) must not stay subscribed.
AddressNotice::~AddressNotice() {
    if (listener) ExternalLink::OnOpenFailed.Remove(listener);
}

void AddressNotice::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("txtAddress", txtAddress);
    v.Field("goCopied", goCopied);
    v.Field("btnClose", btnClose);
}

void AddressNotice::Awake() {
    if (btnClose) {
        btnClose->RemoveAllListeners();
        btnClose->AddListener([this] {
            if (panel) panel->SetActive(false);
        });
    }
}

void AddressNotice::OnEnable() {
    if (panel) panel->SetActive(false);
    if (!listener)
        listener = ExternalLink::OnOpenFailed.Add(
            [this](const std::string& url, bool copied) { ShowAddress(url, copied); });
}

void AddressNotice::OnDisable() {
    if (listener) ExternalLink::OnOpenFailed.Remove(listener);
    listener = 0;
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
