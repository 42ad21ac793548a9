#include "flow/ViewLevelUp.h"

#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "economy/CoinsMapper.h"
#include "economy/EnergyController.h"
#include "engine/input/Input.h"
#include "engine/tweens/Tweens.h"
#include "flow/ViewNewModeAvailable.h"
#include "services/LocalizedText.h"
#include "services/SoundManager.h"
#include "state/Vars.h"

void ViewLevelUp::OnDestroy() {
    subXp.Reset();
}

void ViewLevelUp::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("newModeAvailable", newModeAvailable);
    v.RequiredField("goTasksAvailable", goTasksAvailable);
    v.RequiredField("btnGet", btnGet);
    v.RequiredField("txtLevel", txtLevel);
    v.RequiredField("txtReward", txtReward);
    v.Field("cueDelay", cueDelay);
}

void ViewLevelUp::Awake() {
    MonoView::Awake();
    previousLevel = Vars::XpLevel.Value();
    if (!subXp.Connected())
        subXp = PlayerXP::OnXpChanged.Add([this](int level, int xp) { OnXpChanged(level, xp); });
    connections.Add(btnGet->onClick.Add([this] { Collect(); }));
}

void ViewLevelUp::OnXpChanged(int level, int) {
    if (level == previousLevel) return;
    const bool rose = level > previousLevel;
    previousLevel = level;
    // A drop (all saved state was reset) is nothing to celebrate and pays nothing.
    if (!rose) return;
    newModeAvailable->gameObject().SetActive(false);
    goTasksAvailable->SetActive(false);
    const QuizValues* qv = QuizValues::Instance();
    txtLevel->SetText(std::to_string(level));
    txtReward->SetText(std::to_string(qv ? qv->LevelUpReward : QuizValues{}.LevelUpReward));
    rewardPending = true;
    SetActive(true);
    engine::Tweens::DelayedCall(*this, cueDelay, [this] {
        SoundManager* sm = SoundManager::instance;
        if (sm && sm->LevelUp && IsActive()) sm->Play(sm->LevelUp);
    });
}

void ViewLevelUp::ShowNewMode(LevelType lt) {
    // The inner notice registers itself when first shown; the stand-alone one stays the instance.
    ViewNewModeAvailable* standAlone = ViewNewModeAvailable::Instance();
    newModeAvailable->ShowFor(lt);
    if (standAlone && standAlone != newModeAvailable) ViewNewModeAvailable::SetCustomInstance(standAlone);
}

void ViewLevelUp::ShowTasksAvailable() {
    goTasksAvailable->SetActive(true);
}

void ViewLevelUp::Update() {
    // The stand-alone new-mode notice opens over this pop-up: the keys go to it first.
    ViewNewModeAvailable* notice = ViewNewModeAvailable::Instance();
    if (notice && notice != newModeAvailable && notice->IsActive() && notice->gameObject().ActiveInHierarchy())
        return;
    MonoView::Update();
    // Enter or Space presses Get, as they press the main button of the other screens.
    if (Enabled() &&
        (engine::Input::GetKeyDown(engine::Key::Enter) || engine::Input::GetKeyDown(engine::Key::Space)))
        Collect();
}

void ViewLevelUp::Collect() {
    // The collect button and the back key can both arrive in one frame: the first one pays.
    if (!IsActive()) return;
    if (rewardPending) {
        rewardPending = false;
        const QuizValues* qv = QuizValues::Instance();
        CoinsMapper::Pay(qv ? qv->LevelUpReward : QuizValues{}.LevelUpReward);
        EnergyController::Instance()->AddEnergy(kEnergyReward);
    }
    SetActive(false);
}
