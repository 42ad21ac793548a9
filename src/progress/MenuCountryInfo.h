// MenuCountryInfo: a small flag-and-name tile; the main menu shows a row of them with the
// countries of the player's next level.
#pragma once

#include "content/Geography.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MenuCountryInfo : public engine::ComponentT<MenuCountryInfo> {
public:
    static constexpr const char* kTypeName = "MenuCountryInfo";

    engine::Image* sprite = nullptr;
    engine::Text* text = nullptr;

    MenuCountryInfo() { traits |= kPassive; }
    MenuCountryInfo(const MenuCountryInfo& other)
        : ComponentT(other), sprite(other.sprite), text(other.text) {}

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("sprite", sprite);
        v.Field("text", text);
    }
    void SetCountry(const Geography::Container& country);
};
