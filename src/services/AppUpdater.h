// AppUpdater and GameServices: the store's update check and the game-services sign-in. The
// desktop has neither: the update check logs and finds nothing, and the sign-in makes a
// local profile. Neither ever blocks the opening.
#pragma once

#include <string>

#include "engine/routines/Routine.h"

class AppUpdater {
public:
    static constexpr const char* kTag = "[AppUpdater]: ";
    // Logs the check; answers whether an update is available (never on the desktop).
    static bool CheckForUpdate();
};

class GameServices {
public:
    static inline bool signedIn = false;
    static inline std::string playerName;
    // The sign-in routine: waits a moment, as a real service does, then signs in locally.
    static engine::Routine WaitTimeAndActivation();
};
