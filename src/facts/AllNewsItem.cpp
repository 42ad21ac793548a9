#include "facts/AllNewsItem.h"

#include "facts/FactTexts.h"
#include "services/Localization.h"
#include "state/Vars.h"

AllNewsItem::~AllNewsItem() {
    Unsubscribe();
}

void AllNewsItem::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("button", button);
    v.RequiredField("text", text);
    v.RequiredField("goNewAvailable", goNewAvailable);
}

void AllNewsItem::Awake() {
    button->RemoveAllListeners();
    button->AddListener([this] {
        if (keyId > 0) OnClicked.Raise(keyId);
    });
    if (!languageSub)
        languageSub = Localization::OnLanguageChanged.Add([this](const std::string&) { UpdateText(); });
}

void AllNewsItem::OnDestroy() {
    Unsubscribe();
}

void AllNewsItem::Unsubscribe() {
    if (languageSub) Localization::OnLanguageChanged.Remove(languageSub);
    languageSub = 0;
}

void AllNewsItem::Init(int id, int budget) {
    keyId = id;
    maxSymbols = budget;
    UpdateText();
    CheckIsNew();
}

void AllNewsItem::CheckIsNew() {
    goNewAvailable->SetActive(Vars::NotifyLastSeenNewId.Value() < keyId);
}

void AllNewsItem::UpdateText() {
    if (keyId <= 0) return;
    text->SetText(FactTexts::Preview(Localization::LocalizeAsKey(FactTexts::NewsKey(keyId)), maxSymbols));
}
