#include "flow/CanvasMain.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/Levels.h"
#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "economy/CoinsMapper.h"
#include "economy/DailyTasks.h"
#include "economy/EnergyController.h"
#include "economy/ViewDailyBonus.h"
#include "economy/ViewEnergyPanel.h"
#include "economy/ViewResultTasks.h"
#include "economy/ViewShop.h"
#include "economy/ViewTasks.h"
#include "economy/ViewTasksAvailable.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/tweens/Tweens.h"
#include "facts/LocalNotifications.h"
#include "facts/NotificationManager.h"
#include "flow/ScreenStack.h"
#include "flow/ViewLevelUp.h"
#include "flow/ViewMenu.h"
#include "flow/ViewNewModeAvailable.h"
#include "flow/ViewPause.h"
#include "flow/ViewResult.h"
#include "flow/ViewRevive.h"
#include "quiz/QuizModes.h"
#include "quiz/ViewQuizMain.h"
#include "services/AdsManager.h"
#include "services/AgeController.h"
#include "services/AnalyticsManager.h"
#include "services/AppUpdater.h"
#include "services/ConsentService.h"
#include "services/ServerConfig.h"
#include "services/SoundManager.h"
#include "services/ViewPrivacy.h"
#include "services/ViewRateApp.h"
#include "services/ViewSettings.h"
#include "state/EncryptedPrefs.h"
#include "state/Vars.h"

namespace {
constexpr const char* kDefaultHero = "Postman_default";

bool IsMode(int value) {
    return value >= 0 && value < kLevelTypeCount;
}

// The view on `object`; a view the opening did not switch on registers when first switched on.
template <class View>
void ShowView(engine::GameObject* object) {
    if (!View::Instance() && object) object->SetActive(true);
    if (View* view = View::Instance()) view->Show();
}

double Now() {
    return engine::Time::realtimeSinceStartup();
}

// The known-country list as stored: a JSON array of strings. Anything else reads as empty.
std::vector<std::string> ReadKnownCountries(const std::string& text) {
    std::vector<std::string> list;
    if (text.empty()) return list;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        engine::Log::Warning("KnownCountries is not a JSON array; the list starts again from this level");
        return list;
    }
    for (const auto& item : doc) {
        if (!item.is_string()) {
            engine::Log::Warning("KnownCountries holds a value that is not a name; it is left out");
            continue;
        }
        list.push_back(item.get<std::string>());
    }
    return list;
}
}  // namespace

CanvasMain::~CanvasMain() {
    if (instance == this) instance = nullptr;
}

void CanvasMain::Reflect(engine::FieldVisitor& v) {
    v.Field("PrivacyPolicy", PrivacyPolicy);
    v.Field("GameQuiz", GameQuiz);
    v.Field("MainMenu", MainMenu);
    v.Field("MainMenuTutorial", MainMenuTutorial);
    v.Field("ResultView", ResultView);
    v.Field("ResultViewTutorial", ResultViewTutorial);
    v.Field("ResultTasks", ResultTasks);
    v.Field("Pause", Pause);
    v.Field("Progress", Progress);
    v.Field("Shop", Shop);
    v.Field("RateApp", RateApp);
    v.Field("Settings", Settings);
    v.Field("Revive", Revive);
    v.Field("Tasks", Tasks);
    v.Field("InterestShare", InterestShare);
    v.Field("NewMode", NewMode);
    v.Field("TasksAvailable", TasksAvailable);
    v.Field("LevelUp", LevelUp);
    v.Field("InterstitialWillBeShown", InterstitialWillBeShown);
    v.Field("DailyBonus", DailyBonus);
    v.Field("GoBack", GoBack);
    v.Field("ageController", ageController);
    v.Field("viewEnergyPanel", viewEnergyPanel);
    v.Field("goConsentForm", goConsentForm);
    v.Field("btnConsentAccept", btnConsentAccept);
}

