#include "services/AppUpdater.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/platform/Log.h"
#include "services/StoreUpdateService.h"

AppUpdater* AppUpdater::Instance() {
    if (s_instance || !engine::Engine::Exists()) return s_instance;
    engine::GameObject* o = engine::Engine::Current().Canvas().CreateChild("AppUpdater");
    s_instance = o->AddComponent<AppUpdater>();
    return s_instance;
}

// Also when the scene goes without destroy hooks (the engine shut down).
AppUpdater::~AppUpdater() {
    if (s_instance == this) s_instance = nullptr;
}

void AppUpdater::LogMessage(const std::string& message, bool isError) {
    if (isError)
        engine::Log::Error(std::string(kTag) + message);
    else
        engine::Log::Info(std::string(kTag) + message);
}

void AppUpdater::CheckForUpdate(std::function<void()> onUpdateCancel) {
    AppUpdater* updater = Instance();
    if (!updater) {
        if (onUpdateCancel) onUpdateCancel();
        return;
    }
    updater->StartCoroutine(updater->Check(std::move(onUpdateCancel)));
}

engine::Routine AppUpdater::Check(std::function<void()> onUpdateCancel) {
    StoreUpdateService* service = StoreUpdateService::Current();
    if (!service) {
        LogMessage("The platform set no store service; no update check.", true);
        if (onUpdateCancel) onUpdateCancel();
        co_return;
    }
    StoreUpdateService& store = *service;
    LogMessage("Check available update...");
    auto info = store.GetAppUpdateInfo(*this);
    // The routine's own frame keeps the operation alive; the condition only looks at it.
    co_await engine::WaitUntil([op = info.get()] { return op->done; });
    if (info->failed) {
        LogMessage("Update check is fail!", true);
    } else if (!info->info) {
        LogMessage("Update data is null!", true);
    } else if (info->info->availability == UpdateAvailability::UpdateAvailable) {
        LogMessage("Update available. Waiting for user confirmation...");
        auto request = store.StartUpdate(*info->info, false);
        co_await engine::WaitUntil([r = request.get()] { return r->done; });
        LogMessage("Update canceled. Status: " + request->status, true);
    }
    if (onUpdateCancel) onUpdateCancel();
}

// ---- game services ----

void GameServicePlatform::SetCurrent(GameServicePlatform* platform) {
    current = platform;
}

void SimulatedGameService::Authenticate(const engine::Component& owner, std::function<void(bool)> done) {
    const bool ok = !fail;
    if (!engine::Engine::Exists()) return done(ok);
    engine::Tweens::DelayedCall(owner, 0.3f, [done = std::move(done), ok] { done(ok); });
}

void SimulatedGameService::LoadAchievements(const engine::Component& owner, std::function<void(int)> loaded) {
    if (!engine::Engine::Exists()) return loaded(0);
    engine::Tweens::DelayedCall(owner, 0.2f, [loaded = std::move(loaded)] { loaded(0); });
}

engine::Routine GameServices::WaitTimeAndActivation(const engine::Component& owner) {
    co_await engine::WaitSeconds(1);
    GameServicePlatform* platform = GameServicePlatform::Current();
    if (!platform) {
        engine::Log::Error("The platform set no game services; nobody is signed in.");
        co_return;
    }
    try {
        platform->SetDebugLog(true);
        platform->Activate();
        Connect(owner);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void GameServices::Connect(const engine::Component& owner) {
    // The answer comes only while `owner` lives, so it may name it.
    if (GameServicePlatform* platform = GameServicePlatform::Current())
        platform->Authenticate(owner, [&owner](bool sign) { OnConnectionChangeState(owner, sign); });
}

void GameServices::OnConnectionChangeState(const engine::Component& owner, bool sign) {
    signedIn = sign;
    engine::Log::Info(std::string("User is connected:") + (sign ? "True" : "False"));
    GameServicePlatform* platform = GameServicePlatform::Current();
    if (sign && platform)
        platform->LoadAchievements(owner, [](int result) { AchievementsLoaded(result); });
}

void GameServices::AchievementsLoaded(int) {
    achievementsLoaded = true;
    engine::Log::Info("Achievements is loaded");
}
