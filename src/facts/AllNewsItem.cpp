#include "facts/AllNewsItem.h"

#include "facts/FactTexts.h"
#include "services/Localization.h"
#include "state/Vars.h"

void AllNewsItem::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("button", button);
    v.RequiredField("text", text);
    v.RequiredField("goNewAvailable", goNewAvailable);
}

void AllNewsItem::Awake() {
    button->RemoveAllListeners();
    click = button->onClick.Add([this] {
        if (keyId > 0) OnClicked.Raise(keyId);
    });
    if (!languageSub.Connected())
        languageSub = Localization::OnLanguageChanged.Add([this](const std::string&) { UpdateText(); });
}

void AllNewsItem::OnDestroy() {
    languageSub.Reset();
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
