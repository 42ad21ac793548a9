#include "economy/EnergyView.h"

#include <algorithm>
#include <cstdio>

#include "content/QuizValues.h"
#include "economy/EnergyController.h"
#include "economy/ViewEnergyPanel.h"
#include "engine/scene/GameObject.h"
#include "state/Vars.h"

namespace {

int StockEnergy() {
    const QuizValues* q = QuizValues::Instance();
    return q ? q->stockEnergy : QuizValues{}.stockEnergy;
}

}  // namespace

EnergyView::~EnergyView() {
    // The slot must not call a bar that is gone.
    if (actInfoOwner == this) {
        actInfo = nullptr;
        actInfoOwner = nullptr;
    }
}

void EnergyView::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("imgFill", imgFill);
    v.RequiredField("textProgress", textProgress);
    v.RequiredField("textTimer", textTimer);
    v.RequiredField("btn", btn);
}

void EnergyView::OnEnable() {
    _maxEnergy = StockEnergy();
    actInfo = [this] { SetInfo(); };
    actInfoOwner = this;
    SetInfo();
    StopCoroutine(binding);
    binding = StartCoroutine(Bind());
}

engine::Routine EnergyView::Bind() {
    // The panel registers itself when the flow controller switches the views on at launch.
    while (!ViewEnergyPanel::Instance()) co_await engine::WaitFrame();
    btn->RemoveAllListeners();
    click = btn->onClick.Add([] {
        if (ViewEnergyPanel* panel = ViewEnergyPanel::Instance()) panel->Show();
    });
}

void EnergyView::SetInfo() {
    const int energy = Vars::energy.Value();
    const int stock = StockEnergy();
    imgFill->fillAmount = stock > 0 ? static_cast<float>(energy) / static_cast<float>(stock) : 1.f;
    textProgress->SetText(std::to_string(energy) + " / " + std::to_string(stock));
}

double EnergyView::NextUpdateDue() const {
    const bool counting = Vars::energy.Value() < _maxEnergy;
    if (textTimer->gameObject().ActiveSelf() != counting) return kEveryFrame;
    // The countdown shows whole seconds.
    return counting ? NextDeviceSecond() : kNever;
}

void EnergyView::Update() {
    engine::GameObject& timer = textTimer->gameObject();
    if (Vars::energy.Value() < _maxEnergy) {
        if (!timer.ActiveSelf()) timer.SetActive(true);
        long long left = 0;
        if (EnergyController* c = EnergyController::Instance())
            left = c->TimeSpanToRestoreOneEnergy().count();
        // Minutes and seconds only: a wait that does not fit shows as the longest that does.
        left = std::clamp(left, 0LL, 59LL * 60 + 59);
        const int minutes = static_cast<int>(left / 60), seconds = static_cast<int>(left % 60);
        const int key = minutes * 60 + seconds;
        if (key != shownSeconds) {
            shownSeconds = key;
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
            textTimer->SetText(buf);  // five characters: no allocation
        }
    } else if (timer.ActiveSelf()) {
        timer.SetActive(false);
        shownSeconds = -1;
    }
}
