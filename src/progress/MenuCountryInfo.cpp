#include "progress/MenuCountryInfo.h"

#include "services/Localization.h"

void MenuCountryInfo::SetCountry(const Geography::Container& country) {
    if (sprite) sprite->sprite = country.Flag;
    if (text) text->SetText(Localization::LocalizeAsKey(country.Country));
}
