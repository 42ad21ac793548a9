// AppInstall: adding the game to the phone's home screen, where the platform offers it (a
// browser's install prompt, or the steps to follow in a browser that has none). The settings
// show their Install button only while Offered() holds. The desktop has nothing to offer: the
// default service offers nothing; the browser build sets its own.
#pragma once

class AppInstall {
public:
    virtual ~AppInstall() = default;
    virtual bool Offered() const = 0;
    // Opens the platform's prompt (or its steps); the game learns nothing of the outcome.
    virtual void Install() = 0;

    static AppInstall& Current();
    static void SetCurrent(AppInstall* service);  // nullptr: nothing offered
};
