#include "flow/ViewMenu.h"

#include "engine/ui/Text.h"

#include <algorithm>

#include "content/Extensions.h"
#include "content/Levels.h"
#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "economy/CoinsMapper.h"
#include "economy/EnergyController.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerRouter.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/tweens/Tweens.h"
#include "facts/ReleasedFacts.h"
#include "flow/CanvasMain.h"
#include "flow/ViewLevelUp.h"
#include "flow/ViewNewModeAvailable.h"
#include "quiz/QuestionGenerator.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/LevelTypeExtention.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "services/SoundManager.h"
#include "state/Vars.h"

namespace {

bool IsKnown(LevelType lt) {
    const int i = static_cast<int>(lt);
    return i >= 0 && i < kLevelTypeCount;
}

// The localized text of `key` with its "*" replaced by `value`.
std::string WithNumber(const std::string& key, int value) {
    return LocalizedText::Format(key, std::to_string(value));
}

const PlayerXP::GameTypesOpening* UnlockRecord(LevelType lt) {
    if (const PlayerXP* xp = PlayerXP::Instance())
        for (const auto& row : xp->gameTypeOpening)
            if (row.levelType == lt) return &row;
    return nullptr;
}

int IndexOf(const std::vector<LevelType>& order, LevelType lt) {
    auto it = std::find(order.begin(), order.end(), lt);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

const Geography::Container* ActiveCountryNamed(const std::string& name) {
    Geography* geo = Geography::Instance();
    if (!geo) return nullptr;
    for (const auto& c : geo->ActiveCountries())
        if (c->Country == name) return c.get();
    return nullptr;
}

void SetShown(engine::GameObject* go, bool value) {
    if (go) go->SetActive(value);
}

// A mode opened, by experience or bought: one cue, however many notices show it.
void PlayUnlockCue() {
    if (SoundManager* sm = SoundManager::instance; sm && sm->ModeUnlocked) sm->Play(sm->ModeUnlocked);
}

}  // namespace

void ViewMenu::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    // The order is written by member name; an unknown name is reported and left out.
    std::vector<std::string> names;
    for (LevelType lt : levelTypesOrder) names.emplace_back(LevelTypeName(lt));
    v.Field("levelTypesOrder", names);
    levelTypesOrder.clear();
    for (const auto& n : names) {
        if (auto lt = LevelTypeFromName(n))
            levelTypesOrder.push_back(*lt);
        else
            engine::Log::Warning("ViewMenu: unknown mode '" + n + "' in levelTypesOrder");
    }
    v.RequiredField("canvasGroup", canvasGroup);
    v.RequiredField("buttonPlay", buttonPlay);
    v.Field("goPlayActive", goPlayActive);
    v.RequiredField("goPlayInActive", goPlayInActive);
    v.Field("colorActive", colorActive);
    v.Field("colorInactive", colorInactive);
    v.RequiredField("imgSelectedLT", imgSelectedLT);
    v.Field("goLevel", goLevel);
    v.RequiredField("txtPlayNeedLevel", txtPlayNeedLevel);
    v.Field("btnTasks", btnTasks);
    v.Field("btnNews", btnNews);
    v.Field("goTasksNewAvailable", goTasksNewAvailable);
    v.Field("goNewsNewAvailable", goNewsNewAvailable);
    v.Field("btnTasksLeft", btnTasksLeft);
    v.Field("btnTasksRight", btnTasksRight);
    v.RequiredField("textTasks", textTasks);
    v.RequiredField("textLevel", textLevel);
    v.Field("textLevelDetails", textLevelDetails);
    v.Field("nextLevelTypeGo", nextLevelTypeGo);
    v.Field("nextLevelTypeText", nextLevelTypeText);
    v.RequiredField("goMenu", goMenu);
    v.Field("goSubMenus", goSubMenus);
    v.Field("countryInfos", countryInfos);
    v.Field("levelTypeSelector", levelTypeSelector);
    v.Field("goMenuLevelDetails", goMenuLevelDetails);
    v.Field("transformLevel", transformLevel);
    v.Field("btnPurchasePack", btnPurchasePack);
    v.Field("txtPurchasePack", txtPurchasePack);
    v.Field("animatorNoMoney", animatorNoMoney);
    v.Field("goConfirmBuy", goConfirmBuy);
    v.Field("txtConfirmBuy", txtConfirmBuy);
    v.Field("btnConfirmBuy", btnConfirmBuy);
    v.Field("btnCancelBuy", btnCancelBuy);
    v.Field("postmanAnimator", postmanAnimator);
    v.Field("ViewAllNews", ViewAllNews);
    v.RequiredField("imageProgress", imageProgress);
    v.Field("goSettings", goSettings);
    v.RequiredField("txtCountriesHeader", txtCountriesHeader);
}

