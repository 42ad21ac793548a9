#include "services/ViewRateApp.h"

#include <algorithm>

#include "content/QuizValues.h"
#include "services/ExternalLink.h"
#include "state/Vars.h"

void ViewRateApp::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("btnYes", btnYes);
    v.RequiredField("btnNo", btnNo);
}

void ViewRateApp::Awake() {
    btnYes->RemoveAllListeners();
    connections.Add(btnYes->onClick.Add([this] { Yes(); }));
    btnNo->RemoveAllListeners();
    connections.Add(btnNo->onClick.Add([this] { Hide(); }));
    MonoView::Awake();
}

bool ViewRateApp::ShouldPrompt() {
    const int level = Vars::XpLevel.Value();
    return Vars::Rated.Value() < level &&
           std::find(kPromptLevels.begin(), kPromptLevels.end(), level) != kPromptLevels.end();
}

bool ViewRateApp::CheckRate() {
    if (!ShouldPrompt()) return false;
    Vars::Rated.SetValue(Vars::XpLevel.Value());
    Show();
    return true;
}

void ViewRateApp::Yes() {
    Vars::Rated.SetValue(kRated);
    const QuizValues* q = QuizValues::Instance();
    if (q && !q->GooglePlayLink.empty()) ExternalLink::Open(q->GooglePlayLink);
    Hide();
}
