// MenuXPContainer: the small experience display (level, "points/needed", progress bar) on
// the menu and other screens. A plain display follows every change at once; an animated one
// (animateOnEnable) fills up from what it showed last each time it is shown, across a level-up.
#pragma once

#include <cstdint>

#include "engine/platform/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MenuXPContainer : public engine::ComponentT<MenuXPContainer> {
public:
    static constexpr const char* kTypeName = "MenuXPContainer";
    static constexpr float kSecondsPerPoint = 0.12f;
    static constexpr float kAnimationDelay = 1.5f;

    engine::Text* txtLevel = nullptr;
    engine::Text* txtXp = nullptr;
    engine::Image* imgProgress = nullptr;
    bool animateOnEnable = false;
    int prevLevel = 0;
    int prevXp = 0;

    MenuXPContainer() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void UpdateValues();
    void AnimatedUpdate();

private:
    static int Need(int level);
    void ShowProgress(float points, int need);
    void StopAnimation();
    engine::Connection subscription;
    std::uint64_t delayed = 0, running = 0;
};