// ---- creation ----

void ViewMenu::Awake() {
    // The fact list runs its own creation step once, then waits hidden.
    if (ViewAllNews) {
        ViewAllNews->SetActive(true);
        ViewAllNews->SetActive(false);
    }
    connections.Add(buttonPlay->onClick.Add([this] { OnPlayClick(); }));
    if (btnConfirmBuy) connections.Add(btnConfirmBuy->onClick.Add([this] { ConfirmPurchasePack(); }));
    if (btnCancelBuy)
        connections.Add(btnCancelBuy->onClick.Add([this] {
            if (goConfirmBuy) goConfirmBuy->SetActive(false);
        }));
    if (btnTasksLeft) connections.Add(btnTasksLeft->AddListener([this] { SelectPrevious(); }));
    if (btnTasksRight) connections.Add(btnTasksRight->AddListener([this] { SelectNext(); }));
    if (btnNews)
        connections.Add(btnNews->onClick.Add([this] {
            if (ViewAllNews) ViewAllNews->SetActive(true);
        }));
    MonoView::Awake();
    BuildTiles();
    if (rt.subscriptions.Size() == 0) {
        rt.subscriptions.Add(
            Localization::OnLanguageChanged.Add([this](const std::string&) { UpdateTask(); }));
        rt.subscriptions.Add(PlayerXP::OnNewLevelTypeAvailable.Add([this](LevelType lt) {
            if (!IsPackPurchased(lt)) newAvailableLevelType = lt;
        }));
        rt.subscriptions.Add(PlayerXP::OnXpChanged.Add([this](int level, int) {
            if (textLevelDetails) textLevelDetails->SetText(WithNumber("LEVEL *", level));
        }));
    }
}

void ViewMenu::Start() {
    UpdateTask();
}

void ViewMenu::BuildTiles() {
    if (!levelTypeSelector) return;
    for (int i = 0; i < kLevelTypeCount; ++i) {
        const auto lt = static_cast<LevelType>(i);
        if (IndexOf(levelTypesOrder, lt) < 0) levelTypesOrder.push_back(lt);
    }
    engine::GameObject& tile = levelTypeSelector->gameObject();
    levelTypeSelector->SetLevelType(levelTypesOrder.front());
    for (std::size_t i = 1; i < levelTypesOrder.size(); ++i) {
        engine::GameObject* copy = engine::GameObject::Instantiate(tile, tile.Parent());
        copy->name = tile.name + "_" + std::to_string(i);
        copy->SetAsLastSibling();
        if (auto* select = copy->GetComponent<LevelTypeSelect>()) select->SetLevelType(levelTypesOrder[i]);
    }
    SelectLevelType(static_cast<LevelType>(Vars::ActiveTask.Value()));
}

void ViewMenu::OnDestroy() {
    rt.subscriptions.Reset();
    rt.subBanner.Reset();
    engine::Tweens::Kill(this);
    engine::Tweens::Kill(canvasGroup);
}

void ViewMenu::OnEnable() {
    for (engine::GameObject* t : transformLevel)
        if (t) t->rect.localScale = {1, 1, 1};
    if (!rt.subBanner.Connected()) rt.subBanner = AdsManager::OnBannerLoaded.Add([this] { RefreshBanner(); });
}

void ViewMenu::OnDisable() {
    rt.subBanner.Reset();
    rt.swipeTracking = false;
}

// ---- refresh ----

