#include "facts/FactShare.h"

#include <algorithm>

#include "content/QuizValues.h"
#include "engine/assets/Resources.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"

namespace FactShare {

std::filesystem::path PicturePath() {
    return engine::DataFolder::Path() / "share.png";
}

ShareSheet::Request MakeRequest(const std::string& fact, const std::string& link, const std::string& file) {
    std::string text = fact.empty() ? std::string() : fact + "\n\n";
    text += kGameName;
    if (!link.empty()) text += " " + link;
    return {kTitle, kTitle, text, file};
}

std::optional<engine::Rect> CanvasArea(const engine::GameObject* object) {
    if (!object) return std::nullopt;
    const engine::Rect r = object->LocalRect();
    const engine::Affine m = object->WorldMatrix();
    engine::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (engine::Vector2 p : {r.Min(), engine::Vector2{r.xMax(), r.y}, engine::Vector2{r.x, r.yMax()},
                              engine::Vector2{r.xMax(), r.yMax()}}) {
        const engine::Vector2 q = m.Apply(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

engine::Routine Run(engine::GameObject* closeButton, engine::GameObject* shareButton,
                    engine::GameObject* help, std::string fact, engine::GameObject* card) {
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
    if (auto* resources = engine::Resources::CurrentOrNull()) {
        const std::optional<engine::Rect> area = CanvasArea(card);
        captured = resources->GetBackend().CaptureScreen(path, area ? &*area : nullptr);
    }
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
    const ShareSheet::Request request =
        MakeRequest(fact, q ? q->GooglePlayLink : QuizValues{}.GooglePlayLink, path.string());
    if (help) help->SetActive(true);
    co_await engine::WaitRealSeconds(0.25);
    if (!ShareSheet::Current().Share(request))
        engine::Log::Warning("share: the share sheet could not be opened");
    co_await engine::WaitRealSeconds(1.0);
    if (help) help->SetActive(false);
}

}  // namespace FactShare
