#include "services/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "services/Localization.h"

namespace {

void ReplaceAll(std::string& s, char mark, const std::string& with) {
    for (std::size_t pos = s.find(mark); pos != std::string::npos; pos = s.find(mark, pos + with.size()))
        s.replace(pos, 1, with);
}

}  // namespace

LocalizedText::LocalizedText(const LocalizedText& other)
    : ComponentT(other), key(other.key), text(other.text), star(other.star), plus(other.plus) {}

LocalizedText::~LocalizedText() {
    Unsubscribe();
}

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
    if (!subscription)
        subscription = Localization::OnLanguageChanged.Add([this](const std::string&) { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() {
    // A hidden text refreshes when it is shown again; no need to hear changes meanwhile.
    Unsubscribe();
}

void LocalizedText::Unsubscribe() {
    if (subscription) Localization::OnLanguageChanged.Remove(subscription);
    subscription = 0;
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

std::string LocalizedText::Format(const std::string& key, const std::string& star, const std::string& plus) {
    std::string s = Localization::LocalizeAsKey(key);
    if (!star.empty()) ReplaceAll(s, '*', star);
    if (!plus.empty()) ReplaceAll(s, '+', plus);
    return s;
}