void ViewMenu::SelectLevelType(LevelType lt) {
    Vars::ActiveTask.SetValue(static_cast<int>(lt));
    UpdateTask();
}

std::vector<int> ViewMenu::CardPositions(int level, int listSize, int cards) {
    std::vector<int> positions;
    if (listSize <= 0 || cards <= 0) return positions;
    // The first position the level asks, as the question generator draws them: ordinary levels
    // ask `I` entries in a row; a review level (every I-th) draws from a stretch of earlier
    // entries, whose beginning the cards show.
    const Levels* levels = Levels::Instance();
    const int I = std::max(1, levels ? levels->itemsInLevel : 5);
    const int m = std::max(1, level);
    int first;
    if (m < I) {
        first = I * (m - 1) + 1;
    } else if (m == I) {
        first = 1;
    } else {
        const int q = m / I;
        const int b = I - 1;
        first = m % I == 0 ? b * (m - q) + b - b * b + 1 : I * (m - q - 1) + 1;
    }
    const int last = listSize - 1;
    positions.reserve(static_cast<std::size_t>(cards));
    for (int i = 0; i < cards; ++i) {
        // Entry 0 is never shown; past the end the last entry stands in. A list of one entry
        // has only entry 0.
        int c = std::max(first + i, 1);
        c = std::min(c, last);
        positions.push_back(c);
    }
    return positions;
}

void ViewMenu::MirrorForDirection() {
    // In a right-to-left language the screen is mirrored, so the next mode lies to the left:
    // the arrows are turned round to point outwards again.
    if (mirrored == engine::Text::RightToLeft()) return;
    mirrored = !mirrored;
    for (ButtonActivePassive* b : {btnTasksLeft, btnTasksRight})
        if (b) b->gameObject().rect.localScale.x = -b->gameObject().rect.localScale.x;
}

