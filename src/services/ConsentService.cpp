#include "services/ConsentService.h"

#include "engine/tweens/Tweens.h"

void SimulatedConsentService::UseSceneForm(engine::GameObject* sceneForm, engine::Button* accept) {
    form = sceneForm;
    if (accept) accept->AddListener([this] { Accept(); });
}

void SimulatedConsentService::Load(ConsentForm::Callback loaded) {
    std::optional<std::string> error;
    if (!form) error = "the scene has no consent form";
    engine::Tweens::DelayedCall(0.001f, [loaded = std::move(loaded), error] {
        if (loaded) loaded(error);
    });
}

void SimulatedConsentService::Show(ConsentForm::Callback dismissed) {
    if (!form) {
        if (dismissed) dismissed(std::string("the scene has no consent form"));
        return;
    }
    pending = [dismissed = std::move(dismissed)](std::optional<ConsentError> error) {
        if (dismissed) dismissed(error ? std::optional<std::string>(error->message) : std::nullopt);
    };
    form->SetActive(true);
    form->SetAsLastSibling();
}

void ConsentService::SetCurrent(ConsentService* service) {
    current = service;
}

void SimulatedConsentService::NextFrame(Callback cb, std::optional<ConsentError> error) {
    // A delay of one frame's length in real time: the answer comes on the next frame.
    engine::Tweens::DelayedCall(0.001f, [cb = std::move(cb), error] {
        if (cb) cb(error);
    });
}

void SimulatedConsentService::RequestConsentInfoUpdate(Callback done) {
    NextFrame(std::move(done), std::nullopt);
}

void SimulatedConsentService::LoadAndShowConsentFormIfRequired(Callback dismissed) {
    if (!requireForm) {
        NextFrame(std::move(dismissed), std::nullopt);
        return;
    }
    if (!form) {
        NextFrame(std::move(dismissed), ConsentError{"the scene has no consent form", 3});
        return;
    }
    pending = std::move(dismissed);
    form->SetActive(true);
}

void SimulatedConsentService::Accept() {
    if (!pending) return;
    Callback cb = std::move(pending);
    pending = nullptr;
    if (form) form->SetActive(false);
    cb(std::nullopt);
}
