// The playing time of a sound file, read from its headers without decoding it, so every
// backend (the headless one has no decoder) knows how long a clip lasts.
#pragma once

#include <filesystem>

namespace engine {

// Seconds of an Ogg Vorbis (last page's granule position over the sample rate) or RIFF WAVE
// (data size over the byte rate) file; 0 when it cannot tell.
float MeasureAudioFile(const std::filesystem::path& file);

}  // namespace engine
