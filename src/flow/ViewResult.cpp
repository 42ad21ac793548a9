#include "flow/ViewResult.h"

#include "content/Geography.h"
#include "economy/CoinsMapper.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Time.h"
#include "flow/CanvasMain.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/LocalizedText.h"
#include "services/ServerConfig.h"

namespace {
double Now() {
    return engine::Time::realtimeSinceStartup();
}

// Whether a tap on the button's centre would reach it: an advert or a notice over the card
// (not a view on the screen stack) keeps the keys from pressing the buttons beneath it.
bool OnTop(const engine::Button* button) {
    if (!button || !button->IsActiveAndEnabled()) return false;
    const engine::GameObject& target = button->gameObject();
    const engine::Vector2 centre = target.WorldMatrix().Apply(target.LocalRect().Center());
    bool blocked = false;
    engine::GameObject* hit =
        engine::PointerRouter::Raycast(engine::Engine::Current().Canvas(), centre, &blocked);
    return hit && !blocked && (hit == &target || target.IsAncestorOf(hit));
}
}  // namespace

void ViewResult::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("canvasGroup", canvasGroup);
    v.RequiredField("winContainer", winContainer);
    v.RequiredField("loseContainer", loseContainer);
    v.RequiredField("textLevelsWin", textLevelsWin);
    v.RequiredField("textLevelsLose", textLevelsLose);
    v.RequiredField("textWinForLevel", textWinForLevel);
    v.Field("textXpAdded", textXpAdded);
    v.RequiredField("goTextLoseTime", goTextLoseTime);
    v.RequiredField("goTextLoseAnswear", goTextLoseAnswear);
    v.RequiredField("btnAddCoinsForVideo", btnAddCoinsForVideo);
    v.RequiredField("btnMenu", btnMenu);
    v.RequiredField("btnNext", btnNext);
    v.RequiredField("btnRestart", btnRestart);
    v.RequiredField("goMissed", goMissed);
    v.Field("missedRows", missedRows);
}

void ViewResult::Awake() {
    if (!bound) {
        bound = true;
        lastShowedVideoTime = Now();
        btnAddCoinsForVideo->gameObject().SetActive(false);
        connections.Add(btnAddCoinsForVideo->onClick.Add([this] { BonusVideoClick(); }));
        connections.Add(btnMenu->onClick.Add([this] { BtnMenuClick(); }));
        connections.Add(btnNext->onClick.Add([this] { BtnNextClick(); }));
        connections.Add(btnRestart->onClick.Add([this] { BtnRestartClick(); }));
    }
    MonoView::Awake();
}

void ViewResult::OnKeys() {
    if ((engine::Input::GetKeyDown(engine::Key::Enter) || engine::Input::GetKeyDown(engine::Key::Space)) &&
        OnTop(btnNext))
        BtnNextClick();
}

void ViewResult::OnBackButton() {
    if (OnTop(btnNext)) BtnMenuClick();
}

void ViewResult::Show() {
    acted = false;
    FadingShow(*canvasGroup);
}

void ViewResult::Hide() {
    FadingHide(*canvasGroup);
}

int ViewResult::CoinsForLevel(int level) {
    const int reward = ServerConfig::Data().CoinsRewardForLevel;
    return level % 5 == 0 ? reward * 2 : reward;
}

