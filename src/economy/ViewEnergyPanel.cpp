#include "economy/ViewEnergyPanel.h"

#include "content/QuizValues.h"
#include "economy/EnergyController.h"
#include "services/AdsManager.h"
#include "services/LocalizedText.h"
#include "state/Vars.h"

namespace {

int EnergyFromVideo() {
    const QuizValues* q = QuizValues::Instance();
    return q ? q->countEnergyIsBuyFromVideo : QuizValues{}.countEnergyIsBuyFromVideo;
}

int EnergyToPlay() {
    const QuizValues* q = QuizValues::Instance();
    return q ? q->needEnergyFromStartLevel : QuizValues{}.needEnergyFromStartLevel;
}

}  // namespace

void ViewEnergyPanel::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("btnClose", btnClose);
    v.RequiredField("btnVideo", btnVideo);
    v.RequiredField("txtCountEnergyFromVideo", txtCountEnergyFromVideo);
    v.RequiredField("goTitle", goTitle);
}

void ViewEnergyPanel::Awake() {
    MonoView::Awake();
    btnClose->RemoveAllListeners();
    connections.Add(btnClose->onClick.Add([this] { Hide(); }));
    btnVideo->RemoveAllListeners();
    connections.Add(btnVideo->onClick.Add([this] { VideoClick(); }));
}

void ViewEnergyPanel::Show() {
    MonoView::Show();
    if (LocalizedText* title = goTitle->GetComponent<LocalizedText>()) {
        title->SetKey(Vars::energy.Value() < EnergyToPlay() ? "Not enough energy" : "Energy");
    }
    // One template, so each language puts the number where it belongs ("Get 5", "5 abholen").
    txtCountEnergyFromVideo->SetText(LocalizedText::Format("Get *", TextArg::Number(EnergyFromVideo())));
}

void ViewEnergyPanel::VideoClick() {
    AdsManager::ShowRewardedVideoImpl({}, {}, [this] {
        if (EnergyController* c = EnergyController::Instance()) c->AddEnergy(EnergyFromVideo());
        Hide();
    });
}
