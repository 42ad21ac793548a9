// ViewEnergyPanel: the pop-up offered when the player lacks energy (or taps the energy bar):
// close it, or watch a rewarded video for countEnergyIsBuyFromVideo units. Nothing is granted
// unless the video pays its reward. Its title says "not enough" only when a level cannot start.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MonoView.h"

class ViewEnergyPanel : public MonoView<ViewEnergyPanel> {
public:
    static constexpr const char* kTypeName = "ViewEnergyPanel";

    engine::Button* btnClose = nullptr;
    engine::Button* btnVideo = nullptr;
    engine::Text* txtCountEnergyFromVideo = nullptr;
    engine::GameObject* goTitle = nullptr;  // a LocalizedText: the title key is set on each showing

    ViewEnergyPanel() = default;

    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewEnergyPanel>(); }
    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Show() override;
    void OnBackButton() override { Hide(); }
    void VideoClick();

private:
    engine::Connections connections;
};