void CanvasMain::Awake() {
    AnalyticsManager::Init();
    instance = this;
    // Every view of the scene lies below this object: the stack holds them all.
    if (!GetComponent<ScreenStack>()) gameObject().AddComponent<ScreenStack>();
    engine::Time::SetTargetFrameRate(60);
    nextInterstitial = Now() + kFirstInterstitialSeconds;
    // A consent service that draws its form in the game uses the scene's.
    if (ConsentService* consent = ConsentService::Current())
        consent->UseSceneForm(goConsentForm, btnConsentAccept);
    WireViews();
    // The quiz screen keeps its clock still behind the pause screen and lets a revive close
    // the result screen.
    if (GameQuiz) {
        if (Pause && !GameQuiz->pauseView) GameQuiz->pauseView = &Pause->gameObject();
        if (ResultView && !GameQuiz->resultView) GameQuiz->resultView = &ResultView->gameObject();
    }
}

void CanvasMain::WireViews() {
    // The views are children of this object: the hooks never outlive it.
    if (auto* settings = Settings ? Settings->GetComponent<ViewSettings>() : nullptr) {
        settings->hooks.restart = [this] { OnReset(); };
        settings->hooks.checkNotifications = [] { CheckNotifications(); };
        settings->hooks.notificationsPermitted = [] { return LocalNotifications::Current().Permitted(); };
        settings->hooks.askNotificationPermission = [](std::function<void()> answered) {
            LocalNotifications::Current().AskPermission(std::move(answered));
        };
    }
    for (ViewMenu* menu : {MainMenu, MainMenuTutorial}) {
        if (!menu) continue;
        menu->hooks.checkRateApp = [this] {
            if (auto* rate = RateApp ? RateApp->GetComponent<ViewRateApp>() : nullptr) rate->CheckRate();
        };
        menu->hooks.showTasksAvailable = [] {
            if (ViewTasksAvailable* v = ViewTasksAvailable::Instance()) v->Show();
        };
        // Tasks of the current batch not yet collected: the badge shows while none is.
        menu->hooks.availableTasks = [] {
            const DailyTasks::Day day = DailyTasks::GetAvailableTasks();
            return static_cast<int>(std::count_if(day.Tasks.begin(), day.Tasks.end(),
                                                  [](const DailyTasks::Task& t) { return !t.IsCollected; }));
        };
        menu->hooks.tasksPerDay = [] {
            const DailyTasks* s = DailyTasks::Instance();
            return s ? s->TasksPerDay : DailyTasks{}.TasksPerDay;
        };
    }
}

void CanvasMain::UsePlatform(const Platform& platform) {
    for (ViewMenu* menu : {MainMenu, MainMenuTutorial})
        if (menu) menu->hooks.askExit = platform.askExit;
    if (auto* settings = Settings ? Settings->GetComponent<ViewSettings>() : nullptr)
        settings->notificationsNote = platform.notificationsNote;
}

void CanvasMain::Start() {
    StartCoroutine(Opening());
}

void CanvasMain::OnDestroy() {
    if (ConsentService* consent = ConsentService::Current()) consent->DropSceneForm(goConsentForm);
    Unsubscribe();
    engine::Tweens::Kill(this);
    if (instance == this) instance = nullptr;
}

ViewMenu* CanvasMain::Menu() const {
    ViewMenu* m = Vars::Title_Logo.Value() < 2 ? MainMenuTutorial : MainMenu;
    return m ? m : (MainMenu ? MainMenu : MainMenuTutorial);
}

// ---- the opening and restart sequences ----

engine::Routine CanvasMain::AgeGate() {
    if (!ageController) co_return;
    ageController->SetActive(true);
    if (auto* gate = ageController->GetComponent<AgeController>()) co_await gate->Init();
}

