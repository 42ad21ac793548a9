// EconomyScreens: joins the daily tasks, the daily bonus and the shop to the flow controller
// and the menu through their hooks, and ScreenButton, the menu's buttons that open them.
#pragma once

#include <string>

#include "engine/ui/Button.h"

// Installs the hooks; they look the screens up when called, so they outlive any one scene.
void ConnectEconomyScreens();

// A button that opens one of the economy screens: "Tasks", "Shop" or "DailyBonus".
class ScreenButton : public engine::ComponentT<ScreenButton> {
public:
    static constexpr const char* kTypeName = "ScreenButton";
    std::string screen;

    void Reflect(engine::FieldVisitor& v) override { v.Field("screen", screen); }
    void Awake() override;
    void Open() const;

private:
    engine::Connections connections;
};
