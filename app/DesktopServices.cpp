#include "DesktopServices.h"

#if !MAPPORA_HEADLESS_ONLY
#include <SDL.h>
#endif
#include <dlfcn.h>

#include <string>

#include "engine/platform/Log.h"
#include "facts/LocalNotifications.h"
#include "facts/ShareSheet.h"

namespace desktop {
namespace {

// The few libnotify and GLib entry points used, resolved at run time so the game builds and
// runs where the library is missing.
struct GError {
    unsigned domain;
    int code;
    char* message;
};
using NotifyInit = int (*)(const char*);
using NotificationNew = void* (*)(const char*, const char*, const char*);
using NotificationShow = int (*)(void*, GError**);
using SetHint = void (*)(void*, const char*, void*);
using VariantString = void* (*)(const char*);
using ObjectUnref = void (*)(void*);
using ErrorFree = void (*)(GError*);

struct LibNotify {
    void* handle = nullptr;
    NotificationNew create = nullptr;
    NotificationShow show = nullptr;
    SetHint setHint = nullptr;
    VariantString variantString = nullptr;
    ObjectUnref unref = nullptr;
    ErrorFree freeError = nullptr;
    bool tried = false, failed = false;
    std::string icon, desktopEntry;

    bool Open() {
        if (tried) return !failed;
        tried = true;
        handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return Fail("libnotify is not installed");
        auto init = reinterpret_cast<NotifyInit>(dlsym(handle, "notify_init"));
        create = reinterpret_cast<NotificationNew>(dlsym(handle, "notify_notification_new"));
        show = reinterpret_cast<NotificationShow>(dlsym(handle, "notify_notification_show"));
        unref = reinterpret_cast<ObjectUnref>(dlsym(handle, "g_object_unref"));
        freeError = reinterpret_cast<ErrorFree>(dlsym(handle, "g_error_free"));
        setHint = reinterpret_cast<SetHint>(dlsym(handle, "notify_notification_set_hint"));
        variantString = reinterpret_cast<VariantString>(dlsym(handle, "g_variant_new_string"));
        if (!init || !create || !show || !unref || !freeError || !setHint || !variantString)
            return Fail("libnotify lacks its entry points");
        if (!init("Mappora")) return Fail("libnotify could not start");
        return true;
    }
    bool Fail(const std::string& why) {
        failed = true;
        engine::Log::Warning("notifications: " + why + "; due facts stay in the game's own list");
        return false;
    }
    void Deliver(const LocalNotifications::Notification& n) {
        if (!Open()) return;
        void* note = create(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
        if (!note) return;
        // Lets the notification service group the game's notifications under its launcher
        // (the hint takes the floating reference of the new string).
        if (!desktopEntry.empty()) setHint(note, "desktop-entry", variantString(desktopEntry.c_str()));
        GError* error = nullptr;
        if (!show(note, &error)) {
            // No session bus (CI, a console): said once, then the game carries on without.
            Fail(std::string("the desktop notification service is not reachable") +
                 (error && error->message ? std::string(" (") + error->message + ")" : std::string()));
        }
        if (error) freeError(error);
        unref(note);
    }
    ~LibNotify() {
        // libnotify keeps GLib state that outlives a dlclose; leave the library loaded.
    }
};

LibNotify libnotify;
InProcessNotifications timetable;
SimulatedShareSheet shareSheet;

}  // namespace

void InstallServices(bool window, const Identity& identity) {
    libnotify.icon = identity.iconFile;
    libnotify.desktopEntry = identity.desktopEntry;
    timetable.deliverer = [](const LocalNotifications::Notification& n) { libnotify.Deliver(n); };
    LocalNotifications::SetCurrent(&timetable);
    ShareSheet::SetCurrent(&shareSheet);
#if MAPPORA_HEADLESS_ONLY
    (void)window;
#else
    if (window)
        shareSheet.setClipboard = [](const std::string& text) {
            return SDL_SetClipboardText(text.c_str()) == 0;
        };
#endif
}

void UninstallServices() {
    shareSheet.setClipboard = nullptr;
    ShareSheet::SetCurrent(nullptr);
    LocalNotifications::SetCurrent(nullptr);
}

void ShowMessage(const std::string& text) {
#if MAPPORA_HEADLESS_ONLY
    (void)text;
#else
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Mappora", text.c_str(), nullptr);
#endif
}

}  // namespace desktop
