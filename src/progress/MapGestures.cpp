#include "progress/MapGestures.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "progress/MapCountryCentralizer.h"

void MapGestures::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("map", map);
    v.RequiredField("centralizer", centralizer);
    v.RequiredField("labels", labels);
}

void MapGestures::Start() {
    for (const auto& child : labels->Children()) labelHome.push_back(child->rect.anchoredPosition);
}

bool MapGestures::Busy() const {
    const auto* c = centralizer->GetComponent<MapCountryCentralizer>();
    return c && c->IsAnimating();
}

float MapGestures::WorldScale() const {
    const auto* c = centralizer->GetComponent<MapCountryCentralizer>();
    return c ? c->startScale.x * c->minScale : 1.f;
}

void MapGestures::Clamp() {
    // The map is anchored at the frame's centre: it may move by what it overhangs.
    const engine::Vector2 frame = gameObject().LocalRect().Size();
    const engine::Vector2 size = map->rect.sizeDelta;
    const float sx = map->rect.localScale.x, sy = map->rect.localScale.y;
    const float hx = std::max(0.f, (size.x * sx - frame.x) / 2),
                hy = std::max(0.f, (size.y * sy - frame.y) / 2);
    auto& p = map->rect.anchoredPosition;
    p.x = std::clamp(p.x, -hx, hx);
    p.y = std::clamp(p.y, -hy, hy);
}

void MapGestures::ZoomAbout(engine::Vector2 canvasPoint, float factor) {
    if (Busy() || !(factor > 0)) return;
    const float world = WorldScale(), s = map->rect.localScale.x;
    const float to = std::clamp(s * factor, world, world * kMaxZoom);
    if (to == s || s <= 0) return;
    // The pointer relative to the frame's centre, y up as anchored positions are.
    const engine::Vector2 centre = gameObject().WorldMatrix().Apply(gameObject().LocalRect().Center());
    const engine::Vector2 u{canvasPoint.x - centre.x, centre.y - canvasPoint.y};
    auto& p = map->rect.anchoredPosition;
    const float k = to / s;
    p = {u.x - (u.x - p.x) * k, u.y - (u.y - p.y) * k};
    map->rect.localScale = map->rect.localScale * k;
    Clamp();
}

void MapGestures::Pan(engine::Vector2 canvasDelta) {
    if (Busy()) return;
    map->rect.anchoredPosition = map->rect.anchoredPosition + engine::Vector2{canvasDelta.x, -canvasDelta.y};
    Clamp();
}

bool MapGestures::OnBeginDrag(const engine::PointerEvent& e) {
    Pan(e.position - e.pressPosition);  // the map follows the finger from where it pressed
    return true;
}

void MapGestures::OnDrag(const engine::PointerEvent& e) {
    Pan(e.delta);
}

bool MapGestures::OnScroll(const engine::PointerEvent& e) {
    ZoomAbout(e.position, std::pow(kWheelStep, e.scroll));
    return true;
}

double MapGestures::NextUpdateDue() const {
    return map->rect.anchoredPosition.x != placedAt.x || map->rect.anchoredPosition.y != placedAt.y ||
                   map->rect.localScale.x != placedScale
               ? kEveryFrame
               : kNever;
}

void MapGestures::Update() {
    // The labels stay on their places of the map, whatever moved it.
    placedAt = map->rect.anchoredPosition;
    placedScale = map->rect.localScale.x;
    const float k = placedScale / WorldScale();
    const auto& children = labels->Children();
    // A label carried past the frame's edge would sit over the header: it hides until back.
    const engine::Vector2 half = gameObject().LocalRect().Size() * 0.5f;
    const bool home = k <= 1.0001f && placedAt.x == 0 && placedAt.y == 0;
    for (std::size_t i = 0; i < children.size() && i < labelHome.size(); ++i) {
        const engine::Vector2 at = labelHome[i] * k + placedAt;
        children[i]->rect.anchoredPosition = at;
        const engine::Vector2 box = children[i]->rect.sizeDelta * 0.5f;
        children[i]->SetActive(home ||
                               (std::abs(at.x) + box.x <= half.x && std::abs(at.y) + box.y <= half.y));
    }
}
