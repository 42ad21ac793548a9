#include "services/ButtonSettings.h"

#include "ui/Navigator.h"

void ButtonSettings::Awake() {
    if (auto* b = GetComponent<engine::Button>())
        b->AddListener([this] {
            if (Navigator* navigator = NavigatorOf(*this)) navigator->Show(Navigator::Screen::Settings);
        });
}
