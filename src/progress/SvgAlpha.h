// SvgAlpha: fades one country drawing of the progress map (an image) to an alpha, so a
// continent's highlight can stand out or recede as the map focuses. Uses the image on its own
// object unless one is set.
#pragma once

#include "engine/ui/Image.h"

class SvgAlpha : public engine::ComponentT<SvgAlpha> {
public:
    static constexpr const char* kTypeName = "SvgAlpha";

    engine::Image* spriteRenderer = nullptr;

    SvgAlpha() { traits |= kPassive; }

    void Reflect(engine::FieldVisitor& v) override { v.Field("spriteRenderer", spriteRenderer); }
    void Awake() override;
    // Fades to `alpha` over `seconds` (0: at once), ending any fade still running.
    void FadeTo(float alpha, float seconds);
    float Alpha() const;

private:
    engine::Image* Renderer();
};
