#include "services/SoundClick.h"

#include "services/SoundManager.h"

void SoundClick::OnEnable() {
    if (button && !listener) listener = button->onClick.Add([this] { OnPress(); });
}

void SoundClick::OnDisable() {
    if (button && listener) button->onClick.Remove(listener);
    listener = 0;
}

void SoundClick::OnPress() {
    SoundManager* manager = SoundManager::instance;
    if (!manager) return;
    manager->Play(clip ? clip : manager->ButtonClick);
}
