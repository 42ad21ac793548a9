#include "flow/CanvasMainInstant.h"

#include "engine/platform/Log.h"
#include "quiz/QuizModes.h"
#include "quiz/ViewQuizMain.h"
#include "services/SoundManager.h"

void CanvasMainInstant::Reflect(engine::FieldVisitor& v) {
    v.Field("imgStart", imgStart);
    v.Field("Menu", Menu);
    v.Field("Quiz", Quiz);
    v.Field("Download", Download);
    v.Field("btnPlay", btnPlay);
}

engine::Routine CanvasMainInstant::Opening() {
    SoundManager::Ensure();
    if (Menu) Menu->SetActive(true);
    if (Quiz) Quiz->gameObject().SetActive(true);
    if (imgStart) imgStart->color = engine::Color(0, 0, 0, 1);
    co_await engine::WaitFrame();
    if (Download) Download->SetActive(false);
    if (Quiz) Quiz->Hide();
    if (imgStart) imgStart->gameObject().SetActive(false);
    if (Quiz)
        connections.Add(Quiz->OnLevelComplete.Add(
            [this](int level, LevelType lt, bool win, bool timeEnded, bool ignoreRevive) {
                Quiz_OnLevelComplete(level, lt, win, timeEnded, ignoreRevive);
            }));
    if (directLevel && Quiz) {
        if (Menu) Menu->SetActive(false);
        QuizModes::Of(directLevel->levelType).counter->SetValue(directLevel->level);
        Quiz->SetCustomLevelType(directLevel->levelType, std::nullopt);
        Quiz->SetLevelId(directLevel->level);
        Quiz->Show();
    }
}

void CanvasMainInstant::OnPlay() {
    if (!Quiz) {
        engine::Log::Warning("Play: the scene has no quiz screen");
        return;
    }
    if (Menu) Menu->SetActive(false);
    Quiz->SetCustomLevelType(LevelType::Title_Logo, std::nullopt);
    Quiz->SetLevelId(1);
    Quiz->Show();
}

void CanvasMainInstant::Quiz_OnLevelComplete(int, LevelType, bool win, bool, bool) {
    // The player sees which answers were right before the prompt covers the level.
    if (!win)
        Quiz->HideNonCorrect([this] { ShowDownload(); });
    else
        ShowDownload();
}

void CanvasMainInstant::ShowDownload() {
    if (Quiz) Quiz->Hide();
    if (Download) Download->SetActive(true);
}
