#include "services/CanvasAdBannerAdapter.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "services/AdMediationNetwork.h"
#include "services/AdsManager.h"

void CanvasAdBannerAdapter::Reflect(engine::FieldVisitor& v) {
    v.Field("canvasScaler", canvasScaler);
    v.Field("containerRect", containerRect);
}

void CanvasAdBannerAdapter::Awake() {
    if (!containerRect) containerRect = &gameObject();
    subscription = AdsManager::OnBannerAction.Add(
        [this](bool showed, std::optional<engine::Vector2> size) { ChangeCanvasSize(showed, size); });
    ChangeCanvasSize(false, std::nullopt);
}

void CanvasAdBannerAdapter::ChangeCanvasSize(bool showed, std::optional<engine::Vector2> size) {
    if (!showed) {
        SetBottomOffset(0);
        return;
    }
    if (!size) return;
    const float screen = AdMediationNetwork::Current().ScreenHeight();
    if (screen <= 0) return;
    float canvasHeight = engine::Engine::kCanvasHeight;
    if (canvasScaler)
        canvasHeight = canvasScaler->Size().y;
    else if (engine::Engine::Exists())
        canvasHeight = engine::Engine::Current().Canvas().Size().y;
    SetBottomOffset(size->y * canvasHeight / screen);
}

// Moves the lower-left corner to (0, y) from the lower anchor and keeps the upper-right one.
void CanvasAdBannerAdapter::SetBottomOffset(float y) {
    if (!containerRect) return;
    auto& r = containerRect->rect;
    const engine::Vector2 one{1, 1};
    const engine::Vector2 offsetMax = r.anchoredPosition + r.sizeDelta * (one - r.pivot);
    const engine::Vector2 offsetMin{0, y};
    r.sizeDelta = offsetMax - offsetMin;
    r.anchoredPosition = offsetMin + r.sizeDelta * r.pivot;
}
