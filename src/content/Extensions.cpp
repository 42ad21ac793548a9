#include "content/Extensions.h"

#include "flow/CanvasMain.h"
#include "flow/ViewMenu.h"
#include "quiz/ViewQuizMain.h"

void Extensions::ReplaceToHero(const engine::GameObject& heroAnimator) {
    CanvasMain* flow = CanvasMain::Instance();
    ViewQuizMain* quiz = flow && flow->GameQuiz ? flow->GameQuiz : ViewQuizMain::Instance();
    if (quiz) quiz->ChangeHero(heroAnimator);
    if (!flow) return;
    for (ViewMenu* menu : {flow->MainMenu, flow->MainMenuTutorial})
        if (menu) menu->ChangeHero(heroAnimator);
}
