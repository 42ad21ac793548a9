#include "quiz/ViewQuizMain.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "content/Extensions.h"
#include "content/QuizValues.h"
#include "economy/CoinsMapper.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Time.h"
#include "engine/tweens/Tweens.h"
#include "quiz/AnswearContainerLogoLetters.h"
#include "quiz/FlagFrame.h"
#include "quiz/QuizModes.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/Haptics.h"
#include "services/LevelTypeExtention.h"
#include "services/Localization.h"
#include "services/LocalizationPackage.h"
#include "services/LocalizedText.h"
#include "services/ServerConfig.h"
#include "services/SoundManager.h"
#include "state/AnsweredCountries.h"
#include "state/Vars.h"

namespace {
// The clock shows whole seconds, halves rounded away from zero.
int Rounded(float value) {
    return static_cast<int>(std::lround(value));
}
void WriteNumber(engine::Text* text, int value) {
    if (!text) return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    if (text->text != buffer) text->text = buffer;
}
const std::vector<QuizMainAnswear*> kNoAnswears;
}  // namespace

ViewQuizMain::~ViewQuizMain() {
    // Delayed steps and the intro call back into this view; none may outlive it.
    if (engine::Engine::Exists()) {
        engine::Tweens::Kill(this);
        if (introSequence) engine::Tweens::Current().Kill(introSequence);
    }
}

void ViewQuizMain::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.Field("canvasGroup", canvasGroup);
    v.Field("go5Levels", go5Levels);
    v.Field("go5LevelsPlay", go5LevelsPlay);
    v.Field("backgroundTypes", backgroundTypes);
    v.Field("backgroundObjects", backgroundObjects);
    v.Field("postmanAnimator", postmanAnimator);
    v.Field("postmanBtnVideo", postmanBtnVideo);
    v.Field("goNoCoinsBubble", goNoCoinsBubble);
    v.Field("textVideoCoins", textVideoCoins);
    v.Field("textInstruction", textInstruction);
    v.Field("textTimeUp", textTimeUp);
    v.Field("textCoins", textCoins);
    v.Field("unframedFlags", unframedFlags);
    v.Field("lives", lives);
    v.Field("imageQuestion", imageQuestion);
    v.Field("textQuestion", textQuestion);
    v.Field("textProgress", textProgress);
    v.Field("imgProgress", imgProgress);
    v.Field("textTimer", textTimer);
    v.Field("textLevel", textLevel);
    v.Field("textHeaderAllInOne", textHeaderAllInOne);
    v.Field("questionContainers", questionContainers);
    v.Field("answearContainers", answearContainers);
    v.Field("anwearLetters", anwearLetters);
    v.Field("hintBtns", hintBtns);
    v.Enum("levelType", levelType,
           {"Title_Logo", "Category_Title", "Logo_Country", "Logo_Title", "Birth_2Correct", "Logo_Letters"});
    v.Field("quizBack", quizBack);
    v.Field("rectsStartAnimation", rectsStartAnimation);
    v.Field("hintAnimation", hintAnimation);
    v.Field("clipCorrect", clipCorrect);
    v.Field("clipWrong", clipWrong);
    v.Field("hideNonCorrectTime", hideNonCorrectTime);
    v.Field("pauseBeforeTotalLose", pauseBeforeTotalLose);
    v.Field("btnPause", btnPause);
    v.Field("pauseView", pauseView);
    v.Field("resultView", resultView);
    v.Field("levelId", levelId);
}

void ViewQuizMain::Awake() {
    if (go5Levels) go5Levels->SetActive(false);
    backgrounds.clear();
    for (std::size_t i = 0; i < backgroundObjects.size() && i < backgroundTypes.size(); ++i) {
        auto lt = LevelTypeFromName(backgroundTypes[i]);
        if (lt)
            backgrounds.push_back({*lt, backgroundObjects[i]});
        else
            engine::Log::Warning("ViewQuizMain: unknown mode '" + backgroundTypes[i] +
                                 "' in backgroundTypes");
    }
    restPositions.clear();
    for (auto* r : rectsStartAnimation)
        restPositions.push_back(r ? r->rect.anchoredPosition : engine::Vector2{});
    if (rectsStartAnimation.size() > 3 && rectsStartAnimation[3])
        countUpText = rectsStartAnimation[3]->GetComponentInChildren<engine::Text>(true);
    hidePending.assign(lives.size(), false);
    if (go5LevelsPlay) connections.Add(go5LevelsPlay->onClick.Add([this] { Show(); }));
    if (!unframedFlags.empty()) FlagFrame::unframed = unframedFlags;
    MonoView::Awake();
}

