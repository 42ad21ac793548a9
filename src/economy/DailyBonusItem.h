// DailyBonusItem: one day of the daily bonus row: its reward (coins, or a hero when it has no
// coins) and its three looks. ViewDailyBonus sets the state and answers the click.
#pragma once

#include <string>

#include "economy/DailyBonus.h"
#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class DailyBonusItem : public engine::ComponentT<DailyBonusItem> {
public:
    static constexpr const char* kTypeName = "DailyBonusItem";
    using State = DailyBonus::State;

    // Raised by the item's own click; the view binds the button itself.
    engine::Event<DailyBonusItem*> Clicked;

    engine::Button* button = nullptr;
    engine::GameObject* goUnavailable = nullptr;
    engine::GameObject* goAvailable = nullptr;
    engine::GameObject* goCollected = nullptr;
    engine::Text* txtCoins = nullptr;  // shows coinsCount (optional)
    engine::Text* txtDay = nullptr;    // "Day *" with the item's day (optional)
    int coinsCount = 0;
    std::string heroName;
    State state = State::NotAvailable;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void SetState(State value);
    void SetDay(int day);

private:
    engine::Connections connections;
};
