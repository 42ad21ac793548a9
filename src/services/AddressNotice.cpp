#include "services/AddressNotice.h"

#include "services/ExternalLink.h"

// The event outlives every screen: a notice that goes without being disabled first (the
// whole scene torn down) must not stay subscribed.
AddressNotice::~AddressNotice() {
    if (listener) ExternalLink::OnOpenFailed.Remove(listener);
}

void AddressNotice::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("panel", panel);
    v.RequiredField("txtAddress", txtAddress);
    v.RequiredField("goCopied", goCopied);
    v.RequiredField("btnClose", btnClose);
}

void AddressNotice::Awake() {
    btnClose->RemoveAllListeners();
    btnClose->AddListener([this] { panel->SetActive(false); });
}

void AddressNotice::OnEnable() {
    panel->SetActive(false);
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
    txtAddress->SetText(shown);
    goCopied->SetActive(copied);
    panel->SetActive(true);
    panel->SetAsLastSibling();
}