void ViewQuizMain::OnEnable() {
    SubscribeCards();
    if (anwearLetters) {
        subLetter = anwearLetters->OnAnswear.Add([this](bool correct) { OnAnswearLetter(correct); });
        subInput = anwearLetters->OnInput.Add([this](int count) { OnLetterInput(count); });
    }
    subLanguage = Localization::OnLanguageChanged.Add([this](const std::string& l) { OnChangedLanguage(l); });
    if (postmanBtnVideo) subVideo = postmanBtnVideo->onClick.Add([this] { OnVideoCoins(); });
    if (btnPause) subPause = btnPause->onClick.Add([this] { BtnPauseClick(); });
    SubscribeHero();
}

void ViewQuizMain::OnDisable() {
    cardConnections.Reset();
    for (engine::Connection* c : {&subLetter, &subInput, &subLanguage, &subVideo, &subPause, &subHero})
        c->Reset();
    heroSubscribed = nullptr;
}

// Each answer card and hint button raises its own event; the screen listens to every one.
void ViewQuizMain::SubscribeCards() {
    cardConnections.Reset();
    for (auto* a : answearContainers)
        if (a)
            for (auto* b : a->answears)
                if (b) cardConnections.Add(b->OnButtonClick.Add([this](QuizMainAnswear* x) { OnBtnChoose(x); }));
    for (auto* h : hintBtns)
        if (h) cardConnections.Add(h->OnHintClick.Add([this](QuizMainHint* x) { OnBtnHint(x); }));
}

void ViewQuizMain::SubscribeHero() {
    if (heroSubscribed == postmanAnimator) return;
    subHero.Reset();
    heroSubscribed = postmanAnimator;
    if (postmanAnimator)
        subHero = postmanAnimator->onStateChanged.Add([this](const std::string& s) { OnHeroState(s); });
    if (goNoCoinsBubble) goNoCoinsBubble->SetActive(HeroIsInNoHits());
}

void ViewQuizMain::OnHeroState(const std::string& state) {
    if (goNoCoinsBubble) goNoCoinsBubble->SetActive(state == kNoHitsPassive);
}

// ---- showing and hiding ----

void ViewQuizMain::Show() {
    if (levelId % 5 == 0) {
        if ((go5Levels && go5Levels->ActiveSelf()) || dailyTask) {
            if (go5Levels) go5Levels->SetActive(false);
        } else if (go5Levels) {
            // The review-level panel stands alone; its own control shows the screen again.
            pauseTimer = true;
            if (canvasGroup) {
                engine::Tweens::Complete(canvasGroup);
                canvasGroup->alpha = 0;
                canvasGroup->interactable = false;
            }
            SetActive(true);
            go5Levels->SetActive(true);
            return;
        }
    }
    StartLevel();
}

void ViewQuizMain::StartLevel() {
    ++serial;
    heldAnswer = nullptr;
    Begin(Mode().counter->Value(), Vars::LivesAdditional.Value(), static_cast<int>(lives.size()));
    SetUpScreen();
    const auto& buttons = CurrentAnswears();
    NewQuestions(buttons.empty() ? 4 : static_cast<int>(buttons.size()));
    CreateNextQuestion();
    CreateAnswears();

    if (canvasGroup)
        FadingShow(*canvasGroup);
    else
        SetActive(true);
    if (textProgress) textProgress->SetText("0/" + std::to_string(generator.totalQuestions));
    if (imgProgress) {
        engine::Tweens::Kill(imgProgress);
        imgProgress->fillAmount = 0;
    }
    if (SoundManager::instance) SoundManager::instance->PlayMusic(true);
    PlayIntro();
    if (hintAnimation) {
        hintAnimation->Stop();
        hintAnimation->Rewind();
    }
    levelStartTime = engine::Time::realtimeSinceStartup();
}

void ViewQuizMain::Hide() {
    if (!IsActive()) return;
    ++serial;  // leaving the level drops its pending steps, a pending completion among them
    if (!canvasGroup) {
        SetActive(false);
        return;
    }
    engine::Tweens::Complete(canvasGroup);
    engine::CanvasGroup* g = canvasGroup;
    engine::Tweens::Fade(*canvasGroup, 0, animationTime).OnComplete([this, g] {
        g->interactable = false;
        SetActive(false);
        if (SoundManager::instance) SoundManager::instance->PlayMusic(false);
    });
}

