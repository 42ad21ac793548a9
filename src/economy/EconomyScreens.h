// ScreenButton: the menu's buttons that open the daily tasks, the daily bonus and the shop,
// through the flow's navigator.
#pragma once

#include <string>

#include "engine/ui/Button.h"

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
