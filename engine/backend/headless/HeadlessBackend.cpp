#include "engine/backend/headless/HeadlessBackend.h"

#include <fstream>

#include "engine/assets/AudioLength.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// PNG width and height from the IHDR chunk, without decoding.
bool PngSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != sig[i]) return false;
    auto be = [&](int at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
    };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}
}  // namespace

void HeadlessBackend::PollEvents(std::vector<InputEvent>& out) {
    DrainInjected(out);
    for (auto& [id, ch] : channels)
        if (ch.playing && !ch.loop && now >= ch.endsAt) ch.playing = false;
}

TextureId HeadlessBackend::LoadTexture(const std::filesystem::path& png, int& width, int& height) {
    if (!PngSize(png, width, height)) {
        width = height = 0;
        return 0;
    }
    return ++lastId;
}

FontId HeadlessBackend::LoadFont(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? ++lastId : 0;
}

FontMetrics HeadlessBackend::Metrics(FontId, int px) {
    float p = static_cast<float>(px);
    return {p * 0.8f, p * 0.2f, p * 1.2f};
}

float HeadlessBackend::MeasureText(FontId, int px, std::string_view utf8) {
    return static_cast<float>(text::CodePointCount(utf8)) * static_cast<float>(px) * 0.55f;
}

TextureId HeadlessBackend::TextLine(FontId font, int px, std::string_view utf8, int& width, int& height) {
    width = static_cast<int>(MeasureText(font, px, utf8) + 0.5f);
    height = static_cast<int>(Metrics(font, px).lineHeight + 0.5f);
    return 0;
}

void HeadlessBackend::Present(const DrawList&) { ++presents; }

bool HeadlessBackend::CaptureScreen(const std::filesystem::path&, const Rect* area) {
    lastCaptureArea = area ? std::optional<Rect>(*area) : std::nullopt;
    return false;
}

AudioClipId HeadlessBackend::LoadAudio(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return 0;
    AudioClipId id = ++lastId;
    // Channels stop after the clip's real length, as a sound device's would.
    if (float seconds = MeasureAudioFile(file); seconds > 0) lengths[id] = seconds;
    return id;
}

void HeadlessBackend::PlayAudio(int channel, AudioClipId clip, float volume, bool loop) {
    auto it = lengths.find(clip);
    channels[channel] = {clip, volume, loop, true, now + (it != lengths.end() ? it->second : 1.0)};
}

void HeadlessBackend::StopAudio(int channel) { channels[channel].playing = false; }

void HeadlessBackend::SetAudioVolume(int channel, float volume) { channels[channel].volume = volume; }

bool HeadlessBackend::IsAudioPlaying(int channel) {
    auto it = channels.find(channel);
    return it != channels.end() && it->second.playing;
}

bool HeadlessBackend::OpenURL(std::string_view url) {
    urls.emplace_back(url);
    return !openUrlFails;
}

}  // namespace engine
