#include "progress/MenuCountryInfo.h"

#include "services/Localization.h"

void MenuCountryInfo::SetCountry(const Geography::Container* country) {
    shown = country;
    sprite->sprite = country ? country->Flag : nullptr;
    // No flag and no name: the card shows nothing rather than a blank tile.
    sprite->SetEnabled(country != nullptr);
    text->SetText(country ? Localization::LocalizeAsKey(country->Country) : std::string());
}
