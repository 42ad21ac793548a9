// ServicesPreview: for layout previews and screenshots only (mappora --layout
// services/preview/...): shows the settings, rating and privacy views it is given and runs the
// age gate, as the flow controller would in the game.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

class ServicesPreview : public engine::ComponentT<ServicesPreview> {
public:
    static constexpr const char* kTypeName = "ServicesPreview";
    std::vector<engine::GameObject*> show;

    void Reflect(engine::FieldVisitor& v) override { v.Field("show", show); }
    void Start() override;
};
