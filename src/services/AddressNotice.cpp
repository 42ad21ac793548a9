/*
 * Shows the address that could not be opened on a card. ExternalLink's failure event leads to
 * ShowAddress, and the close button hides the card again.
 */
#include "services/AddressNotice.h"

#include "services/ExternalLink.h"

void AddressNotice::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("panel", panel);
    v.RequiredField("txtAddress", txtAddress);
    v.RequiredField("goCopied", goCopied);
    v.RequiredField("btnClose", btnClose);
}

void AddressNotice::Awake() {
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] {
        if (panel) panel->SetActive(false);
    }));
}

void AddressNotice::OnEnable() {
    // Starts hidden each time, so an address from an earlier visit does not reappear.
    panel->SetActive(false);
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
        // "mailto:" has 7 characters: "mailto:name?subject=Hi" becomes "name?subject=Hi", then
        // "name".
        shown = shown.substr(7);
        if (auto q = shown.find('?'); q != std::string::npos) shown.resize(q);
    }
    txtAddress->SetText(shown);
    goCopied->SetActive(copied);
    panel->SetActive(true);
    panel->SetAsLastSibling();
}
