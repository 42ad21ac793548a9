#include "services/ButtonSettings.h"

#include "ui/Navigator.h"

void ButtonSettings::Awake() {
    if (auto* b = GetComponent<engine::Button>())
        connections.Add(b->onClick.Add([this] {
            if (Navigator* navigator = NavigatorOf(*this)) navigator->Show(Navigator::Screen::Settings);
        }));
}
