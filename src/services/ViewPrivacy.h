// ViewPrivacy: the privacy notice of the first start (and of the start after a reset). It stays
// on screen, above everything and taking every tap, until the player accepts it; hiding it by
// any other means brings it back on the next frame. Its two links open the privacy policy and
// the terms pages, whose addresses are build settings; a build without them shows the text it
// ships (data/privacy/, data/terms/) in a scroll view instead.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "services/LocalizedText.h"
#include "ui/MonoView.h"

class ViewPrivacy : public MonoView<ViewPrivacy> {
public:
    static constexpr const char* kTypeName = "ViewPrivacy";

    engine::Button* btnPolicy = nullptr;
    engine::Button* btnTerms = nullptr;
    engine::Button* btnAccept = nullptr;
    engine::GameObject* goText = nullptr;  // a shipped text, in a scroll view
    engine::ScrollRect* scrollText = nullptr;
    engine::Text* txtPrivacy = nullptr;
    engine::Button* btnTextClose = nullptr;
    LocalizedText* txtTextTitle = nullptr;  // names the text shown

    // The two texts the notice links to.
    enum class Document { Privacy, Terms };

    ViewPrivacy() = default;
    ~ViewPrivacy() override;

    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewPrivacy>(); }
    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void Hide() override;
    void OnBackButton() override;

    // Opens a page in the system's handler; an empty address shows the shipped text of
    // `document`. The view stays as it is.
    void OpenLink(const std::string& link, Document document = Document::Privacy);
    void Accept();
    // The shipped text in the current language (English where the language has none).
    static std::string DocumentText(Document document);
    static std::string PrivacyText() { return DocumentText(Document::Privacy); }

private:
    void ShowText(Document document);
    bool reshowPending = false;
    engine::Connections connections;
};