void ViewQuizMain::SetUpScreen() {
    const LevelType lt = levelType;
    const auto& mode = Mode();
    for (auto* q : questionContainers)
        if (q) q->gameObject().SetActive(q->Serves(lt));
    for (auto* a : answearContainers)
        if (a) a->gameObject().SetActive(a->Serves(lt));
    if (anwearLetters) anwearLetters->gameObject().SetActive(mode.letters);
    if (!lives.empty() && lives[0] && lives[0]->gameObject().Parent())
        lives[0]->gameObject().Parent()->SetActive(!mode.letters);

    if (quizBack) quizBack->ApplyBack(levelId);
    const std::string levelText = LocalizedText::Format("LEVEL *", std::to_string(levelId));
    if (textLevel) {
        textLevel->SetText(levelText);
        textLevel->gameObject().SetActive(!dailyTask);
    }
    if (textHeaderAllInOne) {
        std::string header = LevelTypeExtention::Localize(lt);
        // Each language sets its own punctuation between the two (French: "Noms : NIVEAU 3"),
        // and none after a mode named by a question ("Whose flag? – LEVEL 3").
        if (!dailyTask)
            header = LocalizedText::Format(
                "*: +", TextArg::Name(std::string(LevelTypeExtention::NameKey(lt))), levelText);
        textHeaderAllInOne->SetText(std::move(header));
    }

    if (textTimer) {
        engine::Tweens::Kill(&textTimer->gameObject());
        textTimer->gameObject().rect.localScale = {1, 1, 1};
    }
    pulsing = false;
    WriteNumber(textTimer, Rounded(levelTime));
    if (textQuestion) {
        textQuestion->SetText({});
        textQuestion->SetAlpha(0);
    }
    if (imageQuestion) imageQuestion->SetAlpha(0);

    for (auto* h : hintBtns) {
        if (!h) continue;
        if (QuizHints::Of(h->hintType())) h->SetPrice(ListedPrice(h->hintType()));
        h->SetBlocker(false);
    }

    const int count = Lives();
    hidePending.assign(lives.size(), false);
    for (std::size_t i = 0; i < lives.size(); ++i) {
        engine::AnimationPlayer* icon = lives[i];
        if (!icon) continue;
        engine::Tweens::Kill(icon);
        const bool on = static_cast<int>(i) < count;
        if (on && !icon->gameObject().ActiveSelf()) {
            icon->gameObject().SetActive(true);
            icon->Stop();
            icon->Rewind();
        } else if (on && icon->IsPlaying()) {
            icon->Stop();
            icon->Rewind();
        }
        if (!on) icon->gameObject().SetActive(false);
    }

    for (const auto& b : backgrounds)
        if (b.back) b.back->SetActive(b.levelType == lt);

    if (postmanAnimator) postmanAnimator->Restart();
    if (goNoCoinsBubble) goNoCoinsBubble->SetActive(false);
    if (textVideoCoins) textVideoCoins->SetText("+" + std::to_string(ServerConfig::Data().VideoCoins));
    if (textCoins) textCoins->SetText(std::to_string(Vars::Coins.Value()));
    if (textTimeUp) textTimeUp->gameObject().SetActive(false);
    if (textInstruction) textInstruction->gameObject().SetActive(true);
}

void ViewQuizMain::PlayIntro() {
    // The cards are on screen from the first frame, but the panels are still flying in: nothing
    // is judged and the clock stands at the full time until the cards open. A card pressed
    // meanwhile is held, never dropped and never judged against a clock that did not run.
    pauseTimer = true;
    heldAnswer = nullptr;
    if (introSequence) engine::Tweens::Current().Kill(introSequence);
    introSequence = 0;
    if (countUpText) countUpText->SetText("0");

    auto& seq = engine::Tweens::NewSequence(*this);
    const auto rest = [this](std::size_t i) {
        return i < restPositions.size() ? restPositions[i] : engine::Vector2{};
    };
    auto rectAt = [this](std::size_t i) -> engine::GameObject* {
        return i < rectsStartAnimation.size() ? rectsStartAnimation[i] : nullptr;
    };
    const float offsets[2] = {386, -672};
    for (std::size_t i = 0; i < 2; ++i) {
        engine::GameObject* r = rectAt(i);
        if (!r) continue;
        engine::Tweens::Kill(r);
        r->rect.localScale = {0.4f, 0.4f, 1};
        r->rect.anchoredPosition = rest(i) + engine::Vector2{0, offsets[i]};
        const float at = static_cast<float>(i);
        seq.Insert(at, engine::Tweens::Scale(*r, {1, 1, 1}, 1).SetEase(engine::Ease::OutBack));
        seq.Insert(at, engine::Tweens::Move(*r, rest(i), 1));
    }
    if (engine::GameObject* r3 = rectAt(3)) {
        engine::Tweens::Kill(r3);
        r3->rect.localScale = {1, 1, 1};
        seq.Insert(kOpenAt, engine::Tweens::Scale(*r3, {2, 2, 1}, 0.35f));
        seq.Insert(kOpenAt + 0.5f, engine::Tweens::Scale(*r3, {1, 1, 1}, 0.35f));
    }
    // The count-up reaches the full time as the cards open, so the clock then shows what it
    // really holds and counts down from there.
    engine::Text* counter = countUpText;
    seq.Insert(kOpenAt - kCountUpTime,
               engine::Tweens::Number(*this, 0, levelTime, kCountUpTime,
                                      [counter](float v) { WriteNumber(counter, Rounded(v)); }));
    seq.InsertCallback(kOpenAt, [this] { OpenAnswers(); });
    seq.SetTimeScale(1.25f);
    introSequence = seq.Id();
}