void ViewMenu::UpdateTask() {
    MirrorForDirection();
    const auto lt = static_cast<LevelType>(Vars::ActiveTask.Value());
    const bool known = IsKnown(lt);
    const int L = QuestionGenerator::LevelCounter(lt);

    textTasks->SetText(LevelTypeExtention::Localize(lt));
    textLevel->SetText(WithNumber("Difficulty: *", L));
    if (textLevelDetails) textLevelDetails->SetText(WithNumber("LEVEL *", Vars::XpLevel.Value()));

    const Levels* itemLevels = Levels::Instance();
    const int I = std::max(1, itemLevels ? itemLevels->itemsInLevel : 5);
    txtCountriesHeader->SetText(
        Localization::LocalizeAsKey(L % I == 0 ? "Review level" : "Countries of the level"));
    // Country cards: the entries the next level of the mode asks about.
    if (!countryInfos.empty()) {
        Levels* levels = Levels::Instance();
        const Levels::List* list = known && levels ? &levels->GetList(lt) : nullptr;
        const int n = list ? static_cast<int>(list->size()) : 0;
        const auto positions = CardPositions(L, n, static_cast<int>(countryInfos.size()));
        for (std::size_t i = 0; i < countryInfos.size(); ++i) {
            if (!countryInfos[i]) continue;
            const Geography::Container* country =
                i < positions.size()
                    ? ActiveCountryNamed((*list)[static_cast<std::size_t>(positions[i])].Country)
                    : nullptr;
            countryInfos[i]->SetCountry(country);
        }
    }

    const PlayerXP* xp = PlayerXP::Instance();
    const int total = xp ? xp->GetLevelTypeTotalLevels(lt) : 0;
    // A mode without a level count shows an empty bar rather than dividing by zero.
    imageProgress->fillAmount =
        total > 0 ? std::clamp(static_cast<float>(L) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;

    // Lock state. A mode without an unlock record opens only by purchase and is not offered
    // by experience.
    const PlayerXP::GameTypesOpening* record = known ? UnlockRecord(lt) : nullptr;
    const bool unlocked = (record && Vars::XpLevel.Value() >= record->openInXpLevel) || IsPackPurchased(lt);
    isPlayAvailable = unlocked;
    const bool offered = record && record->openInXpLevel < kOpenNeverLevel;
    SetShown(goPlayActive, unlocked);
    goPlayInActive->SetActive(!unlocked && offered);
    imgSelectedLT->color = unlocked ? colorActive : colorInactive;
    txtPlayNeedLevel->SetText(record ? WithNumber("Need Level *", record->openInXpLevel) : "");
    SetShown(goLevel, unlocked);
    const bool buyable = !unlocked && record && record->coinsPrice > 0;
    if (btnPurchasePack) {
        btnPurchasePack->gameObject().SetActive(buyable);
        btnPurchasePack->RemoveAllListeners();
        rt.purchaseClick = btnPurchasePack->onClick.Add([this] { PurchasePack(); });
    }
    if (txtPurchasePack && record) txtPurchasePack->SetText(std::to_string(record->coinsPrice) + " ");

    // Previous and next follow the display order, whatever mode it starts with.
    const int p = IndexOf(levelTypesOrder, lt);
    const int count = static_cast<int>(levelTypesOrder.size());
    if (btnTasksLeft) btnTasksLeft->SetInteractible(p > 0);
    if (btnTasksRight) {
        // An unknown current mode moves to the first of the order.
        const int next = p + 1;
        if (next < count) {
            const LevelType nextLt = levelTypesOrder[static_cast<std::size_t>(next)];
            SetShown(nextLevelTypeGo, true);
            if (nextLevelTypeText)
                nextLevelTypeText->SetText(
                    LocalizedText::Format("Next: *", LevelTypeExtention::Localize(nextLt)));
            btnTasksRight->SetInteractible(UnlockRecord(nextLt) != nullptr);
        } else {
            SetShown(nextLevelTypeGo, false);
            btnTasksRight->SetInteractible(false);
        }
    }

    if (levelTypeSelector) levelTypeSelector->SetActive(lt);
}

void ViewMenu::SelectPrevious() {
    const int p = IndexOf(levelTypesOrder, static_cast<LevelType>(Vars::ActiveTask.Value()));
    if (p <= 0) return;
    SelectLevelType(levelTypesOrder[static_cast<std::size_t>(p - 1)]);
}

void ViewMenu::SelectNext() {
    const int p = IndexOf(levelTypesOrder, static_cast<LevelType>(Vars::ActiveTask.Value()));
    if (p + 1 >= static_cast<int>(levelTypesOrder.size())) return;
    SelectLevelType(levelTypesOrder[static_cast<std::size_t>(p + 1)]);
}

bool ViewMenu::IsPackPurchased(LevelType lt) {
    const std::string_view name = LevelTypeName(lt);
    const std::string& packs = Vars::PurchasedPacks.Value();
    return !name.empty() && !packs.empty() && packs.find(name) != std::string::npos;
}

// ---- play and purchase ----

bool ViewMenu::TakesInput() const {
    return !rt.hiding && IsActive() && canvasGroup->interactable;
}

void ViewMenu::OnPlayClick() {
    // A tap that arrives while the menu is fading out must not start a second level.
    if (rt.hiding) return;
    if (!isPlayAvailable) {
        for (engine::GameObject* t : transformLevel) {
            if (!t) continue;
            engine::Tweens::Kill(t, true);
            auto& seq = engine::Tweens::NewSequence(*t);
            seq.Append(engine::Tweens::Scale(*t, {kPulseScale, kPulseScale, 1}, kPulseSeconds));
            seq.Append(engine::Tweens::Scale(*t, {1, 1, 1}, kPulseSeconds));
        }
        return;
    }
    // A level with no question (broken level lists) is never started, so never charged.
    const int mode = Vars::ActiveTask.Value();
    QuestionGenerator trial;
    trial.levelType = static_cast<LevelType>(mode >= 0 && mode < kLevelTypeCount ? mode : 0);
    if (!trial.HasQuestions()) {
        engine::Log::Error("ViewMenu: the level has no question; it is not started");
        return;
    }
    const QuizValues* q = QuizValues::Instance();
    const int need = q ? q->needEnergyFromStartLevel : QuizValues{}.needEnergyFromStartLevel;
    EnergyController* energy = EnergyController::Instance();
    if (energy && energy->RemoveEnergy(need)) OnPlay.Raise();
}

void ViewMenu::PurchasePack() {
    const auto lt = static_cast<LevelType>(Vars::ActiveTask.Value());
    const PlayerXP::GameTypesOpening* record = IsKnown(lt) ? UnlockRecord(lt) : nullptr;
    if (!record || record->coinsPrice <= 0 || IsPackPurchased(lt)) return;
    if (Vars::XpLevel.Value() >= record->openInXpLevel) return;
    const int price = record->coinsPrice;
    if (Vars::Coins.Value() >= price && goConfirmBuy) {
        // Coins are spent only after the player has read the price once more.
        if (txtConfirmBuy)
            txtConfirmBuy->SetText(LocalizedText::Format(
                "Unlock * for + coins?", LevelTypeExtention::Localize(lt), std::to_string(price)));
        goConfirmBuy->SetActive(true);
        return;
    }
    ConfirmPurchasePack();
}

void ViewMenu::ConfirmPurchasePack() {
    if (goConfirmBuy) goConfirmBuy->SetActive(false);
    const auto lt = static_cast<LevelType>(Vars::ActiveTask.Value());
    const PlayerXP::GameTypesOpening* record = IsKnown(lt) ? UnlockRecord(lt) : nullptr;
    if (!record || record->coinsPrice <= 0 || IsPackPurchased(lt)) return;
    if (Vars::XpLevel.Value() >= record->openInXpLevel) return;
    const int price = record->coinsPrice;
    if (CoinsMapper::ChangeByValue(-price)) {
        const std::string name(LevelTypeName(lt));
        const std::string& packs = Vars::PurchasedPacks.Value();
        Vars::PurchasedPacks.SetValue(packs.empty() ? name : packs + "," + name);
        AnalyticsManager::LogGamePurchase("pack_" + name, price);
        UpdateTask();
        // The unlock is celebrated as a mode opened by experience is.
        if (ViewNewModeAvailable* opened = ViewNewModeAvailable::Instance()) opened->ShowFor(lt);
        PlayUnlockCue();
    } else if (animatorNoMoney) {
        // From the start, so a second failed purchase plays the feedback again.
        animatorNoMoney->Restart();
        animatorNoMoney->SetBool("hint_no", true);
        animatorNoMoney->SetBool("hint_no_close", true);
    }
}

// ---- showing and hiding ----

void ViewMenu::Show() {
    engine::Tweens::Complete(canvasGroup);
    SetActive(true);
    if (rt.hiding || !IsActive()) {
        // This was the first activation: the registration hide has just begun. End it, then
        // switch the menu on once more.
        engine::Tweens::Complete(canvasGroup);
        SetActive(true);
    }
    rt.hiding = false;
    engine::CanvasGroup* g = canvasGroup;
    engine::Tweens::Fade(*g, 1, animationTime).OnComplete([g] { g->interactable = true; });
    if (newAvailableLevelType) Vars::ActiveTask.SetValue(static_cast<int>(*newAvailableLevelType));

    UpdateTask();
    engine::Tweens::Kill(this);
    engine::Tweens::DelayedCall(
        *this, kSecondRefreshDelay, [this] { UpdateTask(); }, true);

    if (btnTasks) {
        const int level = Vars::XpLevel.Value();
        btnTasks->gameObject().SetActive(level > 4);
        if (goTasksNewAvailable) {
            const bool known = hooks.availableTasks && hooks.tasksPerDay;
            goTasksNewAvailable->SetActive(known && hooks.availableTasks() >= hooks.tasksPerDay());
        }
        if (level > 4 && !Vars::DailyTasksAvailableShowed.Value()) {
            Vars::DailyTasksAvailableShowed.SetValue(true);
            newAvailableLevelType.reset();
            if (hooks.showTasksAvailable) hooks.showTasksAvailable();
            if (CanvasMain* flow = CanvasMain::Instance(); flow && flow->LevelUp)
                flow->LevelUp->ShowTasksAvailable();
            return;
        }
    }

    if (goNewsNewAvailable && btnNews) {
        // The news button appears once there is a fact list to open.
        btnNews->gameObject().SetActive(ViewAllNews != nullptr);
        UpdateNewsBadge();
    }

    if (skipWindowsCount-- > 0) return;

    if (newAvailableLevelType) {
        // Both notices: the one inside the level-up pop-up and the flow controller's own.
        if (CanvasMain* flow = CanvasMain::Instance()) {
            if (flow->LevelUp) flow->LevelUp->ShowNewMode(*newAvailableLevelType);
            if (flow->NewMode) flow->NewMode->ShowFor(*newAvailableLevelType);
        }
        PlayUnlockCue();
    } else if (hooks.checkRateApp) {
        hooks.checkRateApp();
    }
    newAvailableLevelType.reset();
}

void ViewMenu::Hide() {
    // Input stops at once: a second Play during the fade would start a second level.
    rt.hiding = true;
    engine::Tweens::Complete(canvasGroup);
    canvasGroup->interactable = false;
    engine::CanvasGroup* g = canvasGroup;
    // The menu stays fully visible while the next screen fades in over it.
    engine::Tweens::Fade(*g, 1, animationTime).OnComplete([this, g] {
        g->interactable = true;
        rt.hiding = false;
        SetActive(false);
        AdsManager::HideBannerImpl();
    });
}

void ViewMenu::OnBackButton() {
    bool closed = false;  // a panel took this back key (the settings close themselves)
    for (engine::GameObject* panel : goSubMenus) {
        if (!panel || !panel->ActiveSelf()) continue;
        if (panel != goSettings) panel->SetActive(false);
        closed = true;
        break;
    }
    if (goMenuLevelDetails && goMenuLevelDetails->ActiveSelf()) {
        goMenuLevelDetails->SetActive(false);
        return;
    }
    engine::Log::Info("SHOW WINDOW: Do you really want to exit?");
    // Only the bare menu asks the player whether to leave: a back key that closed a panel (the
    // settings close themselves) goes no further.
    if (!closed && hooks.askExit) hooks.askExit();
}

// ---- per frame ----

int ViewMenu::GetNotificationKeyId(std::chrono::local_seconds fromDate) {
    return ReleasedFacts::CountNow(fromDate);
}

bool ViewMenu::NewsFresh() {
    const auto start = ReleasedFacts::Parse(Vars::NotifyStartDate.Value());
    return start && Vars::NotifyLastSeenNewId.Value() < GetNotificationKeyId(*start);
}

void ViewMenu::UpdateNewsBadge() {
    if (!goNewsNewAvailable) return;
    const bool fresh = NewsFresh();
    if (goNewsNewAvailable->ActiveSelf() != fresh) goNewsNewAvailable->SetActive(fresh);
}

void ViewMenu::RefreshBanner() {
    if (goMenu->ActiveSelf())
        AdsManager::ShowBannerImpl();
    else
        AdsManager::HideBannerImpl();
}

void ViewMenu::UpdateBanner() {
    bool subMenuOpen = false;
    for (engine::GameObject* panel : goSubMenus)
        if (panel && panel->ActiveSelf()) subMenuOpen = true;
    if (goMenu->ActiveSelf() == subMenuOpen) goMenu->SetActive(!subMenuOpen);
    if (goMenu->ActiveSelf() != AdsManager::BannerShown()) RefreshBanner();
}

double ViewMenu::NextUpdateDue() const {
    bool subMenuOpen = false;
    for (engine::GameObject* panel : goSubMenus)
        if (panel && panel->ActiveSelf()) subMenuOpen = true;
    if (goMenu->ActiveSelf() == subMenuOpen) return kEveryFrame;
    // A banner that cannot show yet is tried again with the next frame that runs.
    if (goMenu->ActiveSelf() != AdsManager::BannerShown() &&
        (AdsManager::BannerShown() || AdsManager::BannerAvailable()))
        return kEveryFrame;
    if (rt.swipeTracking && !rt.swipeLogged) return kEveryFrame;  // the pointer is held
    if (!goNewsNewAvailable) return kNever;
    if (goNewsNewAvailable->ActiveSelf() != NewsFresh()) return rt.nextNewsCheck;
    // Otherwise the badge changes with the next release (a clock set forward is seen within a minute).
    const auto now = ReleasedFacts::Now();
    const auto day = std::chrono::floor<std::chrono::days>(now);
    double in = 60;
    for (const auto slot : {day + ReleasedFacts::kMorningSlot, day + ReleasedFacts::kEveningSlot,
                            day + std::chrono::days{1} + ReleasedFacts::kMorningSlot})
        if (slot > now) {
            in = std::min(in, std::chrono::duration<double>(slot - now).count());
            break;
        }
    return std::max(rt.nextNewsCheck, RealTimeIn(in));
}

void ViewMenu::Update() {
    MonoView::Update();
    // Facts are released twice a day: the badge is looked at a few times a second, not every
    // frame, which spares reading the saved date each frame.
    if (goNewsNewAvailable && engine::Time::realtimeSinceStartup() >= rt.nextNewsCheck) {
        rt.nextNewsCheck = engine::Time::realtimeSinceStartup() + kNewsCheckSeconds;
        UpdateNewsBadge();
    }
    UpdateBanner();

    using engine::Input;
    // The swipe detector only reports; modes change through the tiles and the buttons.
    if (Input::GetMouseButtonDown()) {
        rt.swipeTracking = true;
        rt.swipeLogged = false;
        rt.swipeStart = Input::PointerPosition();
    }
    if (rt.swipeTracking && Input::GetMouseButton() && !rt.swipeLogged) {
        const engine::Vector2 d = Input::PointerPosition() - rt.swipeStart;
        if (d.x * d.x + d.y * d.y >= kSwipeDistance * kSwipeDistance) {
            rt.swipeLogged = true;
            engine::Log::Info("Swipe");
        }
    }
    if (Input::GetMouseButtonUp()) rt.swipeTracking = false;
}

void ViewMenu::OnKeys() {
    using engine::Input;
    // Keys press buttons as a tap would: Enter or Space presses Play, Left and Right the
    // previous and next mode.
    if (!TakesInput()) return;
    if (Input::GetKeyDown(engine::Key::Enter) || Input::GetKeyDown(engine::Key::Space))
        PressIfOnTop(buttonPlay);
    // The arrow keys press the arrow on their side of the screen.
    ButtonActivePassive* onLeft = mirrored ? btnTasksRight : btnTasksLeft;
    ButtonActivePassive* onRight = mirrored ? btnTasksLeft : btnTasksRight;
    if (Input::GetKeyDown(engine::Key::Left) && onLeft) PressIfOnTop(onLeft->button);
    if (Input::GetKeyDown(engine::Key::Right) && onRight) PressIfOnTop(onRight->button);
}

void ViewMenu::PressIfOnTop(engine::Button* button) {
    // Only while the button is the element under its own centre: a panel of the menu, an
    // advert or a notice over it (none of them a view on the screen stack) keeps the key from
    // reaching it.
    if (!button || !button->IsActiveAndEnabled()) return;
    engine::GameObject& target = button->gameObject();
    const engine::Vector2 centre = target.WorldMatrix().Apply(target.LocalRect().Center());
    bool blocked = false;
    engine::GameObject* hit =
        engine::PointerRouter::Raycast(engine::Engine::Current().Canvas(), centre, &blocked);
    if (hit && !blocked && (hit == &target || target.IsAncestorOf(hit))) button->Click();
}

// ---- hero ----

void ViewMenu::ChangeHero(const engine::GameObject& anim) {
    if (!postmanAnimator) return;
    engine::GameObject* old = &postmanAnimator->gameObject();
    if (old->name == anim.name) return;
    engine::GameObject* copy = Extensions::ReplaceFigure(*old, anim);
    if (!copy) return;
    engine::Animator* before = postmanAnimator;
    postmanAnimator = copy->GetComponentInChildren<engine::Animator>(true);
    // The lack-of-coins feedback may play on the hero; it must not keep the destroyed figure.
    if (animatorNoMoney == before) animatorNoMoney = postmanAnimator;
}
