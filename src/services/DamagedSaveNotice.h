// DamagedSaveNotice: a card over the whole game, shown at the start when the save was found
// damaged and a copy of it kept, so the player hears of it from the game and not only from the
// log. It sits above every screen, the privacy notice included, until the player closes it.
// The browser's page says the same itself when the whole save is unreadable.
#pragma once

#include "engine/ui/Button.h"
#include "services/LocalizedText.h"

class DamagedSaveNotice : public engine::ComponentT<DamagedSaveNotice> {
public:
    static constexpr const char* kTypeName = "DamagedSaveNotice";

    // Set by the platform before the scene loads: the save file could not be read at all and
    // was put aside (the game's own check sees only damage inside a file it could read).
    static inline bool fileUnreadable = false;
    // Set where the platform has told the player already, so the game does not say it twice.
    static inline bool toldByPlatform = false;

    engine::GameObject* panel = nullptr;  // the dimmed backdrop with the card, off until needed
    engine::Button* btnOk = nullptr;
    LocalizedText* message = nullptr;  // says whether part of the save or all of it was lost

    DamagedSaveNotice() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;

private:
    engine::Connections connections;
};
