// FactShare: the share steps the fact card and the fact list run with their own buttons:
// hide the buttons, capture the screen into "share.png" in the data folder, bring the buttons
// back, and hand the picture and the store address to the share sheet. A capture that fails
// or does not appear within kCaptureTimeout is logged and the share is skipped.
#pragma once

#include <filesystem>

#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"

namespace FactShare {

inline constexpr double kCaptureTimeout = 2.0;  // real seconds
inline constexpr const char* kTitle = "MAPPORA";

std::filesystem::path PicturePath();
// `help` is shown while the sheet opens (the card has one; the list none).
engine::Routine Run(engine::GameObject* closeButton, engine::GameObject* shareButton,
                    engine::GameObject* help);

}  // namespace FactShare
