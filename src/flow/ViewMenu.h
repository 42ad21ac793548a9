// ViewMenu: the main menu, the hub between levels. It shows the selected mode with the level
// the player plays next in it, the experience level, the countries the next level asks about
// and the progress through the mode; the player picks a mode with the tile row or the
// previous/next buttons, buys a locked mode with coins, and presses Play, which spends energy
// and raises OnPlay for the flow controller. The flow controller owns two menus: the full one
// and the reduced first-time one; most references are optional and an absent one is skipped.
// While the menu is shown it may open one notice (daily tasks, a new mode, rate the app).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/Extensions.h"
#include "content/LevelType.h"
#include "engine/platform/Event.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/LevelTypeSelect.h"
#include "progress/MenuCountryInfo.h"
#include "ui/ButtonActivePassive.h"
#include "ui/MonoView.h"

class ViewMenu : public engine::ComponentT<ViewMenu, MonoView<ViewMenu>>, public HeroStage {
public:
    static constexpr const char* kTypeName = "ViewMenu";
    static constexpr float kPulseScale = 1.35f;
    static constexpr float kPulseSeconds = 0.35f;
    static constexpr float kSecondRefreshDelay = 0.5f;
    static constexpr int kOpenNeverLevel = 1000;  // a mode opening this late is not offered by experience
    static constexpr float kSwipeDistance = 100;
    static constexpr double kNewsCheckSeconds = 0.25;

    engine::Event<> OnPlay;  // raised after the energy was spent
    std::vector<LevelType> levelTypesOrder;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* buttonPlay = nullptr;
    engine::GameObject* goPlayActive = nullptr;
    engine::GameObject* goPlayInActive = nullptr;  // present in every layout that can start a level
    engine::Color colorActive = engine::Color::White();
    engine::Color colorInactive = engine::Color::White();
    engine::Image* imgSelectedLT = nullptr;
    engine::GameObject* goLevel = nullptr;
    engine::Text* txtPlayNeedLevel = nullptr;
    engine::Button* btnTasks = nullptr;  // opens the daily tasks (wired in the scene)
    engine::Button* btnNews = nullptr;   // opens the fact list
    engine::GameObject* goTasksNewAvailable = nullptr;
    engine::GameObject* goNewsNewAvailable = nullptr;
    ButtonActivePassive* btnTasksLeft = nullptr;
    ButtonActivePassive* btnTasksRight = nullptr;
    engine::Text* textTasks = nullptr;
    engine::Text* textLevel = nullptr;
    engine::Text* textLevelDetails = nullptr;
    engine::GameObject* nextLevelTypeGo = nullptr;
    engine::Text* nextLevelTypeText = nullptr;
    engine::GameObject* goMenu = nullptr;
    std::vector<engine::GameObject*> goSubMenus;  // panels over the menu; the settings view is one
    std::vector<MenuCountryInfo*> countryInfos;
    LevelTypeSelect* levelTypeSelector = nullptr;
    engine::GameObject* goMenuLevelDetails = nullptr;
    std::vector<engine::GameObject*> transformLevel;  // pulse when Play is pressed on a locked mode
    engine::Button* btnPurchasePack = nullptr;
    engine::Text* txtPurchasePack = nullptr;
    engine::Animator* animatorNoMoney = nullptr;
    // Optional: asks once before coins buy a mode ("Unlock Letters for 300 coins?").
    engine::GameObject* goConfirmBuy = nullptr;
    engine::Text* txtConfirmBuy = nullptr;
    engine::Button* btnConfirmBuy = nullptr;
    engine::Button* btnCancelBuy = nullptr;
    engine::Animator* postmanAnimator = nullptr;
    // The fact list's object: the news button switches it on and its own view does the rest.
    engine::GameObject* ViewAllNews = nullptr;
    engine::Image* imageProgress = nullptr;
    bool isPlayAvailable = false;
    std::optional<LevelType> newAvailableLevelType;
    int skipWindowsCount = 1;
    // A settings panel among goSubMenus that is a plain object handling the back key itself.
    // Optional: the settings view is a screen of its own over the menu and gets the key first.
    engine::GameObject* goSettings = nullptr;
    // The cards' heading: a review level draws from the countries met before. Optional.
    engine::Text* txtCountriesHeader = nullptr;

    // How the daily tasks, the rate-the-app prompt and the platform's exit question join the
    // menu: set by the flow when it wires the menu; an empty hook is skipped.
    struct Hooks {
        std::function<void()> showTasksAvailable;  // the daily-tasks notice
        std::function<void()> checkRateApp;        // the rate-the-app prompt's chance
        std::function<int()> availableTasks;       // today's tasks not yet collected
        std::function<int()> tasksPerDay;
        std::function<void()> askExit;  // the platform's "really leave?" question
    };
    Hooks hooks;

    ViewMenu() = default;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    double NextUpdateDue() const override;
    void Show() override;
    void Hide() override;
    void OnBackButton() override;
    void OnKeys() override;

    void SelectLevelType(LevelType lt);
    void UpdateTask();  // the refresh
    void OnPlayClick();
    void SelectPrevious();
    void SelectNext();
    void MirrorForDirection();
    bool mirrored = false;  // the arrows stand as a right-to-left language has them
    void PurchasePack();
    // Spends the coins and opens the mode (after the question, when there is one).
    void ConfirmPurchasePack();
    static bool IsPackPurchased(LevelType lt);
    void ChangeHero(const engine::GameObject& anim) override;
    // Facts released since the timetable's start date.
    static int GetNotificationKeyId(std::chrono::local_seconds fromDate);
    // Whether a released fact has not been seen yet (the badge's state).
    static bool NewsFresh();

    // Whether the menu takes input now (not fading out, its group interactable).
    bool TakesInput() const;
    // The level-list positions the cards show for level `level` of a list of `listSize`
    // entries: the positions that level asks, each kept inside 1..listSize - 1 (entry 0 is
    // never shown); empty for an empty list.
    static std::vector<int> CardPositions(int level, int listSize, int cards);

private:
    // Run-time state; a clone of the component starts without it.
    struct Runtime {
        // Process-wide events: a scene torn down without destroy hooks must not leave
        // handlers pointing at this menu.
        engine::Connections subscriptions;
        engine::Connection subBanner, purchaseClick;
        bool hiding = false;
        bool swipeTracking = false;
        bool swipeLogged = false;
        engine::Vector2 swipeStart;
        double nextNewsCheck = 0;
    };
    Runtime rt;
    std::vector<std::string> levelTypesOrderNames;  // layout form of levelTypesOrder

    void BuildTiles();
    void PressIfOnTop(engine::Button* button);
    void UpdateNewsBadge();
    void UpdateBanner();
    void RefreshBanner();
    engine::Connections connections;
};
