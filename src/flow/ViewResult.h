// ViewResult: the screen after a level: won or failed, with the experience gained, the coins
// the level pays, why a failed level was lost, the questions the player missed with their
// right answers, and (for a while after start-up and after each bonus) a rewarded video for
// bonus coins. Its buttons raise events for the flow controller, then ask it for an
// interstitial. Enter or Space presses Next; the back key is Menu. A won level offers no
// restart: its counter has already moved on and it has already paid.
#pragma once

#include <vector>

#include "engine/platform/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "quiz/MissedQuestion.h"
#include "ui/MonoView.h"

class ViewResult : public engine::ComponentT<ViewResult, MonoView<ViewResult>> {
public:
    static constexpr const char* kTypeName = "ViewResult";
    static constexpr double kBonusVideoWindowSeconds = 150;
    static constexpr int kBonusVideoCoins = 50;
    static constexpr int kMaxMissedShown = 3;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::GameObject* winContainer = nullptr;
    engine::GameObject* loseContainer = nullptr;
    engine::Text* textLevelsWin = nullptr;
    engine::Text* textLevelsLose = nullptr;
    engine::Text* textWinForLevel = nullptr;          // optional
    std::vector<engine::Text*> textXpAdded;           // optional
    engine::GameObject* goTextLoseTime = nullptr;     // optional
    engine::GameObject* goTextLoseAnswear = nullptr;  // optional
    engine::Button* btnAddCoinsForVideo = nullptr;    // optional
    engine::Event<> OnBtnMenu;
    engine::Event<> OnBtnNext;
    engine::Event<> OnBtnRestart;
    bool isWin = false;
    double lastShowedVideoTime = 0;  // real seconds since launch

    engine::Button* btnMenu = nullptr;
    engine::Button* btnNext = nullptr;
    engine::Button* btnRestart = nullptr;  // optional; off after a win
    // The missed questions: the panel (off when nothing was missed) and one row per entry,
    // each row with an Image child "Flag" and a Text child "Line".
    engine::GameObject* goMissed = nullptr;
    std::vector<engine::GameObject*> missedRows;

    ViewResult() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnKeys() override;
    void Show() override;
    void Hide() override;
    void OnBackButton() override;

    ViewResult* Build(bool win, int level, int xpAdded, bool isTimeEnded);
    // Shows the coin row only when the level really paid its coins (a daily task pays on the
    // tasks screen instead).
    ViewResult* ShowCoinsPaid(bool paid);
    // Fills the missed-question rows; rows beyond the list are switched off.
    void ShowMissed(const std::vector<MissedQuestion>& missed);
    void BtnMenuClick();
    void BtnNextClick();
    void BtnRestartClick();
    void BonusVideoClick();

    // Coins a level pays: twice on every fifth level.
    static int CoinsForLevel(int level);

private:
    bool TakesInput() const;
    bool bound = false;
    bool acted = false;  // a button of this showing was pressed: the next ones wait for the next showing
    engine::Connections connections;
};
