// ConsentService: the advertising consent-form service as the opening sequence sees it:
// a consent-information update, then the form when the service requires one. Each request
// calls back exactly once, on the main thread, unless the component that asked (`owner`) is
// destroyed first: then the answer is dropped. The platform (app/, web/) sets the one in use
// with SetCurrent: the desktop and the browser use SimulatedConsentService, tests their own.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "services/ConsentForm.h"

struct ConsentError {
    std::string message;
    int code = 0;
};

class ConsentService {
public:
    using Callback = std::function<void(std::optional<ConsentError>)>;
    virtual ~ConsentService() = default;

    virtual void RequestConsentInfoUpdate(const engine::Component& owner, Callback done) = 0;
    // Loads and shows the form if required; `dismissed` comes once the player closed it,
    // or at once when no form is needed.
    virtual void LoadAndShowConsentFormIfRequired(const engine::Component& owner, Callback dismissed) = 0;
    // Whether a form is on screen now (the opening waits for the player then).
    virtual bool FormVisible() const = 0;
    // A service that draws its form in the game gets the scene's form and its accept button
    // when the scene is wired, and lets go of that form when the scene goes. Others ignore it.
    virtual void UseSceneForm(engine::GameObject* /*form*/, engine::Button* /*accept*/) {}
    virtual void DropSceneForm(const engine::GameObject* /*form*/) {}

    // The service the platform set; null when it set none (the opening then goes on without).
    static ConsentService* Current() { return current; }
    static void SetCurrent(ConsentService* service);

private:
    static inline ConsentService* current = nullptr;
};

// The desktop stand-in: answers "not required" on the next frame. With `requireForm` set
// (the --consent-form option) it shows the scene's simulated form and reports the dismissal
// when the form's accept button calls Accept(). The same form serves the settings' privacy
// options (the platform sets it as the ConsentForm too), shown only where consent is required.
class SimulatedConsentService : public ConsentService, public ConsentForm {
public:
    using Callback = ConsentService::Callback;
    bool requireForm = false;

    engine::GameObject* form = nullptr;  // the scene's form

    void RequestConsentInfoUpdate(const engine::Component& owner, Callback done) override;
    void LoadAndShowConsentFormIfRequired(const engine::Component& owner, Callback dismissed) override;
    bool FormVisible() const override { return pending.fn != nullptr && form && form->ActiveInHierarchy(); }
    // The player accepted the form: it closes and the dismissal is reported once.
    void Accept();
    void UseSceneForm(engine::GameObject* sceneForm, engine::Button* accept) override;
    void DropSceneForm(const engine::GameObject* sceneForm) override {
        if (form != sceneForm) return;
        form = nullptr;
        acceptSub.Reset();
    }

    bool ConsentRequired() const override { return requireForm; }
    void Load(const engine::Component& owner, ConsentForm::Callback loaded) override;
    void Show(const engine::Component& owner, ConsentForm::Callback dismissed) override;

private:
    static void NextFrame(const engine::Component& owner, Callback cb, std::optional<ConsentError> error);
    // The dismissal the open form reports, kept no longer than the component that asked.
    struct Pending {
        std::weak_ptr<const void> owner;
        Callback fn;
    };
    Pending pending;
    engine::Connection acceptSub;  // the scene's accept button while its form is in use
};
