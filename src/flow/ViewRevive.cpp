#include "flow/ViewRevive.h"

#include <cmath>
#include <string>

#include "engine/platform/Time.h"
#include "flow/CanvasMain.h"
#include "services/AdsManager.h"
#include "services/LocalizedText.h"

void ViewRevive::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("txtTimer", txtTimer);
    v.RequiredField("btnClose", btnClose);
    v.RequiredField("btnRevive", btnRevive);
    v.RequiredField("btnContinue", btnContinue);
    v.RequiredField("btnNoThanks", btnNoThanks);
    v.RequiredField("goRewarded", goRewarded);
}

void ViewRevive::Awake() {
    if (!bound) {
        bound = true;
        connections.Add(btnClose->onClick.Add([this] { OnClose(); }));
        connections.Add(btnContinue->onClick.Add([this] { OnContinue(); }));
        connections.Add(btnRevive->onClick.Add([this] { OnRevive(); }));
        connections.Add(btnNoThanks->onClick.Add([this] { OnClose(); }));
    }
    MonoView::Awake();
}

void ViewRevive::Show(int lostLevel, LevelType lostType) {
    level = lostLevel;
    lt = lostType;
    SetActive(true);  // a first activation registers the view and hides it again
    rewarded = false;
    settled = false;
    btnClose->gameObject().SetActive(false);
    btnNoThanks->gameObject().SetActive(false);
    btnContinue->gameObject().SetActive(false);
    btnRevive->gameObject().SetActive(true);
    goRewarded->SetActive(false);
    SetActive(true);
    // Routines stop when the view is switched off, so both belong to this showing.
    StopCoroutine(t);
    t = StartCoroutine(RevealClose());
    StopCoroutine(enumerator);
    enumerator = StartCoroutine(Countdown());
}

engine::Routine ViewRevive::RevealClose() {
    co_await engine::WaitRealSeconds(kCloseRevealSeconds);
    if (!rewarded) btnClose->gameObject().SetActive(true);
    if (!rewarded) btnNoThanks->gameObject().SetActive(true);
    t = {};
}

engine::Routine ViewRevive::Countdown() {
    double dt = kCountdownSeconds;
    while (dt > 0) {
        // Whole seconds left, rounded up: "8 s" reads as a countdown, "7.93" as a clock time.
        const int left = static_cast<int>(std::ceil(dt - 1e-3));
        txtTimer->SetText(LocalizedText::Format("* s", std::to_string(left)));
        co_await engine::WaitFrame();
        dt -= engine::Time::unscaledDeltaTime();
    }
    enumerator = {};
    OnClose();
}

void ViewRevive::OnRevive() {
    if (settled || rewarded) return;
    AdsManager::ShowRewardedVideoImpl([this] { StopCoroutine(enumerator); }, [this] { OnClose(); },
                                      [this] { OnRevarded(); });
}

void ViewRevive::OnRevarded() {
    if (settled) return;  // the offer was already declined: a late reward resumes nothing
    StopCoroutine(t);
    StopCoroutine(enumerator);
    txtTimer->SetText({});
    btnClose->gameObject().SetActive(false);
    btnNoThanks->gameObject().SetActive(false);
    btnRevive->gameObject().SetActive(false);
    btnContinue->gameObject().SetActive(true);
    goRewarded->SetActive(true);
    rewarded = true;
}

void ViewRevive::OnContinue() {
    if (settled || !rewarded) return;
    settled = true;
    if (CanvasMain* flow = CanvasMain::Instance()) flow->ContinueAfterRevive();
    Hide();
}

void ViewRevive::OnClose() {
    if (rewarded || settled) return;
    settled = true;
    StopCoroutine(t);
    StopCoroutine(enumerator);
    SetActive(false);
    if (CanvasMain* flow = CanvasMain::Instance()) flow->DefeatAfterRevive(level, lt);
}

void ViewRevive::OnBackButton() {
    if (settled) return;
    if (!btnClose->gameObject().ActiveSelf() && !rewarded) return;  // not yet
    if (rewarded)
        OnContinue();
    else
        OnClose();
}
