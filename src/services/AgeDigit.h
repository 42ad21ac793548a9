// AgeDigit: one row of the age wheel: a number that selects itself when pressed.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AgeDigit : public engine::ComponentT<AgeDigit> {
public:
    static constexpr const char* kTypeName = "AgeDigit";

    engine::Text* txtNumber = nullptr;
    engine::Button* btnNumber = nullptr;
    std::function<void(int)> actionClic;

    AgeDigit() = default;
    // A clone is a fresh row: the number and the callback are set by Init and the wheel.

    void Reflect(engine::FieldVisitor& v) override {
        v.RequiredField("txtNumber", txtNumber);
        v.RequiredField("btnNumber", btnNumber);
    }
    // Shows the number and drops the button's listeners from an earlier use.
    void Init(int num);
    void Clic();
    int Number() const { return _number; }

private:
    std::uint8_t _number = 0;
    engine::Connection click;
};
