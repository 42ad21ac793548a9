// Desktop stand-ins for the phone services the game talks to: the clipboard for shared text
// (SDL), and delivery of due fact notifications through the freedesktop notification service
// (libnotify, loaded when the first notification falls due; without it, or without a session
// bus, one line is logged and the notifications stay in the game's own timetable).
#pragma once

#include <string>

namespace desktop {

// How the desktop knows the game: the icon shown on its notifications (a PNG file; empty:
// none) and its desktop entry's name without ".desktop".
struct Identity {
    std::string iconFile, desktopEntry;
};

// `window`: SDL's video is up, so the clipboard can be used.
void InstallServices(bool window, const Identity& identity);
void UninstallServices();
// A message box over the desktop, for what must be said before the game's own screens are up.
void ShowMessage(const std::string& text);

}  // namespace desktop
