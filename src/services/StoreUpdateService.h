// StoreUpdateService: the store's in-app update service as the update check sees it: ask for
// the update information, then start an immediate update. Both are operations the caller polls
// once per frame. The platform (app/, web/) sets the one in use: the desktop and the browser
// set a SimulatedStore, which answers "no update" unless told to fail, to answer nothing or to
// offer an update (ViewUpdateOffer plays the store's screen).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Component;
}

enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
};

struct AppUpdateInfoOperation {
    bool done = false;
    bool failed = false;
    std::optional<AppUpdateInfo> info;  // empty on a success without data
};

struct AppUpdateRequest {
    bool done = false;
    std::string status;  // how the update flow ended when it returned to the game
};

class StoreUpdateService {
public:
    virtual ~StoreUpdateService() = default;
    // The operation completes later, unless `owner` (the component that asked) is gone by then.
    virtual std::shared_ptr<AppUpdateInfoOperation> GetAppUpdateInfo(const engine::Component& owner) = 0;
    // An immediate update; `allowAssetPackDeletion` is passed through to the store.
    virtual std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                          bool allowAssetPackDeletion) = 0;

    // The service the platform set; null when it set none (the check then only logs).
    static StoreUpdateService* Current() { return current; }
    static void SetCurrent(StoreUpdateService* service);

private:
    static inline StoreUpdateService* current = nullptr;
};

// The desktop stand-in. Its answer is a setting (the --store option, the script command
// "set store ...") read when the check asks.
class SimulatedStore : public StoreUpdateService {
public:
    enum class Mode { NoUpdate, Fail, NoData, NoAnswer, Offer };
    Mode mode = Mode::NoUpdate;
    // "none", "fail", "null", "silent" or "offer"; nothing for anything else.
    static std::optional<Mode> ParseMode(const std::string& name);
    // Sets the mode by name; false (and no change) for a name ParseMode does not know.
    bool SetMode(const std::string& name);
    static const char* ModeName(Mode m);

    std::shared_ptr<AppUpdateInfoOperation> GetAppUpdateInfo(const engine::Component& owner) override;
    std::shared_ptr<AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                  bool allowAssetPackDeletion) override;
};
