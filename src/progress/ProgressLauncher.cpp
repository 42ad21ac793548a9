#include "progress/ProgressLauncher.h"

#include "facts/ViewAllNews.h"
#include "facts/ViewInterestShare.h"
#include "progress/ViewProgress.h"

void ProgressLauncher::Awake() {
    auto wire = [](engine::Button* b, std::function<void()> fn) {
        if (!b) return;
        b->RemoveAllListeners();
        b->AddListener(std::move(fn));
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
