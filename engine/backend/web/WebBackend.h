// WebBackend: the game in a browser page (Emscripten). Draws the frame's triangles on the
// page's canvas with WebGL, lets the browser decode pictures and draw text in the Noto web
// fonts, plays sound through Web Audio and takes one pointer from Pointer Events. The
// JavaScript half lives in mappora_web.js; this side only passes buffers and ids across.
// The page keeps the canvas at 9:16 (letterboxed) and at the screen's pixel density, so
// the canvas here is always the whole 1080 x 1920 picture.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/common/DirtyBoxes.h"
#include "engine/backend/common/TextLineCache.h"
#include "engine/platform/Backend.h"

namespace engine {

class WebBackend : public Backend {
public:
    WebBackend();
    ~WebBackend() override;

    double RealTimeSeconds() override;
    void PollEvents(std::vector<InputEvent>& out) override;
    void WaitUntil(double) override {}  // the browser paces frames

    TextureId LoadTexture(const std::filesystem::path& png, int& width, int& height) override;
    FontId LoadFont(const std::filesystem::path& file) override;
    FontMetrics Metrics(FontId font, int pixelSize) override;
    float MeasureText(FontId font, int pixelSize, std::string_view utf8) override;
    TextureId TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) override;
    void SetFontChain(FontId font, const std::vector<FontId>& chain) override;
    void SetTextLocale(bool rightToLeft, std::string_view language) override;

    void Present(const DrawList& list) override;
    bool NeedsRedraw() override;
    // Whether input or a redraw request waits for the next frame.
    bool HasWork() const;
    // Whether a pointer or key event waits, and whether a finger or button is down.
    bool HasInput() const;
    bool PointerHeld() const;
    bool CaptureScreen(const std::filesystem::path& png, const Rect* area = nullptr) override;
    void SetTextInput(bool active) override;
    // Draws the last frame again whole (the page's test compares it with the partial redraws).
    void RedrawWhole();

    AudioClipId LoadAudio(const std::filesystem::path& file) override;
    void PlayAudio(int channel, AudioClipId clip, float volume, bool loop) override;
    void StopAudio(int channel) override;
    void SetAudioVolume(int channel, float volume) override;
    bool IsAudioPlaying(int channel) override;
    void SetAudioMix(const AudioMix& mix) override;

    bool OpenURL(std::string_view url) override;
    bool IsNetworkReachable() override;
    bool HasKeyboard() override;

    // Pictures and sounds still being decoded by the browser (or still on their way in the
    // second package); and those of them the first screens wait for.
    int PendingDecodes() const;
    int PendingFirstDecodes() const;

    // Vertical metrics of a TrueType/OpenType font in font units, read from its tables the
    // way FreeType reports them to the desktop's text renderer. False when not a font.
    struct FaceMetrics {
        int unitsPerEm = 0, ascender = 0, descender = 0, lineGap = 0;
    };
    static bool ReadFaceMetrics(const std::vector<unsigned char>& font, FaceMetrics& out);
    // Metrics at a pixel size, rounded as the desktop rounds them.
    static FontMetrics MetricsAt(const FaceMetrics& face, int pixelSize);

    float Scale() const;  // device pixels per canvas pixel

private:
    FontMetrics MetricsFor(FontId font, int pixelSize);

    std::vector<FaceMetrics> faces{FaceMetrics{}};  // id 0 is "no font"
    TextLineCache lines;                            // sizes in device pixels
    std::vector<TextureId> freeTextures;
    bool rightToLeft = false;
    std::unordered_map<FontId, std::vector<FontId>> chains;  // as last handed to the page
    void ForgetLines();
    unsigned long long frameCounter = 0;
    const DrawList* lastList = nullptr;

    // Partial redraw: the canvas keeps its pixels between frames, so only the boxes where
    // this frame's triangles differ from the last one's are drawn again.
    using Box = DirtyBox;
    void Damage(const DrawList& list);
    void AddDamage(const DrawList& list, std::uint32_t firstIndex);
    void BoundCommands(const DrawList& list);
    DrawList shown;                              // a copy of what the canvas shows
    std::vector<std::uint32_t> triangleCommand;  // per triangle of `shown`: its command
    std::vector<std::uint32_t> scratchCommand;   // the same for the frame being drawn
    std::vector<Box> damage;
    std::vector<float> commandBoxes;  // x0 y0 x1 y1 per command of the frame
    bool fullDamage = true;
    struct RawEvent {
        int type;
        float x, y, wheel;
        int key;
    };
    std::array<RawEvent, 64> raw{};
};

}  // namespace engine
