// ViewSharePanel: the desktop's stand-in for a phone's share sheet. It shows what the game
// would hand to the sheet (title, subject, text and the attached picture's path) and says
// that the text is on the clipboard. Shown by SimulatedShareSheet.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "facts/ShareSheet.h"
#include "ui/MonoView.h"

class ViewSharePanel : public MonoView<ViewSharePanel> {
public:
    static constexpr const char* kTypeName = "ViewSharePanel";

    engine::Text* txtTitle = nullptr;
    engine::Text* txtSubject = nullptr;
    engine::Text* txtText = nullptr;
    engine::Text* txtFile = nullptr;
    engine::Button* btnClose = nullptr;

    ViewSharePanel() = default;
    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewSharePanel>(); }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnBackButton() override { Hide(); }
    void ShowRequest(const ShareSheet::Request& request);

private:
    engine::Connections connections;
};
