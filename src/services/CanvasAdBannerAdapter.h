// CanvasAdBannerAdapter: raises the bottom edge of a layout container by the banner's height
// while a banner is shown, so the bottom of the screen is not hidden under it.
#pragma once

#include <optional>

#include "engine/platform/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {
class GameObject;
}

class CanvasAdBannerAdapter : public engine::ComponentT<CanvasAdBannerAdapter> {
public:
    static constexpr const char* kTypeName = "CanvasAdBannerAdapter";

    engine::GameObject* canvasScaler = nullptr;   // its height is the canvas height (the canvas when not set)
    engine::GameObject* containerRect = nullptr;  // the container to inset (own object when not set)

    CanvasAdBannerAdapter() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void ChangeCanvasSize(bool showed, std::optional<engine::Vector2> size);

private:
    void SetBottomOffset(float y);
    engine::Connection subscription;
};
