#include "content/Extensions.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tweens/Tweens.h"

void Extensions::ReplaceToHero(const engine::GameObject& heroAnimator) {
    const engine::GameObject* root = &heroAnimator;
    while (root->Parent()) root = root->Parent();
    std::vector<HeroStage*> stages;
    root->GetComponentsInChildren(stages, true);
    for (HeroStage* stage : stages) stage->ChangeHero(heroAnimator);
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
