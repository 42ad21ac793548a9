// ViewInterestShare: the single-fact card. Each time it is shown it picks, once, a fact the
// player has not been shown yet (a fresh cycle after all of them), records it in
// Vars::SeenNews and shows it with a close and a share button. The first card of a cycle holds
// the close button and the back key back for kHoldSeconds of real time.
#pragma once

#include "engine/routines/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/MonoView.h"

class ViewInterestShare : public MonoView<ViewInterestShare> {
public:
    static constexpr const char* kTypeName = "ViewInterestShare";
    static constexpr double kHoldSeconds = 3.0;

    engine::Text* text = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnShare = nullptr;
    engine::GameObject* goShareHelp = nullptr;
    bool blockBack = false;

    ViewInterestShare() = default;
    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewInterestShare>(); }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void OnBackButton() override;

    // Picks an unseen fact, stores the seen list and shows the fact.
    void SetRandomText();
    int ShownFact() const { return shownFact; }

private:
    engine::Routine Hold();
    void RestoreButtons();
    int shownFact = 0;
    bool registered = false;
    engine::Connections connections;
};
