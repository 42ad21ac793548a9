// CanvasMain: the root controller of the game scene and the hub between screens. It holds a
// reference to every view, runs the opening sequence at launch and the restart sequence after
// a reset, moves the player between the menu, a level, the result, pause and revive screens,
// and settles the end of each level (revive offer, experience, progress and coins, sounds,
// the result screen, the analytics event). It also paces the interstitial adverts. It is the
// scene's navigator: the screens below it ask it for other screens through that interface
// only. One per scene; Instance() is for the flow's own screens. Every view is optional: a
// null reference is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelType.h"
#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/Navigator.h"

class ViewQuizMain;
class ViewMenu;
class ViewResult;
class ViewPause;
class ViewRevive;
class ViewNewModeAvailable;
class ViewLevelUp;
class ViewEnergyPanel;

class CanvasMain : public engine::ComponentT<CanvasMain>, public Navigator {
public:
    static constexpr const char* kTypeName = "CanvasMain";

    // A daily task to play: what the flow needs of one (economy's DailyTasks makes them).
    struct Task {
        LevelType levelType = LevelType::Title_Logo;
        std::vector<std::string> countries;  // the task's questions, in order
    };

    // Views and objects of the scene. Null ones are skipped.
    engine::GameObject* PrivacyPolicy = nullptr;  // the privacy notice
    ViewQuizMain* GameQuiz = nullptr;
    ViewMenu* MainMenu = nullptr;
    ViewMenu* MainMenuTutorial = nullptr;
    ViewResult* ResultView = nullptr;
    ViewResult* ResultViewTutorial = nullptr;
    engine::GameObject* ResultTasks = nullptr;  // a daily task's result
    ViewPause* Pause = nullptr;
    engine::GameObject* Progress = nullptr;  // the progress map
    engine::GameObject* Shop = nullptr;
    engine::GameObject* RateApp = nullptr;  // the rate-the-app prompt
    engine::GameObject* Settings = nullptr;
    ViewRevive* Revive = nullptr;
    engine::GameObject* Tasks = nullptr;          // the daily tasks
    engine::GameObject* InterestShare = nullptr;  // a fact's share card
    ViewNewModeAvailable* NewMode = nullptr;
    engine::GameObject* TasksAvailable = nullptr;  // the new-tasks notice
    ViewLevelUp* LevelUp = nullptr;
    engine::GameObject* InterstitialWillBeShown = nullptr;
    engine::GameObject* DailyBonus = nullptr;
    engine::GameObject* GoBack = nullptr;
    engine::GameObject* ageController = nullptr;  // the age gate
    ViewEnergyPanel* viewEnergyPanel = nullptr;
    engine::GameObject* goConsentForm = nullptr;  // the simulated consent form (desktop)
    engine::Button* btnConsentAccept = nullptr;   // its accept button

    // What the platform (app/, web/) hands the scene once it is loaded.
    struct Platform {
        std::function<void()> askExit;  // asked before the back key leaves the game; empty: leave
        std::string notificationsNote;  // what notifications can do here, as a localisation key
    };
    void UsePlatform(const Platform& platform);

    // Seconds the opening waits for the consent service's answer before going on.
    static constexpr double kConsentTimeout = 10;
    static constexpr double kFirstInterstitialSeconds = 96;
    static constexpr double kAfterReviveSeconds = 144;

    CanvasMain() = default;
    ~CanvasMain() override;

    static CanvasMain* Instance() { return instance; }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The menu in use: the first-time menu until level 1 of the first mode is won.
    ViewMenu* Menu() const;
    const std::optional<Task>& TaskLevel() const { return taskLevel; }

    void PlayLevel();
    void PlayTaskLevel(const Task& task);
    void SelectLevelType(LevelType lt);
    void ContinueAfterRevive();
    void DefeatAfterRevive(int level, LevelType lt);
    bool ShowInterstitial();
    void ShowSettings();
    void OnReset();
    static void CheckNotifications();

    // Navigator
    void Show(Screen screen) override;
    void BackToMenu() override;
    void PlayTask(LevelType levelType, const std::vector<std::string>& countries) override {
        PlayTaskLevel({levelType, countries});
    }

    void GameQuiz_OnLevelComplete(int level, LevelType lt, bool win, bool isTimeEnded, bool ignoreRevive);
    void GameQuiz_OnPauseClick();
    void Result_OnBtnNext();
    void Result_OnBtnMenu();
    void Result_OnBtnRestart();
    void Pause_OnBtnMenu();
    void Pause_OnBtnRestart();
    void SaveToProgress(int level, LevelType lt);

    // Whether the opening sequence has finished and the handlers are connected.
    bool Opened() const { return opened; }
    int LastXpAdded() const { return lastXpAdded; }

    // Qualifying losses that found a rewarded video available in this run (not saved): the
    // revive is offered at every second one.
    int reviveCounter = 0;
    // How the level the revive was offered for ended: declining keeps that ending (a clock that
    // ran out is not reported as wrong answers).
    bool reviveTimeEnded = false;

    // Advert pacing. Times are real seconds since launch (engine::Time).
    double nextInterstitial = kFirstInterstitialSeconds;
    bool reviveShowed = false;

private:
    engine::Routine Opening();
    engine::Routine Restart();
    engine::Routine AgeGate();
    void WireViews();
    void ActivateViews();
    static void RepairSavedValues();
    void StartUpSystems();
    void SubscribeEvents();
    void Unsubscribe();
    void ResultStep(int level, LevelType lt, bool win, bool isTimeEnded, bool daily, std::uint64_t serial);
    void HideResults();
    void ShowMenu();

    static inline CanvasMain* instance = nullptr;
    std::optional<Task> taskLevel;
    int lastXpAdded = 0;
    bool opened = false;
    bool subscribed = false;
    bool consentInfoWait = false;  // the consent-information update is running
    bool consentFormWait = false;  // the consent form is loading or open
    std::uint64_t consentGeneration = 0;
    std::uint64_t levelSerial = 0;      // counts level starts and exits; a late reveal callback compares it
    engine::Connections subscriptions;  // to its views' events
    engine::Connections connections;
};
