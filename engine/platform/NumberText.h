// NumberText: float text for the preference store where the C++ library lacks
// floating-point std::to_chars / std::from_chars (the browser build's libc++). It writes
// exactly what std::to_chars writes, so a save reads the same in every build.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::NumberText {

// The shortest text that reads back as `value`, fixed or scientific as std::to_chars picks
// ("0.1", "1e+20", "-2.5e-07"). Finite values only.
std::string ShortestFloat(float value);

// Reads a plain decimal ("-12.5", ".5", "3e-2") from the start of `text` as
// std::from_chars(..., std::chars_format::general) does: `used` is how many characters it
// took. False for no number or a value out of the float's range.
bool ParseFloat(std::string_view text, float& out, std::size_t& used);

}  // namespace engine::NumberText