engine::Routine CanvasMain::Opening() {
    // The platform workaround has no desktop counterpart; the update check only logs.
    AppUpdater::CheckForUpdate();
    if (GoBack) GoBack->SetActive(true);
    // A player who accepted before never sees the notice again.
    if (PrivacyPolicy && !Vars::PPAccepted.Value()) PrivacyPolicy->SetActive(true);
    co_await engine::WaitFrame();

    co_await AgeGate();

    // The sign-in runs by itself.
    StartCoroutine(GameServices::WaitTimeAndActivation(*this));

    // Consent: an answer that never comes must not freeze the opening.
    ConsentService* consent = ConsentService::Current();
    if (!consent) {
        engine::Log::Error("consent: the platform set no consent service; the opening goes on without one");
    } else {
        const std::uint64_t gen = ++consentGeneration;
        consentInfoWait = true;
        consent->RequestConsentInfoUpdate(*this, [this, gen](std::optional<ConsentError>) {
            if (gen == consentGeneration) consentInfoWait = false;
        });
        double deadline = Now() + kConsentTimeout;
        co_await engine::WaitWhile([this, deadline] { return consentInfoWait && Now() < deadline; });
        if (consentInfoWait)
            engine::Log::Warning("consent: no answer to the information update; going on without it");

        consentFormWait = true;
        consent->LoadAndShowConsentFormIfRequired(*this, [this, gen](std::optional<ConsentError> error) {
            if (error) engine::Log::Error(error->message + "    " + std::to_string(error->code));
            if (gen == consentGeneration) consentFormWait = false;
        });
        // While the form is on screen the player takes their time; the timeout counts otherwise.
        deadline = Now() + kConsentTimeout;
        co_await engine::WaitWhile([this, consent, &deadline] {
            if (!consentFormWait) return false;
            if (consent->FormVisible()) deadline = Now() + kConsentTimeout;
            return Now() < deadline;
        });
        if (consentFormWait) engine::Log::Warning("consent: the form never answered; going on without it");
    }
    ++consentGeneration;  // a late answer changes nothing now
    co_await engine::WaitRealSeconds(0.1);

    // Advertising, so the first video request works.
    AdsManager::Initialize();

    // Every view registers itself the first time it is switched on.
    ActivateViews();

    StartUpSystems();
    co_await engine::WaitFrame();
    EnergyController::Instance()->Init();
    ShowMenu();
    SubscribeEvents();
    opened = true;
}

void CanvasMain::ActivateViews() {
    std::vector<engine::GameObject*> objects{PrivacyPolicy};
    auto add = [&objects](engine::Component* view) {
        objects.push_back(view ? &view->gameObject() : nullptr);
    };
    add(MainMenu);
    add(MainMenuTutorial);
    add(GameQuiz);
    add(ResultView);
    add(ResultViewTutorial);
    objects.push_back(ResultTasks);
    add(Pause);
    for (engine::GameObject* o : {Progress, Shop, RateApp, Settings, Tasks, InterestShare})
        objects.push_back(o);
    add(NewMode);
    objects.push_back(TasksAvailable);
    add(LevelUp);
    add(Revive);
    add(viewEnergyPanel);
    for (engine::GameObject* o : objects)
        if (o) o->SetActive(true);
    // The views hid themselves when they registered; the plain objects are switched off here.
    if (auto* privacy = PrivacyPolicy ? PrivacyPolicy->GetComponent<ViewPrivacy>() : nullptr)
        privacy->Hide();  // stays until accepted
    if (MainMenu) MainMenu->Hide();
    if (MainMenuTutorial) MainMenuTutorial->Hide();
    if (GameQuiz) GameQuiz->Hide();
    if (ResultView) ResultView->Hide();
    if (ResultViewTutorial) ResultViewTutorial->Hide();
    if (Pause) Pause->Hide();
    if (NewMode) NewMode->Hide();
    if (LevelUp) LevelUp->Hide();
    for (engine::GameObject* o :
         {ResultTasks, Progress, Shop, RateApp, Settings, Tasks, InterestShare, TasksAvailable})
        if (o) o->SetActive(false);
    // The level-up pop-up holds a notice of its own; the stand-alone one is the instance.
    if (NewMode) ViewNewModeAvailable::SetCustomInstance(NewMode);
    if (InterstitialWillBeShown) InterstitialWillBeShown->SetActive(false);
    const ConsentService* consent = ConsentService::Current();
    if (goConsentForm && !(consent && consent->FormVisible())) goConsentForm->SetActive(false);
}

