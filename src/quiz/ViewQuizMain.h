// ViewQuizMain: the quiz screen and the controller of one level. The flow controller sets
// the mode and the level and shows the screen; the screen sets itself up for the mode, has
// the questions generated (QuestionGenerator), plays a short intro, runs the per-question
// clock, takes answers from the answer buttons or the letter panel, sells hints, counts
// lives and raises OnLevelComplete once per ending. It persists nothing itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/Extensions.h"
#include "content/LevelType.h"
#include "content/Question.h"
#include "engine/assets/Assets.h"
#include "engine/platform/Event.h"
#include "engine/tweens/Ease.h"
#include "engine/ui/AnimationPlayer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "quiz/AnswearContainer.h"
#include "quiz/MissedQuestion.h"
#include "quiz/QuestionContainer.h"
#include "quiz/QuestionGenerator.h"
#include "quiz/QuizGameBack.h"
#include "quiz/QuizMainAnswear.h"
#include "quiz/QuizMainHint.h"
#include "ui/MonoView.h"

class AnswearContainerLogoLetters;

class ViewQuizMain : public engine::ComponentT<ViewQuizMain, MonoView<ViewQuizMain>>, public HeroStage {
public:
    static constexpr const char* kTypeName = "ViewQuizMain";
    using LevelType = ::LevelType;
    using CompleteDelegate = engine::Event<int, LevelType, bool, bool, bool>;
    // The names of a daily task's countries, in question order; none for a normal level.
    using DailyTask = std::optional<std::vector<std::string>>;

    struct BackLT {
        LevelType levelType;
        engine::GameObject* back;
    };

    // Hero cues.
    static constexpr const char* kRight = "right";
    static constexpr const char* kWrong = "wrong";
    static constexpr const char* kWin = "win";
    static constexpr const char* kLose = "lose";
    static constexpr const char* kHint5050 = "hint_5050";
    static constexpr const char* kHintShake = "hint_shake";
    static constexpr const char* kHintNo = "hint_no";
    static constexpr const char* kHintNoClose = "hint_no_close";
    // The intro, in its own sequence time (played 1.25 times faster): the cards open and the
    // clock starts at kOpenAt; the clock counts up to the full time over the kCountUpTime before.
    static constexpr float kOpenAt = 2;
    static constexpr float kCountUpTime = 1.4f;
    // The hero's idle state while its out-of-coins bubble is up.
    static constexpr const char* kNoHitsPassive = "mc_nohits_passive";

    // Layout references.
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::GameObject* go5Levels = nullptr;
    std::vector<BackLT> backgrounds;  // from backgroundTypes and backgroundObjects
    std::vector<std::string> backgroundTypes;
    std::vector<engine::GameObject*> backgroundObjects;
    engine::Animator* postmanAnimator = nullptr;
    engine::Button* postmanBtnVideo = nullptr;
    std::vector<engine::AnimationPlayer*> lives;  // the life icons, each with its clip
    engine::Image* imageQuestion = nullptr;
    engine::Text* textQuestion = nullptr;
    engine::Text* textProgress = nullptr;
    engine::Image* imgProgress = nullptr;
    engine::Text* textTimer = nullptr;
    engine::Text* textLevel = nullptr;           // optional
    engine::Text* textHeaderAllInOne = nullptr;  // optional
    std::vector<QuestionContainer*> questionContainers;
    std::vector<AnswearContainer*> answearContainers;
    AnswearContainerLogoLetters* anwearLetters = nullptr;
    std::vector<QuizMainHint*> hintBtns;  // the first is the fifty-fifty
    LevelType levelType = LevelType::Title_Logo;
    QuizGameBack* quizBack = nullptr;                      // optional
    std::vector<engine::GameObject*> rectsStartAnimation;  // [3] holds the count-up text; [2] stays
    engine::Button* btnPause = nullptr;                    // optional
    engine::GameObject* pauseView = nullptr;               // optional: while on, the back key is its
    engine::GameObject* resultView = nullptr;              // optional: hidden by a revive

    engine::Button* go5LevelsPlay = nullptr;        // the fifth-level panel's own start control
    engine::GameObject* goNoCoinsBubble = nullptr;  // shown while the hero is in kNoHitsPassive
    engine::Text* textVideoCoins = nullptr;         // optional: the bubble's "+25", what a video pays
    engine::Text* textInstruction = nullptr;        // optional: what to do in this mode, under the header
    engine::Text* textTimeUp = nullptr;             // optional: shown when the clock ran out
    engine::Text* textCoins = nullptr;              // optional: the coin balance beside the hints
    std::vector<std::string> unframedFlags;         // flag pictures drawn without the thin frame

    // Run-time state. The level's questions and their count live in the generator
    // (generator.questions: still to be answered right, the first is current).
    QuestionGenerator generator;
    engine::AnimationPlayer* hintAnimation = nullptr;
    const engine::AudioClip* clipCorrect = nullptr;  // the sound manager's clips when unset
    const engine::AudioClip* clipWrong = nullptr;
    float hideNonCorrectTime = 0.35f;
    engine::Ease hideNonCorrectEase = engine::Ease::OutExpo;
    float pauseBeforeTotalLose = 1;
    double levelStartTime = 0;

