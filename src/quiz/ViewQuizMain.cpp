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
const QuizValues& Values() {
    static const QuizValues defaults;
    const QuizValues* v = QuizValues::Instance();
    return v ? *v : defaults;
}
int DefaultTime() {
    return Values().DefaultLevelTime;
}
// "{0:F0}": whole seconds, halves away from zero.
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

ViewQuizMain::ViewQuizMain(const ViewQuizMain& other)
    : ComponentT(other),
      canvasGroup(other.canvasGroup),
      go5Levels(other.go5Levels),
      backgroundTypes(other.backgroundTypes),
      backgroundObjects(other.backgroundObjects),
      postmanAnimator(other.postmanAnimator),
      postmanBtnVideo(other.postmanBtnVideo),
      lives(other.lives),
      imageQuestion(other.imageQuestion),
      textQuestion(other.textQuestion),
      textProgress(other.textProgress),
      imgProgress(other.imgProgress),
      textTimer(other.textTimer),
      textLevel(other.textLevel),
      textHeaderAllInOne(other.textHeaderAllInOne),
      questionContainers(other.questionContainers),
      answearContainers(other.answearContainers),
      anwearLetters(other.anwearLetters),
      hintBtns(other.hintBtns),
      levelType(other.levelType),
      quizBack(other.quizBack),
      rectsStartAnimation(other.rectsStartAnimation),
      btnPause(other.btnPause),
      pauseView(other.pauseView),
      resultView(other.resultView),
      go5LevelsPlay(other.go5LevelsPlay),
      goNoCoinsBubble(other.goNoCoinsBubble),
      textVideoCoins(other.textVideoCoins),
      textInstruction(other.textInstruction),
      textTimeUp(other.textTimeUp),
      textCoins(other.textCoins),
      unframedFlags(other.unframedFlags),
      hintAnimation(other.hintAnimation),
      clipCorrect(other.clipCorrect),
      clipWrong(other.clipWrong),
      hideNonCorrectTime(other.hideNonCorrectTime),
      hideNonCorrectEase(other.hideNonCorrectEase),
      pauseBeforeTotalLose(other.pauseBeforeTotalLose),
      levelId(other.levelId) {}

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
    subAnswer = QuizMainAnswear::OnButtonClick.Add([this](QuizMainAnswear* a) { OnBtnChoose(a); });
    subHint = QuizMainHint::OnHintClick.Add([this](QuizMainHint* h) { OnBtnHint(h); });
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
    for (engine::Connection* c :
         {&subAnswer, &subHint, &subLetter, &subInput, &subLanguage, &subVideo, &subPause, &subHero})
        c->Reset();
    heroSubscribed = nullptr;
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
    ended = false;
    answersOpen = false;
    heldAnswer = nullptr;
    wordSkipped = false;
    // A new attempt; a revive goes on with the same one and keeps the list.
    missedQuestions.clear();
    missedCurrent = false;
    SetUpScreen();
    generator.levelType = levelType;
    const auto& buttons = CurrentAnswears();
    generator.buttonCount = buttons.empty() ? 4 : static_cast<int>(buttons.size());
    generator.dailyTaskCountryNames = dailyTask ? &*dailyTask : nullptr;
    GenerateQuestionCustom();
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
    const auto& mode = QuizModes::Of(lt);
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
    pauseTimer = true;
    levelTime = static_cast<float>(DefaultTime());
    WriteNumber(textTimer, Rounded(levelTime));
    if (textQuestion) {
        textQuestion->SetText({});
        textQuestion->SetAlpha(0);
    }
    if (imageQuestion) imageQuestion->SetAlpha(0);

    for (auto* h : hintBtns) {
        if (!h) continue;
        switch (h->hintType()) {
            case QuizMainHint::HintType::FiftyFifty:
                h->SetPrice(Values().PriceHint50_50);
                break;
            case QuizMainHint::HintType::Skip:
                h->SetPrice(Values().PriceHintSkip);
                break;
            case QuizMainHint::HintType::FirstLetter:
                h->SetPrice(Values().PriceFirstLetter);
                break;
        }
        h->SetBlocker(false);
    }
    isTutorial = false;

    // The very first level of the game is forgiving.
    const int count = (Vars::Title_Logo.Value() == 1 && lt == LevelType::Title_Logo)
                          ? 9
                          : Values().DefaultLives + Vars::LivesAdditional.Value();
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
    answersOpen = false;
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
    if (answersOpen || ended) return;
    answersOpen = true;
    StartQuestionClock();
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
    return levelTime > 0 && !pauseTimer && answersOpen && !paused && IsInteractive() && !isTutorial
               ? kEveryFrame
               : kNever;
}

