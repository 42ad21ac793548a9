#include "services/ViewPrivacy.h"

#include "LinkSettings.h"
#include "engine/Engine.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "services/ExternalLink.h"
#include "services/Localization.h"
#include "state/Vars.h"

ViewPrivacy::~ViewPrivacy() {
    if (engine::Engine::Exists()) engine::Tweens::Kill(this);
}

void ViewPrivacy::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("btnPolicy", btnPolicy);
    v.Field("btnTerms", btnTerms);
    v.Field("btnAccept", btnAccept);
    v.RequiredField("goText", goText);
    v.RequiredField("scrollText", scrollText);
    v.RequiredField("txtPrivacy", txtPrivacy);
    v.Field("btnTextClose", btnTextClose);
    v.RequiredField("txtTextTitle", txtTextTitle);
}

void ViewPrivacy::Awake() {
    MonoView::Awake();
    auto wire = [this](engine::Button* b, std::function<void()> fn) {
        if (!b) return;
        b->RemoveAllListeners();
        connections.Add(b->onClick.Add(std::move(fn)));
    };
    wire(btnAccept, [this] { Accept(); });
    wire(btnPolicy, [this] { OpenLink(mappora::build::PrivacyPolicyUrl); });
    wire(btnTerms, [this] { OpenLink(mappora::build::TermsUrl, Document::Terms); });
    wire(btnTextClose, [this] { goText->SetActive(false); });
    goText->SetActive(false);
}

void ViewPrivacy::Accept() {
    Vars::PPAccepted.SetValue(true);
    Hide();
}

void ViewPrivacy::Hide() {
    if (Vars::PPAccepted.Value()) SetActive(false);
}

void ViewPrivacy::OnBackButton() {
    if (goText->ActiveSelf()) {
        goText->SetActive(false);
        return;
    }
    Hide();
}

void ViewPrivacy::OnDisable() {
    if (Vars::PPAccepted.Value() || reshowPending || !engine::Engine::Exists()) return;
    // Not from inside the disable step: the hierarchy is still changing here.
    reshowPending = true;
    engine::Tweens::DelayedCall(*this, 0, [this] {
        reshowPending = false;
        if (!Vars::PPAccepted.Value()) Show();
    });
}

void ViewPrivacy::OpenLink(const std::string& link, Document document) {
    if (link.empty()) {
        ShowText(document);
        return;
    }
    ExternalLink::Open(link);
}

std::string ViewPrivacy::DocumentText(Document document) {
    // The language file names the text file of its language.
    const bool terms = document == Document::Terms;
    const std::string name = Localization::LocalizeAsKey(terms ? "TermsTextAsset" : "PrivacyTextAsset");
    const std::string english = terms ? "terms/en" : "privacy/en";
    engine::Resources* res = engine::Resources::CurrentOrNull();
    const engine::TextAsset* text = res ? res->Load<engine::TextAsset>(name) : nullptr;
    if (!text && res && name != english) text = res->Load<engine::TextAsset>(english);
    return text ? text->text : std::string();
}

void ViewPrivacy::ShowText(Document document) {
    goText->SetActive(true);
    txtTextTitle->SetKey(document == Document::Terms ? "Terms of use" : "Privacy policy");
    txtPrivacy->SetText(DocumentText(document));
    // The scroll content grows to the wrapped text.
    engine::GameObject& label = txtPrivacy->gameObject();
    engine::GameObject* content = scrollText->content;
    if (content && engine::Engine::Exists()) {
        engine::Backend& backend = engine::Engine::Current().GetBackend();
        engine::Engine::Current().RunLayout();
        const float width = label.Size().x;
        txtPrivacy->Layout(backend, {width, 1e6f});
        const float line =
            backend.Metrics(txtPrivacy->font ? txtPrivacy->font->id : 0, txtPrivacy->UsedFontSize())
                .lineHeight *
            txtPrivacy->lineSpacing;
        content->rect.sizeDelta.y =
            line * static_cast<float>(txtPrivacy->LineCount()) - label.rect.sizeDelta.y + 20;
        content->rect.anchoredPosition.y = 0;
    }
}
