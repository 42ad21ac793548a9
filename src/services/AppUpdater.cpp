#include "services/AppUpdater.h"

#include "engine/platform/Log.h"

bool AppUpdater::CheckForUpdate() {
    engine::Log::Info(std::string(kTag) + "no store on this platform: no update");
    return false;
}

engine::Routine GameServices::WaitTimeAndActivation() {
    co_await engine::WaitRealSeconds(0.5);
    signedIn = true;
    playerName = "Local player";
    engine::Log::Info("game services: signed in as the local profile '" + playerName + "'");
}
