// ViewUpdateOffer: the desktop's stand-in for the store's update screen: "Update available"
// with "Update" and "Later". It only answers the simulated store; the game goes on behind it.
#pragma once

#include <functional>

#include "engine/ui/Button.h"
#include "ui/MonoView.h"

class ViewUpdateOffer : public MonoView<ViewUpdateOffer> {
public:
    static constexpr const char* kTypeName = "ViewUpdateOffer";

    engine::Button* btnUpdate = nullptr;
    engine::Button* btnLater = nullptr;

    ViewUpdateOffer() = default;

    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewUpdateOffer>(); }
    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnBackButton() override { Answer(false); }

    // Shows the offer; `answered` comes once with whether the player chose to update.
    void Offer(std::function<void(bool update)> answered);

private:
    void Answer(bool update);
    std::function<void(bool)> pending;
    engine::Connections connections;
};
