// DoubleButton: a switch with an "on" and an "off" look (settings and pause share them).
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

struct DoubleButton {
    engine::Button* button = nullptr;
    engine::GameObject* on = nullptr;
    engine::GameObject* off = nullptr;
    void Set(bool value) const {
        if (on) on->SetActive(value);
        if (off) off->SetActive(!value);
    }
};