void CanvasMain::RepairSavedValues() {
    const QuizValues defaults;
    const QuizValues* qv = QuizValues::Instance();
    if (!qv) qv = &defaults;
    if (Vars::LivesAdditional.Value() < 0) Vars::LivesAdditional.SetValue(0);
    if (Vars::Hint50_50.Value() < 0) Vars::Hint50_50.SetValue(qv->DefaultHint50_50);
    if (Vars::HintSkip.Value() < 0) Vars::HintSkip.SetValue(qv->DefaultHintSkip);
    if (Vars::PurchasedHeroes.Value().empty()) Vars::PurchasedHeroes.SetValue(kDefaultHero);
    // Owned heroes are a comma-joined list: look for the name as a whole entry.
    const std::string owned = "," + Vars::PurchasedHeroes.Value() + ",";
    if (owned.find(std::string(",") + kDefaultHero + ",") == std::string::npos)
        Vars::PurchasedHeroes.SetValue(Vars::PurchasedHeroes.Value() + "," + kDefaultHero);
    if (Vars::ActiveHero.Value().empty()) Vars::ActiveHero.SetValue(kDefaultHero);
}

void CanvasMain::StartUpSystems() {
    RepairSavedValues();
    ViewShop::UpdateAllHeroes();
    CheckNotifications();
    if (SoundManager* sm = SoundManager::Ensure()) {
        sm->SetMusicVolume(Vars::IsMusic.Value() ? 1.f : 0.f);
        sm->SetSoundVolume(Vars::IsSound.Value() ? 1.f : 0.f);
        sm->PlayMusic(false);
    }
    engine::Input::SetMultiTouchEnabled(false);
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, 0);
}

void CanvasMain::CheckNotifications() {
    if (NotificationManager::Instance()) NotificationManager::CheckNotifications();
}

void CanvasMain::OnReset() {
    // The wiped start date no longer matches what is scheduled; the restart's refresh then
    // schedules afresh from the new date.
    if (NotificationManager::Instance()) NotificationManager::CancelForReset();
    StartCoroutine(Restart());
}

engine::Routine CanvasMain::Restart() {
    if (MainMenu) MainMenu->Hide();
    if (MainMenuTutorial) MainMenuTutorial->Hide();
    // A player who accepted before never sees the notice again.
    if (PrivacyPolicy && !Vars::PPAccepted.Value()) PrivacyPolicy->SetActive(true);
    co_await engine::WaitFrame();
    co_await AgeGate();
    // The wiped state needs the same start-up as a first launch: default hero, starting
    // hints, volumes, experience displays and the energy clock.
    StartUpSystems();
    EnergyController::Instance()->Init();
    ShowMenu();
}

void CanvasMain::ShowSettings() {
    if (!Settings) return;
    if (auto* view = Settings->GetComponent<ViewSettings>())
        view->Show();
    else
        Settings->SetActive(true);
}

void CanvasMain::Show(Screen screen) {
    switch (screen) {
        case Screen::Settings:
            ShowSettings();
            break;
        case Screen::Shop:
            ShowView<ViewShop>(Shop);
            break;
        case Screen::Tasks:
            ShowView<ViewTasks>(Tasks);
            break;
        case Screen::DailyBonus:
            ShowView<ViewDailyBonus>(DailyBonus);
            break;
    }
}

void CanvasMain::BackToMenu() {
    if (ViewMenu* menu = Menu(); menu && !menu->IsActive()) menu->Show();
}

void CanvasMain::ShowMenu() {
    ViewMenu* m = Menu();
    if (!m) {
        engine::Log::Warning("CanvasMain: the scene has no main menu");
        return;
    }
    // Only one of the two menus is ever on.
    ViewMenu* other = m == MainMenu ? MainMenuTutorial : MainMenu;
    if (other && other->IsActive()) other->Hide();
    m->Show();
}

