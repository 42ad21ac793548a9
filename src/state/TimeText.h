// TimeText: the fixed "MM/dd/yyyy HH:mm:ss" form saved values keep their times in (the energy
// clock's reference time, the facts' start date). Saved state, so the game and the save
// inspector read it the same way; whether a time is UTC or local is the caller's meaning.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace TimeText {

using Seconds = std::chrono::sys_seconds;

inline constexpr const char* kFormat = "MM/dd/yyyy HH:mm:ss";

std::string Format(Seconds t);
// Nothing when the text is not exactly in the form or names an impossible date or time.
std::optional<Seconds> Parse(const std::string& text);

}  // namespace TimeText