    CompleteDelegate OnLevelComplete;
    engine::Event<> OnPauseClick;

    int levelId = 1;
    float levelTime = 0;
    bool pauseTimer = true;
    DailyTask dailyTask;
    bool isTutorial = false;
    // The questions of this attempt that were missed, in the order they were missed.
    std::vector<MissedQuestion> missedQuestions;

    ViewQuizMain() = default;
    ViewQuizMain(const ViewQuizMain& other);
    ~ViewQuizMain() override;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    double NextUpdateDue() const override;
    void Show() override;
    void Hide() override;
    void OnBackButton() override;

    int LevelId() const { return levelId; }
    void SetLevelId(int value) { levelId = value < 1 ? 1 : value; }
    float LevelTime() const { return levelTime; }
    void SetLevelTime(float value);
    int Lives() const;
    void SetLives(int n);
    double TotalTimePlayed() const;
    bool IsInteractive() const { return canvasGroup && canvasGroup->interactable; }
    void SetInteractive(bool value);

    void SetCustomLevelType(LevelType value, DailyTask task);
    void RestoreTime(float value);
    void ContinueRevive();
    void HideNonCorrect(std::function<void()> callback);
    void ChangeHero(const engine::GameObject& anim) override;
    void BtnPauseClick() { OnPauseClick.Raise(); }
    void AnimateAndCreateNextShip();

    // The answer buttons and the question panel of the current mode (empty, null when none).
    const std::vector<QuizMainAnswear*>& CurrentAnswears() const;
    QuestionContainer* CurrentQuestionContainer() const;
    // Sets the clock to the full time and lets it run (each question's start; during the intro
    // it runs from the moment the cards open).
    void StartQuestionClock();
    bool AnswersOpen() const { return answersOpen; }

    // Question generation (QuestionGenerator does the work on this screen's state).
    void GenerateQuestionCustom();
    void CreateNextQuestion();
    void CreateAnswears();
    void SetLogicalCorrect();

    // Hints.
    void ToggleHints();
    void OnBtnHint(QuizMainHint* quizHint);
    void OnLetterInput(int count);
    void HintAnimation(int value);

    // Answers.
    void OnBtnChoose(QuizMainAnswear* qAnswear);
    void OnAnswearLetter(bool correct);
    void ChangeLanguage(const std::string& lang);
    void OnChangedLanguage(const std::string& language);
    void OnVideoCoins();

    // Cues the hero (no hero: nothing).
    void Cue(const char* trigger);
    bool HeroIsInNoHits() const;
    // The completion events raised since the screen was created (for checks).
    int CompletionsRaised() const { return completions; }

private:
    void SetUpScreen();
    void PlayIntro();
    void OpenAnswers();
    void RaiseComplete(bool win, bool isTimeEnded, bool ignoreRevive);
    void CompleteAfter(float seconds, bool win);
    void Pulse();
    void SetAnswersInteractable(bool value);
    void UpdateProgress(bool animate);
    int Answered() const { return generator.totalQuestions - static_cast<int>(generator.questions.size()); }
    void HandleKeys();
    // What the player missed: the question's subject and its right answer, once per question.
    void RecordMiss();
    std::string RightAnswerLine(const Question& q) const;
    void ShowTimeUp();
    void UpdateInstruction();
    // The random letters' alphabet of the current language (the text "Alphabet").
    static std::string LetterSpelling(const std::string& country);
    static std::string LetterAlphabet();
    void AssignKeyLabels();
    void PlayClip(bool right);
    void StartLevel();

    void SubscribeHero();
    void OnHeroState(const std::string& state);
    // Runs fn after `seconds` of game time unless the level has been restarted or revived since.
    void After(float seconds, std::function<void()> fn);

    bool pulsing = false;
    int serial = 0;                 // counts level starts and revives; stale delayed steps compare it
    std::vector<bool> hidePending;  // per life icon: hidden when its clip ends
    engine::Animator* heroSubscribed = nullptr;
    engine::Connection subHero;
    bool ended = false;  // an ending has been decided for this level
    // The intro has opened the cards: answers count and the clock runs only from then on. A
    // card pressed before is held and answered at that moment.
    bool answersOpen = false;
    QuizMainAnswear* heldAnswer = nullptr;
    bool wordSkipped = false;    // the current word is being spelled by the skip hint
    bool missedCurrent = false;  // the current question is already in missedQuestions
    int completions = 0;
    std::uint64_t introSequence = 0;
    engine::Text* countUpText = nullptr;
    std::vector<engine::Vector2> restPositions;
    engine::Connection subAnswer, subHint, subLetter, subInput, subLanguage, subVideo, subPause;
    engine::Connections connections;
};