// ---- the event wiring ----

void CanvasMain::SubscribeEvents() {
    if (subscribed) return;
    subscribed = true;
    auto on = [this](auto& event, auto handler) { subscriptions.Add(event.Add(std::move(handler))); };
    for (ViewMenu* m : {MainMenu, MainMenuTutorial}) {
        if (!m) continue;
        on(m->OnPlay, [this] { PlayLevel(); });
        // The settings view is one of the menus' sub-menus: while it is open the menu's content
        // is off (nothing animates behind it). It is a screen over the menu: the stack hands it
        // the back key.
        if (Settings &&
            std::find(m->goSubMenus.begin(), m->goSubMenus.end(), Settings) == m->goSubMenus.end())
            m->goSubMenus.push_back(Settings);
    }
    if (GameQuiz) {
        on(GameQuiz->OnLevelComplete,
           [this](int level, LevelType lt, bool win, bool timeEnded, bool ignoreRevive) {
               GameQuiz_OnLevelComplete(level, lt, win, timeEnded, ignoreRevive);
           });
        on(GameQuiz->OnPauseClick, [this] { GameQuiz_OnPauseClick(); });
    }
    for (ViewResult* r : {ResultView, ResultViewTutorial})
        if (r) {
            on(r->OnBtnNext, [this] { Result_OnBtnNext(); });
            on(r->OnBtnMenu, [this] { Result_OnBtnMenu(); });
            on(r->OnBtnRestart, [this] { Result_OnBtnRestart(); });
        }
    // The task result screen goes on the way the level result does.
    if (auto* tasks = ResultTasks ? ResultTasks->GetComponent<ViewResultTasks>() : nullptr) {
        on(tasks->OnNext, [this] { Result_OnBtnNext(); });
        on(tasks->OnRestart, [this] { Result_OnBtnRestart(); });
    }
    if (Pause) {
        on(Pause->OnBtnMenu, [this] { Pause_OnBtnMenu(); });
        on(Pause->OnBtnRestart, [this] { Pause_OnBtnRestart(); });
    }
}

void CanvasMain::Unsubscribe() {
    subscriptions.Reset();
    subscribed = false;
}

// ---- playing ----

void CanvasMain::PlayLevel() {
    reviveShowed = false;
    taskLevel.reset();
    ++levelSerial;
    const int lt = Vars::ActiveTask.Value();
    if (!GameQuiz) {
        engine::Log::Warning("CanvasMain: the scene has no quiz screen");
        return;
    }
    if (IsMode(lt)) GameQuiz->SetLevelId(QuizModes::Of(static_cast<LevelType>(lt)).counter->Value());
    if (ViewMenu* m = Menu()) m->Hide();
    if (!IsMode(lt)) {
        // A saved mode outside the six cannot be played; the first mode stands in.
        engine::Log::Warning("CanvasMain: the saved mode " + std::to_string(lt) +
                             " is unknown; playing Names");
        Vars::ActiveTask.SetValue(0);
        GameQuiz->SetLevelId(Vars::Title_Logo.Value());
    }
    QuestionGenerator trial;
    trial.levelType = static_cast<LevelType>(Vars::ActiveTask.Value());
    if (!trial.HasQuestions()) {
        // The next level of broken level lists: back to the menu rather than a lost level.
        engine::Log::Error("CanvasMain: the level has no question; it is not started");
        if (GameQuiz->IsActive()) GameQuiz->Hide();
        ShowMenu();
        return;
    }
    GameQuiz->SetCustomLevelType(static_cast<LevelType>(Vars::ActiveTask.Value()), std::nullopt);
    GameQuiz->Show();
}

