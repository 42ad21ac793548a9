#include "services/ServicesPreview.h"

#include "services/AgeController.h"
#include "services/ViewPrivacy.h"
#include "services/ViewRateApp.h"
#include "services/ViewSettings.h"
#include "services/ViewUpdateOffer.h"

void ServicesPreview::Start() {
    for (engine::GameObject* o : show) {
        if (!o) continue;
        if (auto* v = o->GetComponent<ViewSettings>()) v->Show();
        if (auto* v = o->GetComponent<ViewRateApp>()) v->Show();
        if (auto* v = o->GetComponent<ViewPrivacy>()) v->Show();
        if (auto* v = o->GetComponent<ViewUpdateOffer>()) v->Offer([](bool) {});
        if (auto* gate = o->GetComponent<AgeController>()) {
            o->SetActive(true);
            StartCoroutine(gate->Init());
        }
    }
}
