// CanvasGroup: alpha that multiplies its whole subtree, and switches for input:
// a group that is not interactable takes the pointer but hands nothing to its subtree;
// one that does not block raycasts lets the pointer through.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    static constexpr const char* kTypeName = "CanvasGroup";
    CanvasGroup() { traits |= kCanvasGroup | kPassive; }
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void Reflect(FieldVisitor& v) override {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
    }
};

// Clips the drawing and the pointer of its subtree to its own rect.
class Mask : public ComponentT<Mask> {
public:
    static constexpr const char* kTypeName = "Mask";
    Mask() { traits |= kMask | kPassive; }
};

}  // namespace engine