void CanvasMain::PlayTaskLevel(const Task& task) {
    reviveShowed = false;
    taskLevel = task;
    ++levelSerial;
    if (ViewMenu* m = Menu()) m->Hide();
    if (!GameQuiz) return;
    GameQuiz->SetCustomLevelType(task.levelType, task.countries);
    GameQuiz->Show();
}

void CanvasMain::SelectLevelType(LevelType lt) {
    if (MainMenu) MainMenu->SelectLevelType(lt);
}

void CanvasMain::ContinueAfterRevive() {
    nextInterstitial = Now() + kAfterReviveSeconds;
    if (GameQuiz) GameQuiz->ContinueRevive();
}

void CanvasMain::DefeatAfterRevive(int level, LevelType lt) {
    GameQuiz_OnLevelComplete(level, lt, false, reviveTimeEnded, false);
}

bool CanvasMain::ShowInterstitial() {
    CanvasMain* self = this;  // the delayed calls go with it
    if (!InterstitialWillBeShown) return false;
    if (!(Now() > nextInterstitial) || !AdsManager::IsInterstitialAvailable()) return false;
    engine::GameObject* notice = InterstitialWillBeShown;
    notice->SetActive(true);
    nextInterstitial = Now() + ServerConfig::Data().AdInterMins * 60;
    auto hide = [notice] { notice->SetActive(false); };
    engine::Tweens::DelayedCall(*self, 1.1f, [self, hide] {
        AdsManager::ShowInterstitialImpl([self, hide] { engine::Tweens::DelayedCall(*self, 1, hide); }, hide);
    });
    engine::Tweens::DelayedCall(*self, 3, hide);
    return true;
}

// ---- the end of a level ----

void CanvasMain::GameQuiz_OnLevelComplete(int level, LevelType lt, bool win, bool isTimeEnded,
                                          bool ignoreRevive) {
    if (Pause) Pause->Hide();
    if (!win && !reviveShowed && !ignoreRevive) {
        reviveShowed = true;
        if (AdsManager::IsRewardedVideoAvailable()) {
            ++reviveCounter;
            if (reviveCounter % 2 == 0 && Revive) {
                reviveTimeEnded = isTimeEnded;
                Revive->Show(level, lt);
                return;
            }
        }
    }
    const bool daily = taskLevel.has_value();
    const ServerConfigData& config = ServerConfig::Data();
    lastXpAdded =
        daily ? (win ? config.XpWinDaily : config.XpLoseDaily) : (win ? config.XpWin : config.XpLose);
    PlayerXP::AddXp(Vars::XpLevel, Vars::XpCollected, lastXpAdded);
    if (daily && win) {
        DailyTasks::Task task;
        task.levelType = taskLevel->levelType;
        task.CountryNames = taskLevel->countries;
        DailyTasks::CompleteTask(task);
    }

    const std::uint64_t serial = levelSerial;
    SoundManager* sm = SoundManager::instance;
    if (win) {
        if (!daily) SaveToProgress(level, lt);
        if (sm && sm->LevelWin) sm->Play(sm->LevelWin);
        ResultStep(level, lt, win, isTimeEnded, daily, serial);
    } else {
        if (sm && sm->LeveLose) sm->Play(sm->LeveLose);
        if (GameQuiz)
            GameQuiz->HideNonCorrect([this, level, lt, isTimeEnded, daily, serial] {
                ResultStep(level, lt, false, isTimeEnded, daily, serial);
            });
        else
            ResultStep(level, lt, false, isTimeEnded, daily, serial);
    }
}

