// MapCountryCentralizer: zooms the progress screen's world map onto a focused region (a
// continent's highlight) and back. Focusing scales the map to startScale x maxScale and moves
// it so the highlight's centre sits where the map's centre was, over kFocusSeconds; the world
// view returns to startPosition and startScale x minScale over kWorldSeconds. The continent
// labels (goTexts) are shown only while the map is still and nothing is focused.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

class MapCountryCentralizer : public engine::ComponentT<MapCountryCentralizer> {
public:
    static constexpr const char* kTypeName = "MapCountryCentralizer";
    static constexpr float kFocusSeconds = 1.0f;
    static constexpr float kWorldSeconds = 0.5f;

    engine::GameObject* spriteMap = nullptr;      // the map that moves and scales
    engine::GameObject* spriteCountry = nullptr;  // the overlay holding the highlights
    engine::Vector3 startPosition{0, 0, 0};
    engine::Vector3 startScale{0.03f, 0.048f, 1};
    float minScale = 1;
    float maxScale = 1;
    bool overrideScale = true;
    engine::GameObject* goTexts = nullptr;
    engine::GameObject* exists = nullptr;  // the focused object

    MapCountryCentralizer() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    double NextUpdateDue() const override;

    // Focus on `target` showing `sprite` (a highlight under the overlay) zoomed by `scale`;
    // no target returns to the world view.
    void SetActive(engine::GameObject* target, engine::GameObject* sprite, float scale);
    // Where the overlay's picture has its centre, in map units from the map's centre; zero
    // with no picture or one of no size.
    void AnchorCountry();
    // Places the map so the anchored picture is centred (layout preview).
    void MiddleMap();
    bool IsAnimating() const;
    engine::Vector2 OverlayPosition() const { return overlayPosition; }
    engine::GameObject* Shown() const { return shown; }

private:
    void StopAnimations();
    engine::GameObject* shown = nullptr;
    engine::Vector2 overlayPosition{};
    std::uint64_t moveTween = 0, scaleTween = 0;
};
