#include "services/ConsentService.h"

#include "engine/tweens/Tweens.h"

void SimulatedConsentService::UseSceneForm(engine::GameObject* sceneForm, engine::Button* accept) {
    form = sceneForm;
    acceptSub.Reset();
    if (accept) acceptSub = accept->onClick.Add([this] { Accept(); });
}

void SimulatedConsentService::Load(const engine::Component& owner, ConsentForm::Callback loaded) {
    std::optional<std::string> error;
    if (!form) error = "the scene has no consent form";
    engine::Tweens::DelayedCall(owner, 0.001f, [loaded = std::move(loaded), error] {
        if (loaded) loaded(error);
    });
}

void SimulatedConsentService::Show(const engine::Component& owner, ConsentForm::Callback dismissed) {
    if (!form) {
        if (dismissed) dismissed(std::string("the scene has no consent form"));
        return;
    }
    pending.owner = owner.Lifetime();
    pending.fn = [dismissed = std::move(dismissed)](std::optional<ConsentError> error) {
        if (dismissed) dismissed(error ? std::optional<std::string>(error->message) : std::nullopt);
    };
    form->SetActive(true);
    form->SetAsLastSibling();
}

void ConsentService::SetCurrent(ConsentService* service) {
    current = service;
}

void SimulatedConsentService::NextFrame(const engine::Component& owner, Callback cb,
                                        std::optional<ConsentError> error) {
    // A delay of one frame's length in real time: the answer comes on the next frame.
    engine::Tweens::DelayedCall(owner, 0.001f, [cb = std::move(cb), error] {
        if (cb) cb(error);
    });
}

void SimulatedConsentService::RequestConsentInfoUpdate(const engine::Component& owner, Callback done) {
    NextFrame(owner, std::move(done), std::nullopt);
}

void SimulatedConsentService::LoadAndShowConsentFormIfRequired(const engine::Component& owner,
                                                               Callback dismissed) {
    if (!requireForm) {
        NextFrame(owner, std::move(dismissed), std::nullopt);
        return;
    }
    if (!form) {
        NextFrame(owner, std::move(dismissed), ConsentError{"the scene has no consent form", 3});
        return;
    }
    pending = {owner.Lifetime(), std::move(dismissed)};
    form->SetActive(true);
}

void SimulatedConsentService::Accept() {
    if (!pending.fn) return;
    Pending answer = std::move(pending);
    pending = {};
    if (form) form->SetActive(false);
    if (!answer.owner.expired()) answer.fn(std::nullopt);
}
