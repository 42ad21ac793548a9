#include "flow/ViewRevive.h"

#include <cmath>
#include <string>

#include "engine/platform/Time.h"
#include "flow/CanvasMain.h"
#include "services/AdsManager.h"
#include "services/LocalizedText.h"

void ViewRevive::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("txtTimer", txtTimer);
    v.Field("btnClose", btnClose);
    v.Field("btnRevive", btnRevive);
    v.Field("btnContinue", btnContinue);
    v.Field("btnNoThanks", btnNoThanks);
    v.Field("goRewarded", goRewarded);
}

void ViewRevive::Awake() {
    if (!bound) {
        bound = true;
        if (btnClose) btnClose->AddListener([this] { OnClose(); });
        if (btnContinue) btnContinue->AddListener([this] { OnContinue(); });
        if (btnRevive) btnRevive->AddListener([this] { OnRevive(); });
        if (btnNoThanks) btnNoThanks->AddListener([this] { OnClose(); });
    }
    MonoView::Awake();
}

void ViewRevive::Show(int lostLevel, LevelType lostType) {
    level = lostLevel;
    lt = lostType;
    SetActive(true);  // a first activation registers the view and hides it again
    rewarded = false;
    settled = false;
    if (btnClose) btnClose->gameObject().SetActive(false);
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(false);
    if (btnContinue) btnContinue->gameObject().SetActive(false);
    if (btnRevive) btnRevive->gameObject().SetActive(true);
    if (goRewarded) goRewarded->SetActive(false);
    SetActive(true);
    // Routines stop when the view is switched off, so both belong to this showing.
    StopCoroutine(t);
    t = StartCoroutine(RevealClose());
    StopCoroutine(enumerator);
    enumerator = StartCoroutine(Countdown());
}

engine::Routine ViewRevive::RevealClose() {
    co_await engine::WaitRealSeconds(kCloseRevealSeconds);
    if (btnClose && !rewarded) btnClose->gameObject().SetActive(true);
    if (btnNoThanks && !rewarded) btnNoThanks->gameObject().SetActive(true);
    t = {};
}

engine::Routine ViewRevive::Countdown() {
    double dt = kCountdownSeconds;
    while (dt > 0) {
        // Whole seconds left, rounded up: "8 s" reads as a countdown, "7.93" as a clock time.
        const int left = static_cast<int>(std::ceil(dt - 1e-3));
        if (txtTimer) txtTimer->SetText(LocalizedText::Format("* s", std::to_string(left)));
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
    if (txtTimer) txtTimer->SetText({});
    if (btnClose) btnClose->gameObject().SetActive(false);
    if (btnNoThanks) btnNoThanks->gameObject().SetActive(false);
    if (btnRevive) btnRevive->gameObject().SetActive(false);
    if (btnContinue) btnContinue->gameObject().SetActive(true);
    if (goRewarded) goRewarded->SetActive(true);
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
    if (btnClose && !btnClose->gameObject().ActiveSelf() && !rewarded) return;  // not yet
    if (rewarded)
        OnContinue();
    else
        OnClose();
}