void ViewQuizMain::OpenAnswers() {
    if (!QuizSession::OpenAnswers()) return;
    ShowClock(true);
    if (QuizMainAnswear* held = heldAnswer) {
        heldAnswer = nullptr;
        OnBtnChoose(held);
    }
}

// ---- the clock ----

double ViewQuizMain::NextUpdateDue() const {
    if (AdsManager::BannerShown()) return kEveryFrame;
    // The level clock runs frame by frame; keys are input.
    const bool paused = pauseView && pauseView->ActiveInHierarchy();
    return ClockRuns(!paused && IsInteractive()) ? kEveryFrame : kNever;
}

void ViewQuizMain::Update() {
    MonoView::Update();
    if (AdsManager::BannerShown()) AdsManager::HideBannerImpl();
    // The clock stands still behind the pause screen.
    const bool open = !(pauseView && pauseView->ActiveInHierarchy()) && IsInteractive();
    if (!ClockRuns(open)) return;
    const Ending ending = Tick(engine::Time::deltaTime(), open);
    ShowClock(true);
    if (ending == Ending::TimedOut) {
        ShowTimeUp();
        RaiseComplete(false, true, false);
    }
}

void ViewQuizMain::SetLevelTime(float value) {
    levelTime = value;
    ShowClock(!pauseTimer);
}

void ViewQuizMain::ShowClock(bool mayPulse) {
    const int shown = Rounded(levelTime);
    WriteNumber(textTimer, shown);
    if (!mayPulse || pulsing || !textTimer) return;
    if (PulsesAt(shown)) Pulse();
}

void ViewQuizMain::Pulse() {
    pulsing = true;
    engine::GameObject& label = textTimer->gameObject();
    const engine::Vector3 base = label.rect.localScale;
    auto& seq = engine::Tweens::NewSequence(label);
    seq.Append(engine::Tweens::Scale(label, {base.x * 1.5f, base.y * 1.5f, base.z}, 0.5f));
    seq.Append(engine::Tweens::Scale(label, base, 0.5f));
    seq.OnComplete([this] { pulsing = false; });
}

void ViewQuizMain::StartQuestionClock() {
    StartClock();
    ShowClock(true);
}

void ViewQuizMain::RestoreTime(float value) {
    AddTime(value);
    ShowClock(!pauseTimer);
}

double ViewQuizMain::TotalTimePlayed() const {
    return engine::Time::realtimeSinceStartup() - levelStartTime;
}

void ViewQuizMain::SetInteractive(bool value) {
    if (canvasGroup) canvasGroup->interactable = value;
}

void ViewQuizMain::SetCustomLevelType(LevelType value, DailyTask task) {
    levelType = value;
    dailyTask = std::move(task);
}

// ---- lives ----

void ViewQuizMain::SetLives(int n) {
    SetLivesCount(n);
    n = Lives();
    for (std::size_t i = 0; i < lives.size(); ++i) {
        engine::AnimationPlayer* icon = lives[i];
        if (!icon) continue;
        if (static_cast<int>(i) < n) {
            if (!icon->gameObject().ActiveSelf() || hidePending[i]) {
                hidePending[i] = false;
                engine::Tweens::Kill(icon);
                icon->gameObject().SetActive(true);
                icon->Stop();
                icon->Rewind();
            }
        } else if (icon->gameObject().ActiveSelf() && !icon->IsPlaying() && !hidePending[i]) {
            icon->Rewind();
            icon->Play();
            hidePending[i] = true;
            const engine::AnimationClip* clip = icon->CurrentClip();
            const float length = clip ? clip->length : 0.f;
            engine::Tweens::DelayedCall(
                *this, length,
                [this, icon, i] {
                    if (!hidePending[i]) return;
                    hidePending[i] = false;
                    icon->gameObject().SetActive(false);
                },
                false);
        }
    }
    HintAnimation(n);
}

// ---- question generation ----

void ViewQuizMain::GenerateQuestionCustom() {
    generator.GenerateQuestionCustom();
}

void ViewQuizMain::CreateNextQuestion() {
    const Question* q = NextQuestion();
    if (!q) {
        engine::Log::Error("ViewQuizMain: level " + std::to_string(levelId) + " of " +
                           std::string(LevelTypeName(levelType)) + " has no question");
        return;
    }
    QuestionContainer* panel = CurrentQuestionContainer();
    if (panel) {
        panel->SetQuestion(*q);
        panel->DoFade(1, animationTime);
    }
    if (textProgress) engine::Tweens::Fade(*textProgress, 1, animationTime);
    SetInteractive(true);
}