void ViewQuizMain::Update() {
    MonoView::Update();
    if (AdsManager::BannerShown()) AdsManager::HideBannerImpl();
    HandleKeys();
    // The clock stands still behind the pause screen.
    const bool paused = pauseView && pauseView->ActiveInHierarchy();
    if (levelTime > 0 && !pauseTimer && answersOpen && !paused && IsInteractive() && !isTutorial) {
        SetLevelTime(levelTime - engine::Time::deltaTime());
        if (levelTime < 0.35f) {
            pauseTimer = true;
            if (!ended) {
                ended = true;
                ShowTimeUp();
                RaiseComplete(false, true, false);
            }
        }
    }
}

void ViewQuizMain::SetLevelTime(float value) {
    levelTime = value;
    const int shown = Rounded(value);
    WriteNumber(textTimer, shown);
    if (pauseTimer || pulsing || !textTimer) return;
    if (shown == 15 || shown == 10 || shown <= 5) Pulse();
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
    pauseTimer = false;
    SetLevelTime(static_cast<float>(DefaultTime()));
}

void ViewQuizMain::RestoreTime(float value) {
    SetLevelTime(std::clamp(levelTime + value, 0.f, static_cast<float>(DefaultTime())));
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

int ViewQuizMain::Lives() const {
    int n = 0;
    for (auto* icon : lives)
        if (icon && icon->gameObject().ActiveSelf() && !icon->IsPlaying()) ++n;
    return n;
}

void ViewQuizMain::SetLives(int n) {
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
    const Question* q = generator.CreateNextQuestion();
    if (!q) {
        engine::Log::Error("ViewQuizMain: level " + std::to_string(levelId) + " of " +
                           std::string(LevelTypeName(levelType)) + " has no question");
        return;
    }
    missedCurrent = false;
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
    const auto& set = generator.CreateAnswears();
    if (QuizModes::Of(levelType).letters) {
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
    StartQuestionClock();
    if (!QuizModes::Of(levelType).letters) SetLogicalCorrect();
    AssignKeyLabels();
    UpdateInstruction();
    ToggleHints();
    // A diagnostic line (shown with --verbose) that lets whoever writes an automation script
    // see what is asked.
    const Question* q = generator.CurrentQuestion();
    std::string line = "quiz: " + std::string(LevelTypeName(levelType)) + " level " +
                       std::to_string(levelId) + ", asked " +
                       (q->Country() ? q->Country()->Country : std::string("?"));
    if (levelType == LevelType::Birth_2Correct) {
        QuestionContainer* panel = CurrentQuestionContainer();
        line += panel && panel->IsCorrectQuestion() ? ", statement true" : ", statement false";
    }
    if (!QuizModes::Of(levelType).letters) {
        line += ", answers";
        for (auto* b : CurrentAnswears())
            if (b && b->Country())
                line += QuestionGenerator::IsFabricated(b->Country().get())
                            ? std::string(" [fake]")
                            : " [" + b->Country()->Country + "]";
    }
    engine::Log::Info(line);
}

void ViewQuizMain::SetLogicalCorrect() {
    QuestionContainer* panel = CurrentQuestionContainer();
    const bool statement = panel && panel->IsCorrectQuestion();
    for (auto* b : CurrentAnswears())
        if (b) b->SetLogicalCorrect(generator.SetLogicalCorrect(b->Country().get(), b->YesNo(), statement));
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
    if (!answer || Lives() <= 0) return;
    // An ending is already on its way (a timeout, the last answer): nothing more counts.
    if (ended) return;
    if (!answersOpen) {
        // Pressed while the cards fly in: answered the moment they open (the last press holds).
        heldAnswer = answer;
        return;
    }
    if (HeroIsInNoHits()) Cue(kHintNoClose);
    const Question* q = generator.CurrentQuestion();
    if (!q || !q->Country() || !answer->Country()) return;
    const Geography::Container& asked = *q->Country();
    QuestionContainer* panel = CurrentQuestionContainer();

    bool right = false;
    switch (levelType) {
        case LevelType::Category_Title:
            right = Geography::SameContinent(answer->Country()->Continent, asked.Continent);
            break;
        case LevelType::Birth_2Correct: {
            const bool statement = panel && panel->IsCorrectQuestion();
            right = answer->YesNo().has_value() && *answer->YesNo() == statement;
            break;
        }
        default:
            // A made-up look-alike carries the first record's name but is never that country.
            right = answer->Country()->Country == asked.Country &&
                    !QuestionGenerator::IsFabricated(answer->Country().get());
            break;
    }
    answer->SetIsCorrect(right);
    // The country the player got right: the one picked on a continent, else the one asked.
    if (right)
        AnsweredCountries::Add(levelType == LevelType::Category_Title ? answer->Country()->Country
                                                                      : asked.Country);
    if (levelType == LevelType::Birth_2Correct && panel && panel->TrueYear() > 0)
        panel->ShowNote(LocalizedText::Format("Right year: *", std::to_string(panel->TrueYear())));

    float delay = 0.5f;
    if (!right) {
        RecordMiss();
        SetLives(Lives() - 1);
        answer->SetInteractable(false);
        delay = 2;
    } else {
        if (levelType == LevelType::Category_Title) {
            answer->SetInteractable(false);
            for (auto* b : CurrentAnswears()) {
                if (b && b != answer && b->IsActive() && b->IsInteractable() && b->Country() &&
                    Geography::SameContinent(b->Country()->Continent, asked.Continent)) {
                    SetLevelTime(levelTime + 2);
                    UpdateInstruction();
                    return;  // more to find on this continent
                }
            }
        }
        SetAnswersInteractable(false);
        generator.RemoveCurrentQuestion();
        UpdateProgress(true);
        if (levelType == LevelType::Logo_Title && panel) panel->ClearMasks();
        SetInteractive(false);
    }

    if (Lives() <= 0) {
        Cue(kLose);
        pauseTimer = true;
        ended = true;
        const bool ignoreRevive = Answered() < 2;
        After(1, [this, ignoreRevive] { RaiseComplete(false, false, ignoreRevive); });
    } else if (!generator.questions.empty()) {
        Cue(right ? kRight : kWrong);
        if (right) {
            After(delay, [this] { AnimateAndCreateNextShip(); });
        } else {
            SetLevelTime(static_cast<float>(DefaultTime()));
            PlayClip(false);
            return;
        }
    } else {
        Cue(kWin);
        pauseTimer = true;
        ended = true;
        const bool ignoreRevive = Answered() < 2;
        After(delay + 1, [this, ignoreRevive] { RaiseComplete(true, false, ignoreRevive); });
    }
    PlayClip(right);
}

void ViewQuizMain::OnAnswearLetter(bool correct) {
    if (ended) return;
    if (correct) {
        pauseTimer = true;
        // Nothing more counts (no skip, no letter hint) until the next word is shown.
        SetInteractive(false);
        if (QuestionContainer* panel = CurrentQuestionContainer()) panel->ClearMasks();
        // A word spelled by the skip hint was not the player's answer.
        if (const Question* q = generator.CurrentQuestion(); q && q->Country() && !wordSkipped)
            AnsweredCountries::Add(q->Country()->Country);
        wordSkipped = false;
        generator.RemoveCurrentQuestion();
        UpdateProgress(true);
        if (!generator.questions.empty()) {
            Cue(kRight);
            After(1, [this] { AnimateAndCreateNextShip(); });
        } else {
            Cue(kWin);
            ended = true;
            const bool ignoreRevive = Answered() < 2;
            After(2, [this, ignoreRevive] { RaiseComplete(true, false, ignoreRevive); });
        }
    } else {
        RecordMiss();
        Cue(kWrong);
    }
    PlayClip(correct);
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
    if (!QuizModes::Of(levelType).letters)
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
    ended = false;
    pauseTimer = false;
    SetLevelTime(static_cast<float>(DefaultTime()));
    SetInteractive(true);
    SetLives(3);
    // After a timeout the marks come off and the question is open again.
    if (textTimeUp) textTimeUp->gameObject().SetActive(false);
    if (textInstruction) textInstruction->gameObject().SetActive(true);
    if (QuizModes::Of(levelType).letters) {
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
    const auto& mode = QuizModes::Of(levelType);
    const bool titleLogo = levelType == LevelType::Title_Logo;
    if (titleLogo && levelId == 1) {
        for (auto* h : hintBtns)
            if (h) h->gameObject().SetActive(false);
        return;
    }
    const bool tutorial = titleLogo && levelId == 2;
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
        switch (h->hintType()) {
            case QuizMainHint::HintType::FirstLetter:
                h->gameObject().SetActive(mode.letters);
                h->SetInteractable(true);
                break;
            case QuizMainHint::HintType::Skip:
                h->gameObject().SetActive(mode.letters);
                break;
            case QuizMainHint::HintType::FiftyFifty:
                h->gameObject().SetActive(mode.fiftyFifty);
                break;
            default:
                h->gameObject().SetActive(false);
                break;
        }
    }
}

void ViewQuizMain::OnLetterInput(int count) {
    for (auto* h : hintBtns)
        if (h && h->hintType() == QuizMainHint::HintType::FirstLetter) h->SetInteractable(count == 0);
}

void ViewQuizMain::OnBtnHint(QuizMainHint* hint) {
    // Between a right answer and the next question the screen is locked: a hint then would
    // act on a question the player has not seen.
    if (!hint || Lives() <= 0 || ended || !IsInteractive()) return;
    const QuizValues& values = Values();
    int price = INT_MAX;
    switch (hint->hintType()) {
        case QuizMainHint::HintType::FirstLetter:
            price = values.PriceFirstLetter;
            break;
        case QuizMainHint::HintType::Skip:
            price = values.PriceHintSkip;
            break;
        case QuizMainHint::HintType::FiftyFifty:
            price = values.PriceHint50_50;
            break;
    }
    if (levelType == LevelType::Title_Logo && levelId == 2) {
        isTutorial = false;
        price = 0;
    }
    if (Vars::Coins.Value() < price) {
        Cue(kHintNo);
        return;
    }
    const bool letters = QuizModes::Of(levelType).letters;
    bool done = false;
    switch (hint->hintType()) {
        case QuizMainHint::HintType::FirstLetter:
            if (letters && anwearLetters) {
                anwearLetters->UseHint(QuizMainHint::HintType::FirstLetter);
                Cue(kHintShake);
                done = true;
            }
            break;
        case QuizMainHint::HintType::Skip:
            if (letters && anwearLetters) {
                Cue(kHintShake);
                wordSkipped = true;
                anwearLetters->UseHint(QuizMainHint::HintType::Skip);
                RestoreTime(static_cast<float>(values.DefaultHintRestoreTime));
                done = true;
            }
            break;
        case QuizMainHint::HintType::FiftyFifty: {
            const auto& buttons = CurrentAnswears();
            for (auto* b : buttons)
                if (b && !b->IsActive()) return;  // one fifty-fifty per question, nothing charged
            const Question* q = generator.CurrentQuestion();
            if (!q || !q->Country()) return;
            const Geography::Container& asked = *q->Country();
            const int n = static_cast<int>(buttons.size());
            auto shown = [&](int i) {
                return buttons[static_cast<std::size_t>(i)] &&
                       buttons[static_cast<std::size_t>(i)]->IsActive();
            };
            int keep = -1;
            std::vector<char> hideable(static_cast<std::size_t>(n), 0);
            int candidates = 0;
            if (levelType == LevelType::Logo_Country) {
                bool any = false;
                for (int i = 0; i < n; ++i)
                    any = any ||
                          (shown(i) && buttons[static_cast<std::size_t>(i)]->Country() &&
                           Geography::SameContinent(
                               buttons[static_cast<std::size_t>(i)]->Country()->Continent, asked.Continent));
                while (any) {
                    int r = engine::Random::Range(0, n);
                    const auto* b = buttons[static_cast<std::size_t>(r)];
                    if (shown(r) && b->Country() &&
                        Geography::SameContinent(b->Country()->Continent, asked.Continent)) {
                        keep = r;
                        break;
                    }
                }
                for (int i = 0; i < n; ++i) hideable[static_cast<std::size_t>(i)] = shown(i) && i != keep;
            } else {
                for (int i = 0; i < n; ++i)
                    hideable[static_cast<std::size_t>(i)] =
                        shown(i) && buttons[static_cast<std::size_t>(i)]->Country() &&
                        buttons[static_cast<std::size_t>(i)]->Country()->Country != asked.Country;
            }
            for (char h : hideable) candidates += h ? 1 : 0;
            // Draws stop once enough are hidden; never more than can be hidden.
            int toHide = std::min(n / 2, candidates);
            while (toHide > 0) {
                int r = engine::Random::Range(0, n);
                if (hideable[static_cast<std::size_t>(r)]) {
                    hideable[static_cast<std::size_t>(r)] = 0;
                    buttons[static_cast<std::size_t>(r)]->SetActive(false);
                    --toHide;
                }
            }
            RestoreTime(static_cast<float>(values.DefaultHintRestoreTime));
            Cue(kHint5050);
            AssignKeyLabels();
            UpdateInstruction();
            done = true;
            break;
        }
    }
    if (!done) return;
    CoinsMapper::ChangeByValue(-price);
    hint->gameObject().SetActive(false);
    AnalyticsManager::LogGamePurchase("hint", price);
}

void ViewQuizMain::HintAnimation(int value) {
    if (!hintAnimation) return;
    if (value == 1 && !hintAnimation->IsPlaying()) {
        hintAnimation->Rewind();
        if (Vars::Coins.Value() >= Values().PriceHint50_50)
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
    if (QuizModes::Of(levelType).letters && anwearLetters && !anwearLetters->AnswearValue().empty() &&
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
    if (ended || (pauseTimer && answersOpen) || !IsInteractive()) return;
    if (pauseView && pauseView->ActiveInHierarchy()) return;
    OnPauseClick.Raise();
}

void ViewQuizMain::HandleKeys() {
    using engine::Input;
    using engine::Key;
    // The review-level panel has one button: Enter or Space presses it.
    if (go5Levels && go5LevelsPlay && go5Levels->ActiveInHierarchy() &&
        (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space))) {
        go5LevelsPlay->Click();
        return;
    }
    if (!IsInteractive() || ended || QuizModes::Of(levelType).letters) return;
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
    if (levelType != LevelType::Birth_2Correct) return;
    const bool yes = Input::GetKeyDown(Key::Y), no = Input::GetKeyDown(Key::N);
    if (!yes && !no) return;
    for (auto* b : buttons)
        if (b && b->YesNo() && *b->YesNo() == yes) {
            b->Click();
            return;
        }
}

// ---- the truth after a miss ----

std::string ViewQuizMain::RightAnswerLine(const Question& q) const {
    const Geography::Record& c = q.Country();
    if (!c) return {};
    const std::string name = Localization::LocalizeAsKey(c->Country);
    switch (levelType) {
        case LevelType::Category_Title: {
            // The continent and the answers on it that were offered.
            std::string line = Localization::LocalizeAsKey(Geography::ContinentOf(c->Continent));
            std::string names;
            for (auto* b : CurrentAnswears())
                if (b && b->IsLogicalCorrect() && b->Country()) {
                    names += names.empty() ? "" : ", ";
                    names += Localization::LocalizeAsKey(b->Country()->Country);
                }
            return names.empty() ? line : line + " — " + names;
        }
        case LevelType::Logo_Country:
            return Localization::LocalizeAsKey(c->Capital) + " — " + name;
        case LevelType::Birth_2Correct:
            return name + " — " + c->Birth;
        default:
            return name;
    }
}

void ViewQuizMain::RecordMiss() {
    if (missedCurrent) return;
    const Question* q = generator.CurrentQuestion();
    if (!q || !q->Country()) return;
    missedCurrent = true;
    missedQuestions.push_back({q->Country()->Country, RightAnswerLine(*q)});
}

void ViewQuizMain::ShowTimeUp() {
    if (textTimeUp) {
        textTimeUp->SetText(Localization::LocalizeAsKey("Time's up"));
        textTimeUp->gameObject().SetActive(true);
        // It takes the instruction's line.
        if (textInstruction) textInstruction->gameObject().SetActive(false);
    }
    SetAnswersInteractable(false);
    if (QuizModes::Of(levelType).letters) {
        if (anwearLetters) anwearLetters->RevealAnswear();
    } else {
        for (auto* b : CurrentAnswears())
            if (b && b->IsActive() && b->IsLogicalCorrect()) b->MarkRight();
        if (levelType == LevelType::Birth_2Correct)
            if (QuestionContainer* panel = CurrentQuestionContainer(); panel && panel->TrueYear() > 0)
                panel->ShowNote(LocalizedText::Format("Right year: *", std::to_string(panel->TrueYear())));
    }
    RecordMiss();
}

void ViewQuizMain::UpdateInstruction() {
    if (!textInstruction) return;
    std::string left;
    if (levelType == LevelType::Category_Title) {
        // Right answers still to pick on the asked continent.
        int n = 0;
        for (auto* b : CurrentAnswears())
            if (b && b->IsActive() && b->IsLogicalCorrect() && !(b->IsSelected() && b->IsCorrect())) ++n;
        left = std::to_string(n);
    }
    textInstruction->SetText(LocalizedText::Format(QuizModes::Of(levelType).instruction, left));
}

void ViewQuizMain::AssignKeyLabels() {
    // Key hints are for a keyboard; on a touch-only phone they would only clutter the answers.
    const bool keys = engine::Input::HasKeyboard();
    int k = 0;
    for (auto* b : CurrentAnswears()) {
        if (!b) continue;
        if (!keys) {
            b->SetKeyLabel({});
        } else if (levelType == LevelType::Birth_2Correct) {
            b->SetKeyLabel(b->YesNo() ? (*b->YesNo() ? "Y" : "N") : "");
        } else if (b->IsActive() && k < 4) {
            b->SetKeyLabel(std::to_string(++k));
        } else {
            b->SetKeyLabel({});
        }
    }
}