void CanvasMain::ResultStep(int level, LevelType lt, bool win, bool isTimeEnded, bool daily,
                            std::uint64_t serial) {
    // The player left the level (menu, restart) while the reveal ran: nothing to show now.
    if (serial != levelSerial) return;
    const std::vector<MissedQuestion> none;
    const auto& missed = GameQuiz ? GameQuiz->missedQuestions : none;
    if (level == 1 && QuizModes::Of(lt).tutorial && ResultViewTutorial) {
        ResultViewTutorial->Build(win, 1, lastXpAdded, isTimeEnded)
            ->ShowCoinsPaid(win && !daily)
            ->ShowMissed(missed);
        ResultViewTutorial->Show();
    } else if (daily && ViewResultTasks::Instance()) {
        ViewResultTasks::Instance()->Show(win);
    } else if (ResultView) {
        ResultView->Build(win, level, lastXpAdded, isTimeEnded)
            ->ShowCoinsPaid(win && !daily)
            ->ShowMissed(missed);
        ResultView->Show();
    }
    const double played = Now() - (GameQuiz ? GameQuiz->levelStartTime : 0);
    auto params = AnalyticsManager::LevelTypeLevelToMissionId(AnalyticsManager::Params(), lt, level);
    params = AnalyticsManager::AddParam(std::move(params), "result", std::string(win ? "Win" : "Lost"));
    params = AnalyticsManager::AddParam(std::move(params), "time", static_cast<float>(played));
    AnalyticsManager::LogEvent("Mission_Complete", params);
    AnalyticsManager::IncrementWinLose(win);
}

void CanvasMain::SaveToProgress(int level, LevelType lt) {
    const int mode = static_cast<int>(lt);
    if (IsMode(mode)) {
        Var<int>& counter = *QuizModes::Of(lt).counter;
        counter.SetValue(counter.Value() + 1);
    }
    CoinsMapper::ChangeByValue(ViewResult::CoinsForLevel(level));
    EncryptedPrefs::Save();

    std::vector<std::string> known = ReadKnownCountries(Vars::KnownCountries.Value());
    if (Levels* levels = Levels::Instance()) {
        const Levels::List& list = levels->GetList(lt);
        const int count = std::min<int>(levels->Count(lt), static_cast<int>(list.size()));
        for (int i = 0; i < count; ++i) {
            const std::string& country = list[static_cast<std::size_t>(i)].Country;
            if (country == "none") continue;  // a placeholder entry, not a country
            if (std::find(known.begin(), known.end(), country) == known.end()) known.push_back(country);
        }
    }
    Vars::KnownCountries.SetValue(nlohmann::json(known).dump());
}

// ---- result and pause buttons ----

void CanvasMain::HideResults() {
    if (ResultView) ResultView->Hide();
    if (ResultViewTutorial) ResultViewTutorial->Hide();
    if (ResultTasks) ResultTasks->SetActive(false);
}

void CanvasMain::Result_OnBtnNext() {
    HideResults();
    if (!taskLevel) {
        PlayLevel();
        return;
    }
    ++levelSerial;
    if (GameQuiz) GameQuiz->Hide();
    ShowMenu();
}

void CanvasMain::Result_OnBtnMenu() {
    HideResults();
    ++levelSerial;
    if (GameQuiz) GameQuiz->Hide();
    ShowMenu();
}

void CanvasMain::Result_OnBtnRestart() {
    // A won level has moved its counter on and paid: replaying it under its old number would
    // ask the next level's questions and pay again, so a win offers no restart.
    for (ViewResult* r : {ResultView, ResultViewTutorial})
        if (r && r->IsActive() && r->isWin) return;
    reviveShowed = false;
    ++levelSerial;
    HideResults();
    if (GameQuiz) GameQuiz->Show();
}

void CanvasMain::GameQuiz_OnPauseClick() {
    if (Pause) Pause->Show();
}

void CanvasMain::Pause_OnBtnRestart() {
    const QuizValues* qv = QuizValues::Instance();
    if (!EnergyController::Instance()->RemoveEnergy(qv ? qv->needEnergyFromStartLevel
                                                       : QuizValues{}.needEnergyFromStartLevel))
        return;
    ++levelSerial;
    if (Pause) Pause->Hide();
    if (GameQuiz) GameQuiz->Show();
}

void CanvasMain::Pause_OnBtnMenu() {
    ++levelSerial;
    if (Pause) Pause->Hide();
    if (GameQuiz) GameQuiz->Hide();
    ShowMenu();
}
