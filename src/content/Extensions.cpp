#include "content/Extensions.h"

#include "quiz/ViewQuizMain.h"

void Extensions::ReplaceToHero(const engine::GameObject& heroAnimator) {
    if (ViewQuizMain* quiz = ViewQuizMain::Instance()) quiz->ChangeHero(heroAnimator);
}
