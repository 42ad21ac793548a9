// HeadlessBackend: no window, no sound, a clock that only moves when told. Every test
// runs on it. Text is measured with a fixed advance per character so layouts are
// deterministic; pictures are read for their size only.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/platform/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
public:
    // Real seconds per frame that Frame() of a test fixture advances by default.
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    double RealTimeSeconds() override { return now; }
    void Advance(double seconds) { now += seconds; }
    void PollEvents(std::vector<InputEvent>& out) override;
    void WaitUntil(double) override {}
    // Queues an event for the next frame.
    void Push(InputEvent e) { Inject(std::move(e)); }

    TextureId LoadTexture(const std::filesystem::path& png, int& width, int& height) override;
    FontId LoadFont(const std::filesystem::path& file) override;
    FontMetrics Metrics(FontId font, int pixelSize) override;
    float MeasureText(FontId font, int pixelSize, std::string_view utf8) override;
    TextureId TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) override;

    void Present(const DrawList& list) override;
    bool CaptureScreen(const std::filesystem::path& png, const Rect* area = nullptr) override;

    AudioClipId LoadAudio(const std::filesystem::path& file) override;
    void PlayAudio(int channel, AudioClipId clip, float volume, bool loop) override;
    void StopAudio(int channel) override;
    void SetAudioVolume(int channel, float volume) override;
    bool IsAudioPlaying(int channel) override;
    void SetAudioMix(const AudioMix& m) override { mix = m; }

    bool OpenURL(std::string_view url) override;
    bool SetClipboardText(std::string_view text) override {
        clipboard = text;
        return true;
    }
    void SetTextInput(bool active) override { textInput = active; }

    // What tests look at.
    long Presents() const { return presents; }
    const std::vector<std::string>& OpenedUrls() const { return urls; }
    const std::string& Clipboard() const { return clipboard; }
    // Makes the address handler refuse every address (a machine without one).
    bool openUrlFails = false;
    bool TextInputActive() const { return textInput; }
    // The part of the screen the last capture asked for (none: the whole screen). Nothing is
    // written: there are no pixels.
    std::optional<Rect> lastCaptureArea;
    struct Channel {
        AudioClipId clip = 0;
        float volume = 1;
        bool loop = false;
        bool playing = false;
        double endsAt = 0;
    };
    const std::map<int, Channel>& Channels() const { return channels; }
    AudioMix mix;  // the last one set
    // How long a loaded sound lasts (headless keeps no audio; defaults to 1 s).
    void SetClipLength(AudioClipId clip, double seconds) { lengths[clip] = seconds; }

private:
    double now = 0;
    long presents = 0;
    std::vector<std::string> urls;
    std::string clipboard;
    std::map<int, Channel> channels;
    std::map<AudioClipId, double> lengths;
    std::uint32_t lastId = 0;
    bool textInput = false;
};

}  // namespace engine
