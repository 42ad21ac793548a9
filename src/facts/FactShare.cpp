#include "facts/FactShare.h"

#include "content/QuizValues.h"
#include "engine/assets/Resources.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "facts/ShareSheet.h"

namespace FactShare {

std::filesystem::path PicturePath() {
    return engine::DataFolder::Path() / "share.png";
}

engine::Routine Run(engine::GameObject* closeButton, engine::GameObject* shareButton,
                    engine::GameObject* help) {
    auto show = [&](bool on) {
        if (closeButton) closeButton->SetActive(on);
        if (shareButton) shareButton->SetActive(on);
    };
    show(false);
    const auto path = PicturePath();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // One frame drawn without the buttons, then the picture of it.
    co_await engine::WaitFrame();
    co_await engine::WaitEndOfFrame();
    bool captured = false;
    if (auto* resources = engine::Resources::CurrentOrNull())
        captured = resources->GetBackend().CaptureScreen(path);
    const double giveUp = engine::Time::realtimeSinceStartup() + kCaptureTimeout;
    if (captured)
        co_await engine::WaitUntil([&] {
            std::error_code e;
            return std::filesystem::exists(path, e) || engine::Time::realtimeSinceStartup() >= giveUp;
        });
    show(true);
    if (!captured || !std::filesystem::exists(path, ec)) {
        engine::Log::Warning("share: the screen could not be captured into " + path.string() +
                             "; nothing shared");
        co_return;
    }
    const QuizValues* q = QuizValues::Instance();
    ShareSheet::Request request{kTitle, kTitle, q ? q->GooglePlayLink : QuizValues{}.GooglePlayLink,
                                path.string()};
    if (help) help->SetActive(true);
    co_await engine::WaitRealSeconds(0.25);
    if (!ShareSheet::Current().Share(request))
        engine::Log::Warning("share: the share sheet could not be opened");
    co_await engine::WaitRealSeconds(1.0);
    if (help) help->SetActive(false);
}

}  // namespace FactShare
