#include "progress/SvgAlpha.h"

#include "engine/tweens/Tweens.h"

void SvgAlpha::Awake() {
    Renderer();
}

engine::Image* SvgAlpha::Renderer() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::Image>();
    return spriteRenderer;
}

void SvgAlpha::FadeTo(float alpha, float seconds) {
    engine::Image* image = Renderer();
    if (!image) return;
    engine::Tweens::Kill(image);
    if (seconds <= 0)
        image->SetAlpha(alpha);
    else
        engine::Tweens::Fade(*image, alpha, seconds);
}

float SvgAlpha::Alpha() const {
    return spriteRenderer ? spriteRenderer->color.a : 0.f;
}
