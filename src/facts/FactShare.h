// FactShare: the share steps the fact card and the fact list run with their own buttons:
// hide the buttons, capture the card that holds the fact into "share.png" in the data folder,
// bring the buttons back, and hand the picture, the fact's text, the game's name and the store
// address to the share sheet. A capture that fails or does not appear within kCaptureTimeout
// is logged and the share is skipped.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "facts/ShareSheet.h"

namespace FactShare {

inline constexpr double kCaptureTimeout = 2.0;  // real seconds
inline constexpr const char* kTitle = "MAPPORA";
inline constexpr const char* kGameName = "Mappora";

std::filesystem::path PicturePath();
// What goes to the sheet. The text carries the fact itself, since many places a share lands in
// (a message, a note) drop the picture and the title.
ShareSheet::Request MakeRequest(const std::string& fact, const std::string& link, const std::string& file);
// The object's rect on the canvas (y down), where the capture crops to; none for no object.
std::optional<engine::Rect> CanvasArea(const engine::GameObject* object);
// `help` is shown while the sheet opens (the card has one; the list none); `card` is what the
// picture shows (the whole screen when null).
engine::Routine Run(engine::GameObject* closeButton, engine::GameObject* shareButton,
                    engine::GameObject* help, std::string fact, engine::GameObject* card);

}  // namespace FactShare
