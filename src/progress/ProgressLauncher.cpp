#include "progress/ProgressLauncher.h"

#include "facts/NotificationManager.h"
#include "facts/ViewAllNews.h"
#include "facts/ViewInterestShare.h"
#include "progress/ViewProgress.h"
#include "state/Vars.h"

void ProgressLauncher::Awake() {
    auto wire = [this](engine::Button* b, std::function<void()> fn) {
        if (!b) return;
        b->RemoveAllListeners();
        connections.Add(b->onClick.Add([this, fn = std::move(fn)] {
            if (refreshTimetable && !Vars::NotificationsScheduled.Value())
                NotificationManager::CheckNotifications();
            fn();
        }));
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