ViewResult* ViewResult::Build(bool win, int level, int xpAdded, bool isTimeEnded) {
    const std::string n = std::to_string(level);
    textLevelsWin->SetText(LocalizedText::Format("LEVEL * COMPLETED", n));
    textLevelsLose->SetText(LocalizedText::Format("LEVEL * FAILED", n));
    isWin = win;
    winContainer->SetActive(win);
    loseContainer->SetActive(!win);
    goTextLoseTime->SetActive(isTimeEnded);
    goTextLoseAnswear->SetActive(!isTimeEnded);
    for (engine::Text* t : textXpAdded)
        if (t) t->SetText(std::to_string(xpAdded));
    textWinForLevel->SetText(std::to_string(CoinsForLevel(level)));
    // A failed level pays no coins: its card shows only the experience.
    if (engine::GameObject* row = textWinForLevel->gameObject().Parent(); row && row != &gameObject())
        row->SetActive(win);
    btnAddCoinsForVideo->gameObject().SetActive(Now() - lastShowedVideoTime < kBonusVideoWindowSeconds &&
                                                AdsManager::IsRewardedVideoAvailable());
    // The main button goes on after a win and replays a lost level, and says which; a second
    // replay button beside it would only say the same (a won level is never replayed, see
    // CanvasMain::Result_OnBtnRestart).
    if (auto* label = btnNext->gameObject().GetComponentInChildren<LocalizedText>(true))
        label->SetKey(win ? "Next" : "Try again");
    btnRestart->gameObject().SetActive(false);
    // A row left empty by it takes no room in the card.
    if (engine::GameObject* row = btnRestart->gameObject().Parent(); row && row != &gameObject()) {
        bool any = false;
        for (const auto& child : row->Children()) any = any || child->ActiveSelf();
        row->SetActive(any);
    }
    return this;
}

ViewResult* ViewResult::ShowCoinsPaid(bool paid) {
    if (engine::GameObject* row = textWinForLevel->gameObject().Parent(); row && row != &gameObject())
        row->SetActive(paid);
    return this;
}

void ViewResult::ShowMissed(const std::vector<MissedQuestion>& missed) {
    goMissed->SetActive(!missed.empty());
    Geography* geo = missed.empty() ? nullptr : Geography::Instance();
    for (std::size_t i = 0; i < missedRows.size(); ++i) {
        engine::GameObject* row = missedRows[i];
        if (!row) continue;
        const bool used = i < missed.size() && static_cast<int>(i) < kMaxMissedShown;
        row->SetActive(used);
        if (!used) continue;
        const MissedQuestion& m = missed[i];
        if (engine::GameObject* line = row->Find("Line"))
            if (auto* text = line->GetComponent<engine::Text>()) text->SetText(m.line);
        if (engine::GameObject* flag = row->Find("Flag"))
            if (auto* image = flag->GetComponent<engine::Image>()) {
                const engine::Sprite* sprite = nullptr;
                if (geo)
                    for (const auto& c : geo->Countries)
                        if (c && c->Country == m.country) {
                            sprite = c->Flag;
                            break;
                        }
                image->sprite = sprite;
                flag->SetActive(sprite != nullptr);
            }
    }
}

bool ViewResult::TakesInput() const {
    return IsActive() && !acted && canvasGroup->alpha > 0.5f;
}

void ViewResult::BtnMenuClick() {
    if (!TakesInput()) return;
    acted = true;
    OnBtnMenu.Raise();
    if (CanvasMain* flow = CanvasMain::Instance()) flow->ShowInterstitial();
}

void ViewResult::BtnNextClick() {
    if (!TakesInput()) return;
    acted = true;
    OnBtnNext.Raise();
    if (CanvasMain* flow = CanvasMain::Instance()) flow->ShowInterstitial();
}

void ViewResult::BtnRestartClick() {
    if (!TakesInput() || isWin) return;
    acted = true;
    OnBtnRestart.Raise();
    if (CanvasMain* flow = CanvasMain::Instance()) flow->ShowInterstitial();
}

void ViewResult::BonusVideoClick() {
    AdsManager::ShowRewardedVideoImpl({}, {}, [this] {
        AnalyticsManager::LogEvent(
            "Reward_Video",
            AnalyticsManager::AddParam(AnalyticsManager::Params(), "reward_id", std::string("finish_coins")));
        CoinsMapper::Pay(kBonusVideoCoins);
        btnAddCoinsForVideo->gameObject().SetActive(false);
        lastShowedVideoTime = Now();
    });
}
