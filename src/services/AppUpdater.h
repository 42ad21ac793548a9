// AppUpdater and GameServices: the two start-up services that talk to the platform's store
// and game services. AppUpdater asks the store whether a newer version exists and, if so,
// starts the store's immediate update flow; GameServices signs the player in silently and
// loads the achievements. Neither changes game state or ever holds up the opening: both are
// routines of their own whose results only go to the log. The platform sets the services; the
// desktop and the browser set stand-ins (SimulatedStore, SimulatedGameService).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class AppUpdater : public engine::ComponentT<AppUpdater> {
public:
    static constexpr const char* kTypeName = "AppUpdater";
    static constexpr const char* kTag = "[AppUpdater]: ";

    // The updater, made on first use on a new scene object named "AppUpdater".
    static AppUpdater* Instance();
    // Starts the check and returns at once; `onUpdateCancel` (may be empty) comes whenever the
    // check ends without an update installed.
    static void CheckForUpdate(std::function<void()> onUpdateCancel = {});
    static void LogMessage(const std::string& message, bool isError = false);

    AppUpdater() = default;
    ~AppUpdater() override;

private:
    engine::Routine Check(std::function<void()> onUpdateCancel);
    static inline AppUpdater* s_instance = nullptr;
};

// The game-services platform as the sign-in sees it: debug logging, activation, silent
// authentication of the local user and loading the achievements. Results come on the main
// thread, and never once `owner` (the component that asked) is destroyed.
class GameServicePlatform {
public:
    virtual ~GameServicePlatform() = default;
    virtual void SetDebugLog(bool on) = 0;
    virtual void Activate() = 0;
    virtual void Authenticate(const engine::Component& owner, std::function<void(bool signedIn)> done) = 0;
    virtual void LoadAchievements(const engine::Component& owner, std::function<void(int count)> loaded) = 0;

    // The platform the program set; null when it set none (the sign-in then only logs).
    static GameServicePlatform* Current() { return current; }
    static void SetCurrent(GameServicePlatform* platform);

private:
    static inline GameServicePlatform* current = nullptr;
};

// The desktop stand-in: signs in a local profile a moment later, or refuses when told to
// (the --signin option, the script command "set signin fail").
class SimulatedGameService : public GameServicePlatform {
public:
    bool fail = false;
    void SetDebugLog(bool) override {}
    void Activate() override {}
    void Authenticate(const engine::Component& owner, std::function<void(bool)> done) override;
    void LoadAchievements(const engine::Component& owner, std::function<void(int)> loaded) override;
};

class GameServices {
public:
    static inline bool signedIn = false;
    static inline bool achievementsLoaded = false;
    // The sign-in routine, run on `owner`: waits 1 s of game time, then activates and connects.
    // The platform's answers are dropped once `owner` is gone.
    static engine::Routine WaitTimeAndActivation(const engine::Component& owner);
    static void Connect(const engine::Component& owner);
    static void OnConnectionChangeState(const engine::Component& owner, bool sign);
    static void AchievementsLoaded(int result);
};
