#include "economy/ViewEnergyPanel.h"

#include "content/QuizValues.h"
#include "economy/EnergyController.h"
#include "services/AdsManager.h"
#include "services/Localization.h"

namespace {

int EnergyFromVideo() {
    const QuizValues* q = QuizValues::Instance();
    return q ? q->countEnergyIsBuyFromVideo : QuizValues{}.countEnergyIsBuyFromVideo;
}

}  // namespace

void ViewEnergyPanel::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("btnClose", btnClose);
    v.Field("btnVideo", btnVideo);
    v.Field("txtCountEnergyFromVideo", txtCountEnergyFromVideo);
}

void ViewEnergyPanel::Awake() {
    MonoView::Awake();
    if (btnClose) {
        btnClose->RemoveAllListeners();
        btnClose->AddListener([this] { Hide(); });
    }
    if (btnVideo) {
        btnVideo->RemoveAllListeners();
        btnVideo->AddListener([this] { VideoClick(); });
    }
}

void ViewEnergyPanel::Show() {
    MonoView::Show();
    if (txtCountEnergyFromVideo)
        txtCountEnergyFromVideo->SetText(Localization::LocalizeAsKey("Get") + " " +
                                         std::to_string(EnergyFromVideo()));
}

void ViewEnergyPanel::VideoClick() {
    AdsManager::ShowRewardedVideoImpl({}, {}, [this] {
        if (EnergyController* c = EnergyController::Instance()) c->AddEnergy(EnergyFromVideo());
        Hide();
    });
}
