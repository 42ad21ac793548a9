// CountryInfo: the progress screen's panel with one country's facts: flag, name, continent,
// capital, area and population (thousands grouped with a plain space) and the year of
// independence. Shown by ViewProgress when an entry of the grid is tapped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "content/Geography.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CountryInfo : public engine::ComponentT<CountryInfo> {
public:
    static constexpr const char* kTypeName = "CountryInfo";

    engine::Image* spriteFlag = nullptr;
    engine::Text* textCountry = nullptr;
    engine::Text* textContinent = nullptr;
    engine::Text* textCapital = nullptr;
    engine::Text* textArea = nullptr;
    engine::Text* textPopulation = nullptr;
    engine::Text* textBirth = nullptr;
    engine::Button* button = nullptr;
    engine::Button* buttonClose = nullptr;

    CountryInfo() = default;

    void Reflect(engine::FieldVisitor& v) override;

    void Show(Geography::Record country, std::function<void()> onClose);
    void Hide();
    const Geography::Record& Country() const { return country; }

    // The panel's area ("17 098 246 km²") and population, in the current language's digits.
    static std::string AreaText(std::int64_t km2);
    static std::string PopulationText(std::int64_t people);

private:
    Geography::Record country;
    engine::Connection click, closeClick;
};