void ViewQuizMain::CreateAnswears() {
    if (!generator.CurrentQuestion()) return;
    const auto& set = ComposeAnswers();
    if (Mode().letters) {
        if (anwearLetters) anwearLetters->SetAnswear(LetterSpelling(set.word), LetterAlphabet());
    } else {
        const auto& buttons = CurrentAnswears();
        for (std::size_t k = 0; k < buttons.size(); ++k) {
            QuizMainAnswear* b = buttons[k];
            if (!b) continue;
            b->ResetContainer();
            if (k >= set.buttons.size()) {  // a catalogue too small to fill every button
                b->SetActive(false);
                continue;
            }
            b->SetCountryAnswear(set.buttons[k].country, levelType, set.buttons[k].yesNo);
            b->SetInteractable(true);
            b->SetActive(true);
            b->gameObject().rect.localScale = {0, 0, 1};
            engine::Tweens::Scale(b->gameObject(), {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutBack);
        }
    }
    SetInteractive(true);
    ShowClock(true);
    if (!Mode().letters) SetLogicalCorrect();
    AssignKeyLabels();
    UpdateInstruction();
    ToggleHints();
    // Shown with --verbose: whoever writes an automation script sees what is asked.
    engine::Log::Info(AskedLine(Cards(), StatementTrue()));
}

void ViewQuizMain::SetLogicalCorrect() {
    const bool statement = StatementTrue();
    for (auto* b : CurrentAnswears())
        if (b)
            b->SetLogicalCorrect(
                LogicalCorrect({.country = b->Country().get(), .yesNo = b->YesNo()}, statement));
}

bool ViewQuizMain::StatementTrue() const {
    QuestionContainer* panel = CurrentQuestionContainer();
    return panel && panel->IsCorrectQuestion();
}

std::span<const QuizSession::Card> ViewQuizMain::Cards() {
    cards.clear();
    for (auto* b : CurrentAnswears()) {
        Card& c = cards.emplace_back();
        if (!b) {
            c.shown = c.open = false;
            continue;
        }
        c.country = b->Country().get();
        c.yesNo = b->YesNo();
        c.shown = b->IsActive();
        c.open = b->IsInteractable();
        c.pickedRight = b->IsSelected() && b->IsCorrect();
        c.logicalCorrect = b->IsLogicalCorrect();
    }
    return cards;
}

const std::vector<QuizMainAnswear*>& ViewQuizMain::CurrentAnswears() const {
    for (auto* a : answearContainers)
        if (a && a->Serves(levelType)) return a->answears;
    return kNoAnswears;
}

QuestionContainer* ViewQuizMain::CurrentQuestionContainer() const {
    for (auto* q : questionContainers)
        if (q && q->Serves(levelType)) return q;
    return nullptr;
}

void ViewQuizMain::AnimateAndCreateNextShip() {
    if (textProgress) engine::Tweens::Fade(*textProgress, 0, animationTime);
    QuestionContainer* panel = CurrentQuestionContainer();
    const int at = serial;
    auto next = [this, at] {
        if (at != serial) return;
        CreateNextQuestion();
        CreateAnswears();
    };
    if (panel)
        panel->DoFade(0, animationTime).OnComplete(next);
    else
        After(animationTime, next);
}

// ---- answers ----

void ViewQuizMain::SetAnswersInteractable(bool value) {
    for (auto* b : CurrentAnswears())
        if (b) b->SetInteractable(value);
}

void ViewQuizMain::OnBtnChoose(QuizMainAnswear* answer) {
    if (!answer) return;
    const auto& buttons = CurrentAnswears();
    const auto at = std::find(buttons.begin(), buttons.end(), answer);
    if (at == buttons.end()) return;  // a card of a mode not being played
    if (Lives() <= 0 || Ended()) return;
    if (!AnswersOpen()) {
        // Pressed while the cards fly in: answered the moment they open (the last press holds).
        heldAnswer = answer;
        return;
    }
    if (HeroIsInNoHits()) Cue(kHintNoClose);
    const Outcome out = Choose(Cards(), static_cast<std::size_t>(at - buttons.begin()), StatementTrue());
    if (!out.counted) return;
    answer->SetIsCorrect(out.right);
    if (!out.answeredCountry.empty()) AnsweredCountries::Add(out.answeredCountry);
    QuestionContainer* panel = CurrentQuestionContainer();
    if (Mode().yearNote && panel && panel->TrueYear() > 0)
        panel->ShowNote(LocalizedText::Format("Right year: *", std::to_string(panel->TrueYear())));
    answer->SetInteractable(false);
    if (!out.right) SetLives(Lives());
    if (out.moreToFind) {
        ShowClock(!pauseTimer);
        UpdateInstruction();
        return;
    }
    if (out.questionDone) {
        SetAnswersInteractable(false);
        UpdateProgress(true);
        if (Mode().questionMasks && panel) panel->ClearMasks();
        SetInteractive(false);
    }
    Settle(out, answer);
}

void ViewQuizMain::Settle(const Outcome& out, QuizMainAnswear* answer) {
    // Cues, sounds and the next step of an answer the session has judged.
    switch (out.ending) {
        case Ending::Lost:
            Cue(kLose);
            After(out.after, [this, ignore = out.ignoreRevive] { RaiseComplete(false, false, ignore); });
            break;
        case Ending::Won:
            Cue(kWin);
            After(out.after, [this, ignore = out.ignoreRevive] { RaiseComplete(true, false, ignore); });
            break;
        default:
            Cue(out.right ? kRight : kWrong);
            if (out.questionDone)
                After(out.after, [this] { AnimateAndCreateNextShip(); });
            else if (answer)
                ShowClock(!pauseTimer);  // a wrong pick: the clock is full again
            break;
    }
    PlayClip(out.right);
}

void ViewQuizMain::OnAnswearLetter(bool correct) {
    const Outcome out = Spelled(correct);
    if (!out.counted) return;
    if (correct) {
        // Nothing more counts (no skip, no letter hint) until the next word is shown.
        SetInteractive(false);
        if (QuestionContainer* panel = CurrentQuestionContainer()) panel->ClearMasks();
        if (!out.answeredCountry.empty()) AnsweredCountries::Add(out.answeredCountry);
        UpdateProgress(true);
    }
    Settle(out, nullptr);
}

void ViewQuizMain::UpdateProgress(bool animate) {
    const int answered = Answered();
    const int total = generator.totalQuestions;
    if (textProgress) textProgress->SetText(std::to_string(answered) + "/" + std::to_string(total));
    if (!imgProgress) return;
    const float to = total > 0 ? static_cast<float>(answered) / static_cast<float>(total) : 0.f;
    engine::Tweens::Kill(imgProgress);
    if (animate)
        engine::Tweens::FillTo(*imgProgress, to, 0.5f);
    else
        imgProgress->fillAmount = to;
}

void ViewQuizMain::PlayClip(bool right) {
    SoundManager* sm = SoundManager::instance;
    if (!sm) return;
    const engine::AudioClip* clip =
        right ? (clipCorrect ? clipCorrect : sm->AnswearCorrect) : (clipWrong ? clipWrong : sm->AnswearWrong);
    if (clip) sm->Play(clip);
}

void ViewQuizMain::After(float seconds, std::function<void()> fn) {
    const int at = serial;
    engine::Tweens::DelayedCall(
        *this, seconds,
        [this, at, fn = std::move(fn)] {
            if (at == serial) fn();
        },
        false);
}

void ViewQuizMain::RaiseComplete(bool win, bool isTimeEnded, bool ignoreRevive) {
    ++completions;
    OnLevelComplete.Raise(levelId, levelType, win, isTimeEnded, ignoreRevive);
}

// ---- after a loss ----

void ViewQuizMain::HideNonCorrect(std::function<void()> callback) {
    if (!Mode().letters)
        for (auto* b : CurrentAnswears())
            if (b) b->HideNonCorrect(hideNonCorrectTime, hideNonCorrectEase);
    engine::Tweens::DelayedCall(*this, pauseBeforeTotalLose, [callback = std::move(callback)] {
        if (callback) callback();
    });
}

void ViewQuizMain::ContinueRevive() {
    if (pauseView && pauseView->ActiveSelf()) pauseView->SetActive(false);
    if (resultView && resultView->ActiveSelf()) resultView->SetActive(false);
    ++serial;
    Revive();
    ShowClock(true);
    SetInteractive(true);
    SetLives(Lives());
    // After a timeout the marks come off and the question is open again.
    if (textTimeUp) textTimeUp->gameObject().SetActive(false);
    if (textInstruction) textInstruction->gameObject().SetActive(true);
    if (Mode().letters) {
        if (anwearLetters && anwearLetters->AnswearValue().size() && generator.CurrentQuestion() &&
            generator.CurrentQuestion()->Country())
            anwearLetters->SetAnswear(LetterSpelling(generator.CurrentQuestion()->Country()->Country),
                                      LetterAlphabet());
    } else {
        for (auto* b : CurrentAnswears()) {
            if (!b || !b->IsActive() || b->IsSelected()) continue;
            b->MarkRight(false);
            b->SetInteractable(true);
        }
    }
}

void ViewQuizMain::ChangeHero(const engine::GameObject& anim) {
    engine::GameObject* old = postmanAnimator ? &postmanAnimator->gameObject() : nullptr;
    if (old && old->name == anim.name) return;
    engine::GameObject* copy = old ? Extensions::ReplaceFigure(*old, anim) : nullptr;
    if (!copy) {
        engine::Log::Warning("ViewQuizMain: no hero place to put '" + anim.name + "' in");
        return;
    }
    postmanAnimator = copy->GetComponentInChildren<engine::Animator>(true);
    SubscribeHero();
}

// ---- hints ----

void ViewQuizMain::ToggleHints() {
    if (NoHintsHere()) {
        for (auto* h : hintBtns)
            if (h) h->gameObject().SetActive(false);
        return;
    }
    const bool tutorial = TutorialLevel();
    isTutorial = false;
    for (std::size_t i = 0; i < hintBtns.size(); ++i) {
        QuizMainHint* h = hintBtns[i];
        if (!h) continue;
        if (tutorial && i == 0) {
            h->gameObject().SetActive(true);
            h->SetPrice(0);
            const bool first = Answered() == 0;
            h->SetBlocker(first);
            isTutorial = first;
            continue;
        }
        // Also in the tutorial: a letter hint left on from another mode would be offered in a
        // mode where it does nothing.
        h->gameObject().SetActive(HintOffered(h->hintType()));
        if (h->hintType() == HintType::FirstLetter) h->SetInteractable(true);
    }
}

void ViewQuizMain::OnLetterInput(int count) {
    for (auto* h : hintBtns)
        if (h && h->hintType() == HintType::FirstLetter) h->SetInteractable(count == 0);
}

void ViewQuizMain::OnBtnHint(QuizMainHint* hint) {
    // Between a right answer and the next question the screen is locked: a hint then would
    // act on a question the player has not seen.
    if (!hint || !IsInteractive()) return;
    const HintType type = hint->hintType();
    const HintOutcome out = UseHint(type, Vars::Coins.Value(), Cards());
    if (out.kind == HintOutcome::NoCoins) Cue(kHintNo);
    if (out.kind != HintOutcome::Used) return;
    switch (type) {
        case HintType::FirstLetter:
            if (!anwearLetters) return;
            anwearLetters->UseHint(HintType::FirstLetter);
            Cue(kHintShake);
            break;
        case HintType::Skip:
            if (!anwearLetters) return;
            Cue(kHintShake);
            anwearLetters->UseHint(HintType::Skip);
            break;
        case HintType::FiftyFifty: {
            const auto& buttons = CurrentAnswears();
            for (int i : out.hide) buttons[static_cast<std::size_t>(i)]->SetActive(false);
            break;
        }
    }
    if (out.addTime > 0) RestoreTime(out.addTime);
    if (type == HintType::FiftyFifty) {
        Cue(kHint5050);
        AssignKeyLabels();
        UpdateInstruction();
    }
    CoinsMapper::ChangeByValue(-out.price);
    hint->gameObject().SetActive(false);
    AnalyticsManager::LogGamePurchase("hint", out.price);
}

void ViewQuizMain::HintAnimation(int value) {
    if (!hintAnimation) return;
    if (value == 1 && !hintAnimation->IsPlaying()) {
        hintAnimation->Rewind();
        if (Vars::Coins.Value() >= ListedPrice(HintType::FiftyFifty))
            hintAnimation->Play();
        else
            hintAnimation->Stop();
    } else {
        hintAnimation->Stop();
        hintAnimation->Rewind();
    }
}

void ViewQuizMain::OnVideoCoins() {
    AdsManager::ShowRewardedVideoImpl(nullptr, nullptr, [this] {
        CoinsMapper::Pay(ServerConfig::Data().VideoCoins);
        AnalyticsManager::LogEvent("Reward_Video", AnalyticsManager::AddParam(AnalyticsManager::Params(),
                                                                              "reward_id", "game_coins"));
        if (HeroIsInNoHits()) Cue(kHintNoClose);
        RestoreTime(static_cast<float>(DefaultTime()));
    });
}

// ---- hero, language, keys ----

void ViewQuizMain::Cue(const char* trigger) {
    if (postmanAnimator) postmanAnimator->SetTrigger(trigger);
    // The phone is felt on a miss (the last one too) and on a win.
    const std::string_view cue = trigger;
    if (cue == kWrong || cue == kLose) Haptics::Play(Haptics::Cue::WrongAnswer);
    if (cue == kWin) Haptics::Play(Haptics::Cue::LevelWon);
}

bool ViewQuizMain::HeroIsInNoHits() const {
    return postmanAnimator && postmanAnimator->IsInState(kNoHitsPassive);
}

void ViewQuizMain::ChangeLanguage(const std::string& lang) {
    Localization::ChangeLanguage(lang);
}

std::string ViewQuizMain::LetterSpelling(const std::string& country) {
    // "<Country>#spell": how the letters mode spells the name (Japanese: the kana of its
    // reading); without it, the name itself.
    std::string name = Localization::LocalizeAsKey(country);  // also starts the language
    if (const std::string* spell = LocalizationPackage::Instance().Text(country + "#spell");
        spell && !spell->empty())
        return *spell;
    return name;
}

std::string ViewQuizMain::LetterAlphabet() {
    // The language's own letters for the random tiles; without that text, A-Y.
    std::string alphabet = Localization::LocalizeAsKey("Alphabet");
    return alphabet == "Alphabet" ? std::string() : alphabet;
}

void ViewQuizMain::OnChangedLanguage(const std::string&) {
    // A word being spelled starts again in the new language's spelling.
    if (Mode().letters && anwearLetters && !anwearLetters->AnswearValue().empty() &&
        generator.CurrentQuestion() && generator.CurrentQuestion()->Country())
        anwearLetters->SetAnswear(LetterSpelling(generator.CurrentQuestion()->Country()->Country),
                                  LetterAlphabet());
    if (QuestionContainer* panel = CurrentQuestionContainer()) panel->UpdateTexts();
    UpdateInstruction();
    if (textTimeUp && textTimeUp->gameObject().ActiveSelf())
        textTimeUp->SetText(Localization::LocalizeAsKey("Time's up"));
    for (auto* a : answearContainers)
        if (a)
            for (auto* b : a->answears)
                if (b) b->UpdateTexts();
}

void ViewQuizMain::OnBackButton() {
    // Also during the intro: the clock has not started, so pausing then costs nothing.
    if (!CanPause() || !IsInteractive()) return;
    OnPauseClick.Raise();
}

void ViewQuizMain::OnKeys() {
    using engine::Input;
    using engine::Key;
    // The review-level panel has one button: Enter or Space presses it.
    if (go5Levels && go5LevelsPlay && go5Levels->ActiveInHierarchy() &&
        (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space))) {
        go5LevelsPlay->Click();
        return;
    }
    if (!IsInteractive() || Ended() || Mode().letters) return;
    const auto& buttons = CurrentAnswears();
    static constexpr Key kNumbers[4] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4};
    for (int k = 0; k < 4; ++k) {
        if (!Input::GetKeyDown(kNumbers[k])) continue;
        int seen = 0;  // k-th button still in its row, in reading order
        for (auto* b : buttons) {
            if (!b || !b->IsActive()) continue;
            if (seen++ == k) {
                b->Click();
                break;
            }
        }
        return;
    }
    if (Mode().judge != QuizModes::Judge::YesNo) return;
    const bool yes = Input::GetKeyDown(Key::Y), no = Input::GetKeyDown(Key::N);
    if (!yes && !no) return;
    for (auto* b : buttons)
        if (b && b->YesNo() && *b->YesNo() == yes) {
            b->Click();
            return;
        }
}

