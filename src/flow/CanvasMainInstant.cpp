#include "flow/CanvasMainInstant.h"

#include "engine/platform/Log.h"

engine::Routine CanvasMainInstant::Opening() {
    if (Menu) Menu->SetActive(true);
    if (Quiz) Quiz->SetActive(true);
    if (imgStart) imgStart->color = engine::Color(0, 0, 0, 1);
    co_await engine::WaitFrame();
    if (Download) Download->SetActive(false);
    if (Quiz) Quiz->SetActive(false);
    if (imgStart) imgStart->gameObject().SetActive(false);
}

void CanvasMainInstant::OnPlay() {
    if (!Quiz) {
        engine::Log::Info("Play: the quiz screen is not part of this build yet");
        return;
    }
    if (Menu) Menu->SetActive(false);
    Quiz->SetActive(true);
}
