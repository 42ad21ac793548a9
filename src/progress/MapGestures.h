// MapGestures: pans and zooms the progress screen's world map by hand. On the map's frame
// (and on the labels' layer over it, so a gesture may start on a label), a drag moves the
// map and the mouse wheel (and, in the browser, a pinch or a trackpad pinch, which the page
// hands over as wheel steps) zooms it about the pointer, between the world view and kMaxZoom
// times it, never showing past the map's edges. The continent labels keep
// their places on the map. A focus of MapCountryCentralizer (a continent) zooms on its own;
// gestures wait while it moves.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

class MapCountryCentralizer;

class MapGestures : public engine::ComponentT<MapGestures> {
public:
    static constexpr const char* kTypeName = "MapGestures";
    static constexpr float kMaxZoom = 4;        // times the world view
    static constexpr float kWheelStep = 1.15f;  // zoom per wheel step

    engine::GameObject* map = nullptr;          // the picture that moves and scales
    engine::GameObject* centralizer = nullptr;  // holds the MapCountryCentralizer
    engine::GameObject* labels = nullptr;       // children placed on the map in world view

    MapGestures() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    double NextUpdateDue() const override;

    bool OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    bool OnScroll(const engine::PointerEvent& e) override;

    // Zooms by `factor` keeping the point at `canvasPoint` where it is (within the limits).
    void ZoomAbout(engine::Vector2 canvasPoint, float factor);
    void Pan(engine::Vector2 canvasDelta);

private:
    bool Busy() const;
    float WorldScale() const;
    void Clamp();
    std::vector<engine::Vector2> labelHome;  // the labels' places in world view
    engine::Vector2 placedAt{};
    float placedScale = 0;
};
