// ButtonSettings: the menu's gear button: opens the settings screen through the flow controller.
#pragma once

#include "engine/ui/Button.h"

class ButtonSettings : public engine::ComponentT<ButtonSettings> {
public:
    static constexpr const char* kTypeName = "ButtonSettings";
    void Awake() override;

private:
    engine::Connections connections;
};
