// SdlBackend: the desktop window. A resizable window (540 x 960 at start) shows the
// 1080 x 1920 portrait canvas letterboxed; text is rasterised at the window's scale so it
// stays crisp. With SDL_VIDEODRIVER=offscreen it draws without a display, which is how
// screenshots are taken on a server (software renderer: the same pixels every run).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _TTF_Font;
struct Mix_Chunk;

namespace engine {

class SdlBackend : public Backend {
public:
    struct Options {
        int width = 540, height = 960;
        bool software = false;  // software renderer (screenshots)
        bool hidden = false;
        bool audio = true;
        // > 0: the clock moves this much per polled frame instead of following the wall clock,
        // so screenshots and scripts see the same frames every run.
        double fixedStepSeconds = 0;
        std::string title = "Mappora";
    };
    // Opens the window; Ok() tells whether it worked (Error() says why).
    explicit SdlBackend(const Options& options);
    ~SdlBackend() override;
    bool Ok() const { return ok; }
    const std::string& Error() const { return error; }
    // True when the failure was that no display could be reached.
    bool NoDisplay() const { return noDisplay; }

    double RealTimeSeconds() override;
    void PollEvents(std::vector<InputEvent>& out) override;
    void WaitUntil(double realTimeSeconds) override;

    TextureId LoadTexture(const std::filesystem::path& png, int& width, int& height) override;
    FontId LoadFont(const std::filesystem::path& file) override;
    FontMetrics Metrics(FontId font, int pixelSize) override;
    float MeasureText(FontId font, int pixelSize, std::string_view utf8) override;
    TextureId TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) override;

    void Present(const DrawList& list) override;
    bool NeedsRedraw() override { return exposed; }
    bool CaptureScreen(const std::filesystem::path& png) override;

    AudioClipId LoadAudio(const std::filesystem::path& file) override;
    void PlayAudio(int channel, AudioClipId clip, float volume, bool loop) override;
    void StopAudio(int channel) override;
    void SetAudioVolume(int channel, float volume) override;
    bool IsAudioPlaying(int channel) override;

    bool OpenURL(std::string_view url) override;
    bool SetClipboardText(std::string_view text) override;
    // Whether any network interface other than loopback is up with an address.
    bool IsNetworkReachable() override;
    void SetTextInput(bool active) override;

private:
    struct Viewport {
        float scale = 1, x = 0, y = 0;
    };
    Viewport ComputeViewport() const;
    _TTF_Font* FontAt(FontId font, int windowPixels);
    void Draw(const DrawList& list);

    bool ok = false;
    bool noDisplay = false;
    std::string error;
    double fixedStep = 0;
    double fixedNow = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool audioOpen = false;
    bool exposed = true;
    unsigned long long startCounter = 0;
    std::vector<SDL_Texture*> textures{nullptr};  // id 0 is "no texture"
    std::vector<std::string> fontFiles{std::string()};
    std::map<std::pair<FontId, int>, _TTF_Font*> fonts;
    struct CachedLine {
        TextureId texture;
        int width, height;  // window pixels
        int windowPixels;
        unsigned long long lastUse;
    };
    std::unordered_map<std::string, CachedLine> lines;
    unsigned long long frameCounter = 0;
    std::vector<Mix_Chunk*> clips{nullptr};
    std::vector<TextureId> freeTextures;
    const DrawList* lastList = nullptr;
    // Reused every frame so drawing allocates nothing once warm.
    std::vector<char> vertexBuffer;
    std::vector<int> indexBuffer;
};

}  // namespace engine
