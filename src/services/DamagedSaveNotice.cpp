#include "services/DamagedSaveNotice.h"

#include <utility>

#include "state/Vars.h"

void DamagedSaveNotice::Reflect(engine::FieldVisitor& v) {
    v.RequiredField("panel", panel);
    v.RequiredField("btnOk", btnOk);
    v.RequiredField("message", message);
}

void DamagedSaveNotice::Awake() {
    btnOk->RemoveAllListeners();
    connections.Add(btnOk->onClick.Add([this] {
        if (panel) panel->SetActive(false);
    }));
    // Both are taken here, so the notice comes once for the damage found at this start.
    const bool entries = Vars::TakeDamageFound();
    const bool wholeFile = std::exchange(fileUnreadable, false);
    message->SetKey(wholeFile ? "Your save could not be read; a copy was kept"
                              : "Part of your progress could not be read; a copy was kept");
    const bool damaged = entries || wholeFile;
    panel->SetActive(damaged && !toldByPlatform);
}
