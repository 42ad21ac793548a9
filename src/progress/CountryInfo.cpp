#include "progress/CountryInfo.h"

#include "content/Levels.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "services/NumberFormat.h"

void CountryInfo::Reflect(engine::FieldVisitor& v) {
    v.Field("spriteFlag", spriteFlag);
    v.Field("textCountry", textCountry);
    v.Field("textContinent", textContinent);
    v.Field("textCapital", textCapital);
    v.Field("textArea", textArea);
    v.Field("textPopulation", textPopulation);
    v.Field("textBirth", textBirth);
    v.Field("button", button);
    v.Field("buttonClose", buttonClose);
}

std::string CountryInfo::AreaText(std::int64_t km2) {
    return LocalizedText::Format("* km²", TextArg::Number(km2));
}

std::string CountryInfo::PopulationText(std::int64_t people) {
    return NumberFormat::Current().Integer(people);
}

void CountryInfo::Show(Geography::Record value, std::function<void()> onClose) {
    country = std::move(value);
    if (!country) {
        Hide();
        return;
    }
    if (spriteFlag) spriteFlag->sprite = country->Flag;
    if (textCountry) textCountry->SetText(Localization::LocalizeAsKey(country->Country));
    if (textContinent) {
        // A Pacific region is a detail of its continent: "Oceania · Micronesia".
        std::string continent = Localization::LocalizeAsKey(Geography::ContinentOf(country->Continent));
        if (Geography::IsRegion(country->Continent))
            continent += " · " + Localization::LocalizeAsKey(country->Continent);
        textContinent->SetText(std::move(continent));
    }
    if (textCapital) textCapital->SetText(Localization::LocalizeAsKey(country->Capital));
    if (textArea) textArea->SetText(AreaText(country->Area));
    if (textPopulation) textPopulation->SetText(PopulationText(country->Population));
    if (textBirth) {
        textBirth->SetText(country->Birth);
        // Only the years the independence quiz asks are independences; the catalogue's others
        // are founding dates (the United Kingdom's 927).
        bool independence = false;
        if (Levels* levels = Levels::Instance())
            for (const auto& entry : levels->listAllBirth())
                if (entry.Country == country->Country) {
                    independence = true;
                    break;
                }
        if (engine::GameObject* row = textBirth->gameObject().Parent(); row && row != &gameObject())
            row->SetActive(independence);
    }
    if (button) {
        button->RemoveAllListeners();
        if (onClose) click = button->onClick.Add(onClose);
    }
    gameObject().SetActive(true);
    if (buttonClose) {
        buttonClose->RemoveAllListeners();
        if (onClose) closeClick = buttonClose->onClick.Add(onClose);
    }
}

void CountryInfo::Hide() {
    country.reset();
    gameObject().SetActive(false);
}
