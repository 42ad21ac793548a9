#include "content/Extensions.h"

#include "engine/scene/GameObject.h"
#include "engine/tweens/Tweens.h"
#include "quiz/ViewQuizMain.h"

void Extensions::ReplaceToHero(const engine::GameObject& heroAnimator) {
    if (ViewQuizMain* quiz = ViewQuizMain::Instance()) quiz->ChangeHero(heroAnimator);
}

engine::GameObject* Extensions::ReplaceFigure(engine::GameObject& current, const engine::GameObject& figure) {
    engine::GameObject* parent = current.Parent();
    if (!parent) return nullptr;
    const int index = current.SiblingIndex();
    engine::GameObject* copy = engine::GameObject::Instantiate(figure, parent);
    copy->SetSiblingIndex(index);
    copy->rect.anchoredPosition = {0, 0};
    copy->rect.localScale = {1, 1, 1};
    copy->SetActive(true);
    engine::Tweens::Kill(&current);
    current.Destroy();
    return copy;
}
