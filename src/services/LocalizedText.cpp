#include "services/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "services/Localization.h"

#include "services/LocalizationPackage.h"

void LocalizedText::Reflect(engine::FieldVisitor& v) {
    v.Field("key", key);
    v.Field("text", text);
    v.Field("star", star);
    v.Field("plus", plus);
}

void LocalizedText::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

void LocalizedText::OnEnable() {
    if (!subscription.Connected())
        subscription = Localization::OnLanguageChanged.Add([this](const std::string&) { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    // A hidden text refreshes when it is shown again; no need to hear changes meanwhile.
    subscription.Reset();
}

void LocalizedText::SetKey(std::string value) {
    key = std::move(value);
    if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::SetArgs(std::string starValue, std::string plusValue) {
    star = std::move(starValue);
    plus = std::move(plusValue);
    if (IsActiveAndEnabled()) Refresh();
}

void LocalizedText::Refresh() {
    if (!text || key.empty()) return;
    text->SetText(Format(key, star, plus));
}

std::string LocalizedText::Format(const std::string& key, const TextArg& star, const TextArg& plus) {
    return FormatText(Localization::LocalizeAsKey(key), star, plus);
}

std::string LocalizedText::FormatText(const std::string& text, const TextArg& star, const TextArg& plus,
                                      std::string* unresolved) {
    auto& package = LocalizationPackage::Instance();
    const auto* culture = package.CurrentCulture();
    // A fill-in the code left empty keeps its mark, as a layout's own text shows it.
    auto orMark = [](const TextArg& a, const char* mark) {
        return a.text.empty() && a.key.empty() && !a.count ? TextArg(mark) : a;
    };
    return TextTemplate::Fill(
        text, orMark(star, "*"), orMark(plus, "+"), culture ? culture->code : "en",
        [&package](const std::string& k) { return package.Text(k); }, unresolved);
}
