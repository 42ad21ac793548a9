#include "services/DamagedSaveNotice.h"

#include <utility>

#include "state/Vars.h"

void DamagedSaveNotice::Reflect(engine::FieldVisitor& v) {
    v.Field("panel", panel);
    v.Field("btnOk", btnOk);
}

void DamagedSaveNotice::Awake() {
    if (btnOk) {
        btnOk->RemoveAllListeners();
        btnOk->AddListener([this] {
            if (panel) panel->SetActive(false);
        });
    }
    // Both are taken here, so the notice comes once for the damage found at this start.
    const bool damaged = Vars::TakeDamageFound() | std::exchange(fileUnreadable, false);
    if (!panel) return;
    panel->SetActive(damaged && !toldByPlatform);
}
