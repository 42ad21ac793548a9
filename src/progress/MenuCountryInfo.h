// MenuCountryInfo: a small flag-and-name card. The main menu shows a row of them with the
// countries its selected mode's next level will ask about.
#pragma once

#include "content/Geography.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MenuCountryInfo : public engine::ComponentT<MenuCountryInfo> {
public:
    static constexpr const char* kTypeName = "MenuCountryInfo";

    engine::Image* sprite = nullptr;  // the flag
    engine::Text* text = nullptr;     // the localized name

    void Reflect(engine::FieldVisitor& v) override {
        v.RequiredField("sprite", sprite);
        v.RequiredField("text", text);
    }
    // Shows the country's flag and localized name; none clears the card.
    void SetCountry(const Geography::Container* country);
    // The country shown, or nullptr.
    const Geography::Container* Country() const { return shown; }

private:
    const Geography::Container* shown = nullptr;
};
