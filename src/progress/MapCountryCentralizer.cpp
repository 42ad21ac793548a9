#include "progress/MapCountryCentralizer.h"

#include "engine/tweens/Tweens.h"

void MapCountryCentralizer::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("spriteMap", spriteMap);
    v.Field("spriteCountry", spriteCountry);
    v.Field("startPosition", startPosition);
    v.Field("startScale", startScale);
    v.Field("minScale", minScale);
    v.Field("maxScale", maxScale);
    v.Field("overrideScale", overrideScale);
    v.RequiredField("goTexts", goTexts);
}

void MapCountryCentralizer::Awake() {
    spriteMap->rect.anchoredPosition = {startPosition.x, startPosition.y};
    spriteMap->rect.localScale = startScale * minScale;
}

bool MapCountryCentralizer::IsAnimating() const {
    auto& t = engine::Tweens::Current();
    return (moveTween && t.IsRunning(moveTween)) || (scaleTween && t.IsRunning(scaleTween));
}

void MapCountryCentralizer::StopAnimations() {
    engine::Tweens::Complete(spriteMap);
    moveTween = scaleTween = 0;
}

void MapCountryCentralizer::SetActive(engine::GameObject* target, engine::GameObject* sprite, float scale) {
    if (exists && !target) {
        StopAnimations();
        moveTween = engine::Tweens::Move(*spriteMap, {startPosition.x, startPosition.y}, kWorldSeconds).Id();
        scaleTween = engine::Tweens::Scale(*spriteMap, startScale * minScale, kWorldSeconds).Id();
    }
    exists = target;
    if (target) {
        if (overrideScale) maxScale = scale;
        shown = sprite;
        AnchorCountry();
        StopAnimations();
        const engine::Vector2 to{startPosition.x - startScale.x * maxScale * overlayPosition.x,
                                 startPosition.y - startScale.y * maxScale * overlayPosition.y};
        moveTween = engine::Tweens::Move(*spriteMap, to, kFocusSeconds).Id();
        scaleTween = engine::Tweens::Scale(*spriteMap, startScale * maxScale, kFocusSeconds).Id();
    } else {
        shown = nullptr;
        AnchorCountry();
    }
}

void MapCountryCentralizer::AnchorCountry() {
    overlayPosition = {};
    if (!shown) return;
    const engine::Vector2 size = shown->rect.sizeDelta;
    // A picture of no size has no centre to move to.
    if (size.x <= 0 || size.y <= 0) return;
    // The highlight's rect centre relative to the map's centre (it is anchored at the centre).
    const engine::Vector2 pivotOffset{(0.5f - shown->rect.pivot.x) * size.x,
                                      (0.5f - shown->rect.pivot.y) * size.y};
    overlayPosition = shown->rect.anchoredPosition + pivotOffset;
}

void MapCountryCentralizer::MiddleMap() {
    const float s = spriteMap->rect.localScale.x;
    spriteMap->rect.anchoredPosition = {startPosition.x - overlayPosition.x * s,
                                        startPosition.y - overlayPosition.y * s};
}

double MapCountryCentralizer::NextUpdateDue() const {
    return goTexts->ActiveSelf() != (!exists && !IsAnimating()) ? kEveryFrame : kNever;
}

void MapCountryCentralizer::Update() {
    const bool show = !exists && !IsAnimating();
    if (goTexts->ActiveSelf() != show) goTexts->SetActive(show);
}
