// ViewPrivacy: the privacy notice of the first start (and of the start after a reset). It stays
// on screen, above everything and taking every tap, until the player accepts it; hiding it by
// any other means brings it back on the next frame. Its two links open the privacy policy and
// the terms pages, whose addresses are build settings; a build without them shows the privacy
// text it ships (data/privacy/) in a scroll view instead.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "flow/MonoView.h"

class ViewPrivacy : public MonoView<ViewPrivacy> {
public:
    static constexpr const char* kTypeName = "ViewPrivacy";

    engine::Button* btnPolicy = nullptr;
    engine::Button* btnTerms = nullptr;
    engine::Button* btnAccept = nullptr;
    engine::GameObject* goText = nullptr;  // the shipped privacy text, in a scroll view
    engine::ScrollRect* scrollText = nullptr;
    engine::Text* txtPrivacy = nullptr;
    engine::Button* btnTextClose = nullptr;

    ViewPrivacy() = default;
    ViewPrivacy(const ViewPrivacy& other)
        : MonoView(other),
          btnPolicy(other.btnPolicy),
          btnTerms(other.btnTerms),
          btnAccept(other.btnAccept),
          goText(other.goText),
          scrollText(other.scrollText),
          txtPrivacy(other.txtPrivacy),
          btnTextClose(other.btnTextClose) {}
    ~ViewPrivacy() override;

    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ViewPrivacy>(*this); }
    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void Hide() override;
    void OnBackButton() override;

    // Opens a page in the system's handler; an empty address shows the shipped text. The view
    // stays as it is.
    void OpenLink(const std::string& link);
    void Accept();
    // The shipped privacy text in the current language.
    static std::string PrivacyText();

private:
    void ShowText();
    bool reshowPending = false;
};
