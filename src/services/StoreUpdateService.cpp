#include "services/StoreUpdateService.h"

#include "content/QuizValues.h"
#include "engine/Engine.h"
#include "services/ExternalLink.h"
#include "services/ViewUpdateOffer.h"

void StoreUpdateService::SetCurrent(StoreUpdateService* service) {
    current = service;
}

namespace {

constexpr struct {
    SimulatedStore::Mode mode;
    const char* name;
} kModes[] = {{SimulatedStore::Mode::NoUpdate, "none"},
              {SimulatedStore::Mode::Fail, "fail"},
              {SimulatedStore::Mode::NoData, "null"},
              {SimulatedStore::Mode::NoAnswer, "silent"},
              {SimulatedStore::Mode::Offer, "offer"}};

}  // namespace

std::optional<SimulatedStore::Mode> SimulatedStore::ParseMode(const std::string& name) {
    for (const auto& m : kModes)
        if (name == m.name) return m.mode;
    return std::nullopt;
}

bool SimulatedStore::SetMode(const std::string& name) {
    const std::optional<Mode> parsed = ParseMode(name);
    if (parsed) mode = *parsed;
    return parsed.has_value();
}

const char* SimulatedStore::ModeName(Mode m) {
    for (const auto& e : kModes)
        if (e.mode == m) return e.name;
    return "none";
}

std::shared_ptr<AppUpdateInfoOperation> SimulatedStore::GetAppUpdateInfo(const engine::Component& owner) {
    auto op = std::make_shared<AppUpdateInfoOperation>();
    if (mode == Mode::NoAnswer || !engine::Engine::Exists()) return op;  // never completes
    const Mode answer = mode;
    // A store answers later, never inside the request.
    engine::Tweens::DelayedCall(owner, 0.2f, [op, answer] {
        op->done = true;
        switch (answer) {
            case Mode::Fail:
                op->failed = true;
                break;
            case Mode::NoData:
                break;
            case Mode::Offer:
                op->info = AppUpdateInfo{UpdateAvailability::UpdateAvailable};
                break;
            default:
                op->info = AppUpdateInfo{UpdateAvailability::UpdateNotAvailable};
                break;
        }
    });
    return op;
}

std::shared_ptr<AppUpdateRequest> SimulatedStore::StartUpdate(const AppUpdateInfo&, bool) {
    auto request = std::make_shared<AppUpdateRequest>();
    ViewUpdateOffer* offer = ViewUpdateOffer::Instance();
    if (!offer) {
        request->done = true;
        request->status = "Failed";
        return request;
    }
    offer->Offer([request](bool update) {
        // The stand-in cannot install anything: "Update" opens the store page instead.
        if (update) {
            const QuizValues* q = QuizValues::Instance();
            if (q && !q->GooglePlayLink.empty()) ExternalLink::Open(q->GooglePlayLink);
        }
        request->status = update ? "Pending" : "Canceled";
        request->done = true;
    });
    return request;
}
