#include "quiz/QuizMainAnswear.h"

#include <vector>

#include "engine/tweens/Tweens.h"
#include "quiz/FlagFrame.h"
#include "quiz/QuestionGenerator.h"
#include "services/Localization.h"

namespace {
std::string Translate(const std::string& key) {
    return key.empty() ? std::string() : Localization::LocalizeAsKey(key);
}
std::string YesNoText(const std::optional<bool>& value) {
    if (!value) return {};
    return Localization::LocalizeAsKey(*value ? "YES" : "NO");
}
}  // namespace

QuizMainAnswear::~QuizMainAnswear() = default;

void QuizMainAnswear::Reflect(engine::FieldVisitor& v) {
    v.Field("containerRect", containerRect);
    v.Field("maskParent", maskParent);
    v.Field("goCorrect", goCorrect);
    v.Field("goNotCorrect", goNotCorrect);
    v.Field("pointer", pointer);
    v.Field("textAnswear", textAnswear);
    v.Field("spriteFlag", spriteFlag);
    v.Field("goMoreLess", goMoreLess);
    v.Field("textMoreLess", textMoreLess);
    v.Field("goNonCorrect", goNonCorrect);
    v.Field("txtNonCorrect", txtNonCorrect);
    v.Field("nonCorrectSprite", nonCorrectSprite);
    v.Field("goKey", goKey);
    v.Field("txtKey", txtKey);
    v.Field("noteLift", noteLift);
}

void QuizMainAnswear::OnEnable() {
    if (!pointer || pressId.Connected()) return;
    pressId = pointer->OnPointerPress.Add([this] { OnPress(); });
    releaseId = pointer->OnPointerRelease.Add([this] { OnRelease(); });
    clickId = pointer->OnClick.Add([this] { OnClicked(); });
}

void QuizMainAnswear::OnDisable() {
    pressId.Reset();
    releaseId.Reset();
    clickId.Reset();
}

void QuizMainAnswear::OnPress() {
    if (!containerRect) return;
    engine::Tweens::Complete(containerRect);
    engine::Tweens::Scale(*containerRect, {0.95f, 0.95f, 1}, 0.2f);
}

void QuizMainAnswear::OnRelease() {
    if (containerRect) engine::Tweens::Scale(*containerRect, {1, 1, 1}, 0.2f);
}

void QuizMainAnswear::OnClicked() {
    if (containerRect) {
        engine::Tweens::Complete(containerRect);
        engine::Tweens::Scale(*containerRect, {1, 1, 1}, 0.2f);
    }
    ClearMask();
    OnButtonClick.Raise(this);
}

bool QuizMainAnswear::Click() {
    if (!IsActiveAndEnabled() || !IsActive() || !IsInteractable()) return false;
    OnClicked();
    return true;
}

void QuizMainAnswear::ClearMask() {
    if (!maskParent) return;
    for (const auto& child : maskParent->Children()) child->Destroy();
}

engine::LayoutElement* QuizMainAnswear::Element() {
    if (le) return le;
    engine::GameObject* cell = gameObject().Parent();
    if (!cell) return nullptr;
    le = cell->GetComponent<engine::LayoutElement>();
    if (!le) le = cell->AddComponent<engine::LayoutElement>();
    return le;
}

bool QuizMainAnswear::IsActive() const {
    engine::GameObject* cell = gameObject().Parent();
    auto* element = cell ? cell->GetComponent<engine::LayoutElement>() : nullptr;
    return !(element && element->ignoreLayout);
}

void QuizMainAnswear::ResetContainer() {
    isCorrect = isSelected = false;
    if (containerRect) {
        engine::Tweens::Kill(containerRect);
        containerRect->rect.localScale = {1, 1, 1};
    }
    if (pointer) pointer->Reset();
    for (engine::GameObject* go : {goCorrect, goNotCorrect, goMoreLess, goNonCorrect})
        if (go) go->SetActive(false);
    if (textAnswear && noteLift != 0) textAnswear->gameObject().rect.anchoredPosition.y = 0;
    ClearMask();
}

