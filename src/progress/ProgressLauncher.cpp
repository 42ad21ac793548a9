#include "progress/ProgressLauncher.h"

#include "facts/NotificationManager.h"
#include "facts/ViewAllNews.h"
#include "facts/ViewInterestShare.h"
#include "progress/ViewProgress.h"
#include "state/Vars.h"

void ProgressLauncher::Awake() {
    // This layout has no opening sequence: the first opening runs its timetable refresh, by
    // the clock of that moment (scripts set theirs after the first frame).
    auto wire = [](engine::Button* b, std::function<void()> fn) {
        if (!b) return;
        b->RemoveAllListeners();
        b->AddListener([fn = std::move(fn)] {
            if (!Vars::NotificationsScheduled.Value()) NotificationManager::CheckNotifications();
            fn();
        });
    };
    wire(btnProgress, [] {
        if (auto* v = ViewProgress::Instance()) v->Show();
    });
    wire(btnCard, [] {
        if (auto* v = ViewInterestShare::Instance()) v->Show();
    });
    wire(btnList, [] {
        if (auto* v = ViewAllNews::Instance()) v->Show();
    });
}
