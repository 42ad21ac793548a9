#include "economy/EconomyScreens.h"

#include "engine/platform/Log.h"
#include "ui/Navigator.h"

void ScreenButton::Awake() {
    if (auto* b = gameObject().GetComponent<engine::Button>())
        connections.Add(b->onClick.Add([this] { Open(); }));
}

void ScreenButton::Open() const {
    Navigator::Screen which;
    if (screen == "Tasks") {
        which = Navigator::Screen::Tasks;
    } else if (screen == "Shop") {
        which = Navigator::Screen::Shop;
    } else if (screen == "DailyBonus") {
        which = Navigator::Screen::DailyBonus;
    } else {
        engine::Log::Warning("ScreenButton: no screen called '" + screen + "'");
        return;
    }
    if (Navigator* navigator = NavigatorOf(*this)) navigator->Show(which);
}
