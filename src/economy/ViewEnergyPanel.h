// ViewEnergyPanel: the pop-up offered when the player lacks energy: close it, or watch a
// rewarded video for countEnergyIsBuyFromVideo units. Nothing is granted unless the video
// pays its reward.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/MonoView.h"

class ViewEnergyPanel : public MonoView<ViewEnergyPanel> {
public:
    static constexpr const char* kTypeName = "ViewEnergyPanel";

    engine::Button* btnClose = nullptr;
    engine::Button* btnVideo = nullptr;
    engine::Text* txtCountEnergyFromVideo = nullptr;

    ViewEnergyPanel() = default;
    ViewEnergyPanel(const ViewEnergyPanel& other)
        : MonoView(other),
          btnClose(other.btnClose),
          btnVideo(other.btnVideo),
          txtCountEnergyFromVideo(other.txtCountEnergyFromVideo) {}

    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override {
        return std::make_unique<ViewEnergyPanel>(*this);
    }
    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Show() override;
    void OnBackButton() override { Hide(); }
    void VideoClick();
};
