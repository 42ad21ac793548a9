#include "services/ButtonSettings.h"

#include "flow/CanvasMain.h"

void ButtonSettings::Awake() {
    if (auto* b = GetComponent<engine::Button>())
        connections.Add(b->onClick.Add([] {
            if (CanvasMain* flow = CanvasMain::Instance()) flow->ShowSettings();
        }));
}
