#include "services/SoundClick.h"

#include "services/SoundManager.h"

void SoundClick::OnEnable() {
    if (button && !listener.Connected()) listener = button->onClick.Add([this] { OnPress(); });
}

void SoundClick::OnDisable() {
    listener.Reset();
}

void SoundClick::OnPress() {
    SoundManager* manager = SoundManager::instance;
    if (!manager) return;
    manager->Play(clip ? clip : manager->ButtonClick);
}
