// ViewRateApp: the prompt that asks for a store rating, offered by the menu at set experience
// levels. The level of the last prompt is saved in Vars::Rated (99 once the player agreed), so
// each level asks once and a "yes" ends the prompts.
#pragma once

#include <array>

#include "engine/ui/Button.h"
#include "ui/MonoView.h"

class ViewRateApp : public MonoView<ViewRateApp> {
public:
    static constexpr const char* kTypeName = "ViewRateApp";
    static constexpr std::array<int, 13> kPromptLevels{3, 5, 9, 14, 22, 27, 32, 37, 42, 47, 52, 57, 62};
    static constexpr int kRated = 99;

    engine::Button* btnYes = nullptr;
    engine::Button* btnNo = nullptr;

    ViewRateApp() = default;

    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewRateApp>(); }
    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnBackButton() override { Hide(); }

    // Shows the prompt when the experience level is a prompt level not yet asked; answers
    // whether it did.
    bool CheckRate();
    // Whether CheckRate would show the prompt (the menu's pop-up order asks first).
    static bool ShouldPrompt();
    void Yes();

private:
    engine::Connections connections;
};