// ---- the truth after a miss ----

void ViewQuizMain::ShowTimeUp() {
    if (textTimeUp) {
        textTimeUp->SetText(Localization::LocalizeAsKey("Time's up"));
        textTimeUp->gameObject().SetActive(true);
        // It takes the instruction's line.
        if (textInstruction) textInstruction->gameObject().SetActive(false);
    }
    SetAnswersInteractable(false);
    if (Mode().letters) {
        if (anwearLetters) anwearLetters->RevealAnswear();
    } else {
        for (auto* b : CurrentAnswears())
            if (b && b->IsActive() && b->IsLogicalCorrect()) b->MarkRight();
        if (Mode().yearNote)
            if (QuestionContainer* panel = CurrentQuestionContainer(); panel && panel->TrueYear() > 0)
                panel->ShowNote(LocalizedText::Format("Right year: *", std::to_string(panel->TrueYear())));
    }
    RecordMiss(Cards());
}

void ViewQuizMain::UpdateInstruction() {
    if (!textInstruction) return;
    // Several-answer modes say how many are still to pick.
    const std::string left =
        Mode().judge == QuizModes::Judge::SameContinent ? std::to_string(LeftToFind(Cards())) : std::string();
    textInstruction->SetText(LocalizedText::Format(Mode().instruction, left));
}

void ViewQuizMain::AssignKeyLabels() {
    // Key hints are for a keyboard; on a touch-only phone they would only clutter the answers.
    const bool keys = engine::Input::HasKeyboard();
    int k = 0;
    for (auto* b : CurrentAnswears()) {
        if (!b) continue;
        if (!keys) {
            b->SetKeyLabel({});
        } else if (Mode().judge == QuizModes::Judge::YesNo) {
            b->SetKeyLabel(b->YesNo() ? (*b->YesNo() ? "Y" : "N") : "");
        } else if (b->IsActive() && k < 4) {
            b->SetKeyLabel(std::to_string(++k));
        } else {
            b->SetKeyLabel({});
        }
    }
}