void QuizMainAnswear::SetCountryAnswear(Geography::Record answer, ::LevelType mode,
                                        std::optional<bool> value) {
    country = std::move(answer);
    levelType = mode;
    yesNo = value;
    isCorrect = isSelected = false;
    if (spriteFlag) {
        spriteFlag->sprite = country ? country->Flag : nullptr;
        FlagFrame::Apply(*spriteFlag, flagFrame);
        spriteFlag->gameObject().SetActive(mode == ::LevelType::Title_Logo);
    }
    UpdateTexts();
    if (goMoreLess) goMoreLess->SetActive(false);
    if (maskParent) {
        ClearMask();
        bool wanted = country && country->TextMaskGo &&
                      ((mode == ::LevelType::Title_Logo && country->UseMaskInTitleLogo) ||
                       (mode == ::LevelType::Logo_Letters && country->UseMaskInLogoLetters));
        if (wanted) {
            engine::GameObject* mask = engine::GameObject::Instantiate(*country->TextMaskGo, maskParent);
            mask->rect.Stretch();
            // Drawn exactly over the flag: same rect, same aspect rule.
            if (auto* image = mask->GetComponent<engine::Image>(); image && spriteFlag)
                image->preserveAspect = spriteFlag->preserveAspect;
        }
    }
    // The cell takes the answer's name so that a script or a test can tap what it means.
    // A made-up look-alike flag carries the first record's name; it is no country.
    if (engine::GameObject* cell = gameObject().Parent();
        cell && mode != ::LevelType::Birth_2Correct && country)
        cell->name = QuestionGenerator::IsFabricated(country.get()) ? std::string("fake") : country->Country;
    gameObject().rect.localScale = {1, 1, 1};
}

void QuizMainAnswear::UpdateTexts() {
    if (!textAnswear) return;
    switch (levelType) {
        case ::LevelType::Category_Title:
        case ::LevelType::Logo_Title:
            textAnswear->SetText(country ? Translate(country->Country) : std::string());
            break;
        case ::LevelType::Logo_Country:
            textAnswear->SetText(country ? Translate(country->Capital) : std::string());
            break;
        case ::LevelType::Birth_2Correct:
            textAnswear->SetText(YesNoText(yesNo));
            break;
        case ::LevelType::Title_Logo:
        case ::LevelType::Logo_Letters:
            textAnswear->SetText({});
            break;
    }
}

void QuizMainAnswear::SetIsCorrect(bool correct) {
    isCorrect = correct;
    isSelected = true;
    if (goCorrect) goCorrect->SetActive(correct);
    if (goNotCorrect) goNotCorrect->SetActive(!correct);
    if (correct || !goNonCorrect || !txtNonCorrect) return;
    std::string note;
    if (nonCorrectSprite) nonCorrectSprite->gameObject().SetActive(false);
    switch (levelType) {
        case ::LevelType::Category_Title:
            note = country ? Translate(Geography::ContinentOf(country->Continent)) : std::string();
            break;
        case ::LevelType::Logo_Country:
            // Whose capital it is: "Reykjavik — Iceland".
            note =
                country ? Translate(country->Capital) + " — " + Translate(country->Country) : std::string();
            break;
        case ::LevelType::Logo_Title:
            note = country ? Translate(country->Country) : std::string();
            if (nonCorrectSprite && country) {
                nonCorrectSprite->sprite = country->Flag;
                FlagFrame::Apply(*nonCorrectSprite, noteFlagFrame);
                nonCorrectSprite->gameObject().SetActive(true);
            }
            break;
        case ::LevelType::Birth_2Correct:
            note = YesNoText(yesNo);
            break;
        case ::LevelType::Title_Logo:
        case ::LevelType::Logo_Letters:
            // A made-up flag names no country.
            if (country && QuestionGenerator::IsFabricated(country.get()))
                note = Translate("not a real flag");
            else
                note = country ? Translate(country->Country) : std::string();
            break;
    }
    txtNonCorrect->SetText(std::move(note));
    goNonCorrect->SetActive(true);
    if (textAnswear && noteLift != 0) textAnswear->gameObject().rect.anchoredPosition.y = noteLift;
}

void QuizMainAnswear::SetActive(bool value) {
    if (auto* element = Element()) element->ignoreLayout = !value;
    engine::Tweens::Kill(&gameObject());
    float s = value ? 1.f : 0.f;
    gameObject().rect.localScale = {s, s, 1};
}

void QuizMainAnswear::SetInteractable(bool interactable) {
    if (pointer) pointer->SetInteractable(interactable);
}

void QuizMainAnswear::HideNonCorrect(float hideTime, engine::Ease easeHide) {
    if (isLogicalCorrect) return;
    engine::Tweens::Scale(gameObject(), {0, 0, 1}, hideTime).SetEase(easeHide);
}

void QuizMainAnswear::SetKeyLabel(const std::string& key) {
    if (txtKey) txtKey->SetText(key);
    if (goKey) goKey->SetActive(!key.empty());
}

void QuizMainAnswear::MarkRight(bool on) {
    if (goCorrect) goCorrect->SetActive(on);
}
