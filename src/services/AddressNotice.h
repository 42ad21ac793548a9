// AddressNotice: a small card inside a screen that links out (privacy, settings, rating). When
// the system cannot open an address, the card shows it so the player can type or paste it
// (ExternalLink has copied it to the clipboard where there is one). It listens only while its
// screen is on.
#pragma once

#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AddressNotice : public engine::ComponentT<AddressNotice> {
public:
    static constexpr const char* kTypeName = "AddressNotice";

    engine::GameObject* panel = nullptr;  // the card, off until an address fails
    engine::Text* txtAddress = nullptr;
    engine::GameObject* goCopied = nullptr;  // "copied to the clipboard" line
    engine::Button* btnClose = nullptr;

    AddressNotice() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ShowAddress(const std::string& url, bool copied);

private:
    engine::Connection listener;
    engine::Connections connections;
};
