// ProgressCountry: one entry of the progress screen's country grid: the flag, the localised
// name and one state marker. Tapping it raises its OnCountrySelect with the entry.
#pragma once

#include <string>

#include "content/Geography.h"
#include "engine/platform/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ProgressCountry : public engine::ComponentT<ProgressCountry> {
public:
    static constexpr const char* kTypeName = "ProgressCountry";
    enum class State { NotAvailable = 0, Available = 1, Active = 2, Completed = 3, Invisible = 4 };

    engine::Event<ProgressCountry*> OnCountrySelect;

    engine::Image* flagSprite = nullptr;
    engine::Text* text = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* goAvailable = nullptr;
    engine::GameObject* goActive = nullptr;
    engine::GameObject* goNotAvailable = nullptr;
    engine::GameObject* goCompleted = nullptr;
    State state = State::NotAvailable;

    ProgressCountry() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;

    void SetCountry(Geography::Record country, State value);
    void ApplyLocalization(const std::string& language);
    const Geography::Record& Country() const { return country; }
    // The localised name, looked up the first time it is read.
    const std::string& LocalizedName();
    void SetLocalizedName(std::string value) { localizedName = std::move(value); }

private:
    Geography::Record country;
    std::string localizedName;
    engine::Connections connections;
};
