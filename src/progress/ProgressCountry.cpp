#include "progress/ProgressCountry.h"

#include "services/Localization.h"

void ProgressCountry::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("flagSprite", flagSprite);
    v.RequiredField("text", text);
    v.RequiredField("button", button);
    v.Field("goAvailable", goAvailable);
    v.Field("goActive", goActive);
    v.Field("goNotAvailable", goNotAvailable);
    v.Field("goCompleted", goCompleted);
    v.Enum("state", state, {"NotAvailable", "Available", "Active", "Completed", "Invisible"});
}

void ProgressCountry::Awake() {
    button->RemoveAllListeners();
    connections.Add(button->onClick.Add([this] { OnCountrySelect.Raise(this); }));
}

const std::string& ProgressCountry::LocalizedName() {
    if (localizedName.empty() && country) localizedName = Localization::LocalizeAsKey(country->Country);
    return localizedName;
}

void ProgressCountry::SetCountry(Geography::Record value, State s) {
    country = std::move(value);
    state = s;
    if (country) {
        localizedName.clear();
        text->SetText(LocalizedName());
        flagSprite->sprite = country->Flag;
    }
    auto set = [](engine::GameObject* o, bool on) {
        if (o) o->SetActive(on);
    };
    const bool has = country != nullptr;
    set(goAvailable, has && state == State::Available);
    set(goActive, has && state == State::Active);
    set(goNotAvailable, has && state == State::NotAvailable);
    set(goCompleted, has && state == State::Completed);
    text->gameObject().SetActive(has && state != State::NotAvailable);
    flagSprite->gameObject().SetActive(has);
}

void ProgressCountry::ApplyLocalization(const std::string&) {
    if (!country) return;
    localizedName = Localization::LocalizeAsKey(country->Country);
    text->SetText(localizedName);
}
