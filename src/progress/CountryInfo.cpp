#include "progress/CountryInfo.h"

#include "content/Levels.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "services/NumberFormat.h"

void CountryInfo::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("spriteFlag", spriteFlag);
    v.RequiredField("textCountry", textCountry);
    v.RequiredField("textContinent", textContinent);
    v.RequiredField("textCapital", textCapital);
    v.RequiredField("textArea", textArea);
    v.RequiredField("textPopulation", textPopulation);
    v.RequiredField("textBirth", textBirth);
    v.RequiredField("button", button);
    v.RequiredField("buttonClose", buttonClose);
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
    spriteFlag->sprite = country->Flag;
    textCountry->SetText(Localization::LocalizeAsKey(country->Country));
    // A Pacific region is a detail of its continent: "Oceania · Micronesia".
    std::string continent = Localization::LocalizeAsKey(Geography::ContinentOf(country->Continent));
    if (Geography::IsRegion(country->Continent))
        continent += " · " + Localization::LocalizeAsKey(country->Continent);
    textContinent->SetText(std::move(continent));
    textCapital->SetText(Localization::LocalizeAsKey(country->Capital));
    textArea->SetText(AreaText(country->Area));
    textPopulation->SetText(PopulationText(country->Population));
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
    button->RemoveAllListeners();
    if (onClose) click = button->onClick.Add(onClose);
    gameObject().SetActive(true);
    buttonClose->RemoveAllListeners();
    if (onClose) closeClick = buttonClose->onClick.Add(onClose);
}

void CountryInfo::Hide() {
    country.reset();
    gameObject().SetActive(false);
}
