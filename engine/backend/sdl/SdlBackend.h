// SdlBackend: the desktop window. A resizable window (540 x 960 at start) shows the
// 1080 x 1920 portrait canvas letterboxed; text is rasterised at the window's scale so it
// stays crisp. With SDL_VIDEODRIVER=offscreen it draws without a display, which is how
// screenshots are taken on a server (software renderer: the same pixels every run).
//
// Cost: the renderer is chosen for the machine (SDL's software renderer where OpenGL would
// only be emulated on the CPU, an accelerated one where a GPU drives the display).
// Pictures are decoded when first drawn, at the size they are drawn (never larger than the
// file), and dropped again, least recently drawn first, past a memory budget. With the
// software renderer the window keeps its pixels between frames, so a frame redraws only
// the regions whose triangles changed, and upright one-colour quads go to SDL's blitters
// instead of its triangle rasteriser (several times faster; blended pixels may round one
// step apart). The layers over the whole canvas at the bottom of a frame (a screen's picture
// and its tint) are composited once and copied from there; a picture with a copy at half its
// size beside it (NAME.half.png) decodes from that when drawn no bigger. On the wall clock a
// frame that only moves things by a fraction of a pixel (the hero's idle sway) waits until
// the motion adds up to half a pixel, a quarter of a second at most.
// MAPPORA_FULL_REDRAW=1 draws every frame whole, MAPPORA_FILE_PICTURES=1 keeps pictures at
// their files' size and MAPPORA_TRIANGLES=1 draws every quad as triangles: with all three
// the pixels match the plain way exactly (bench/compare-shots.sh checks it).
// MAPPORA_DRAW_STATS=1 logs, on closing, the pixels and calls of each way of drawing.
// Sound (SdlAudio) costs nothing until the first sound plays: then the device opens (where a sound
// card or server exists) and SDL_mixer is loaded; clips decode when first played and music
// streams from its file. On a still screen WaitForInput sleeps in the display connection.
// The parts: SdlDeviceProbe chooses the renderer, SdlPictures holds the pictures,
// TextLineCache the lines of text, DirtyRegionPlanner finds what a frame changed and
// SdlDrawing.cpp draws it; SdlBackendAudio.cpp hands sound on to SdlAudio.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/common/DirtyRegionPlanner.h"
#include "engine/backend/common/TextLineCache.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlPictures.h"
#include "engine/platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;
struct SDL_Vertex;

namespace engine {

class TtfText;

class SdlBackend : public Backend {
public:
    struct Options {
        int width = 540, height = 960;
        bool software = false;  // software renderer whatever the machine has (screenshots)
        bool hidden = false;
        bool audio = true;
        // Not empty: the sound goes into this file instead (see SdlAudio), even with `audio` off.
        std::string recordAudio;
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
    // Whether the software renderer draws, and why it was chosen (for --verbose).
    bool Software() const { return software; }
    const std::string& RendererReason() const { return rendererReason; }
    // Forgets every decoded picture; each decodes again when next drawn (benchmarks).
    void DropPictures();
    // Bytes of decoded picture pixels held now.
    std::size_t PictureBytes() const { return pictures.Bytes(); }
    // The smallest canvas area redrawn by the last frame, in window pixels (0: nothing drawn,
    // or the frame held back for a motion under half a pixel).
    long LastDrawnArea() const { return lastDrawnArea; }

    double RealTimeSeconds() override;
    void PollEvents(std::vector<InputEvent>& out) override;
    void WaitUntil(double realTimeSeconds) override;
    void WaitForInput(double realTimeSeconds) override;

    TextureId LoadTexture(const std::filesystem::path& png, int& width, int& height) override;
    FontId LoadFont(const std::filesystem::path& file) override;
    FontMetrics Metrics(FontId font, int pixelSize) override;
    float MeasureText(FontId font, int pixelSize, std::string_view utf8) override;
    TextureId TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) override;
    void SetFontChain(FontId font, const std::vector<FontId>& chain) override;
    void SetTextLocale(bool rightToLeft, std::string_view language) override;

    void Present(const DrawList& list) override;
    // A picture waiting for its new size to hold also asks for frames: a still screen would
    // otherwise show it blurred until something else moved.
    bool NeedsRedraw() override { return exposed || pending || pictures.Settling(); }
    bool CaptureScreen(const std::filesystem::path& png, const Rect* area = nullptr) override;

    AudioClipId LoadAudio(const std::filesystem::path& file) override;
    void PlayAudio(int channel, AudioClipId clip, float volume, bool loop) override;
    void StopAudio(int channel) override;
    void SetAudioVolume(int channel, float volume) override;
    bool IsAudioPlaying(int channel) override;
    void SetAudioMix(const AudioMix& mix) override;

    bool OpenURL(std::string_view url) override;
    bool SetClipboardText(std::string_view text) override;
    // Whether any network interface other than loopback is up with an address.
    bool IsNetworkReachable() override;
    void SetTextInput(bool active) override;
    // The window's size in window points (what Options::width and height take).
    void WindowSize(int& width, int& height) const;
    // Sets the picture the window manager shows for the window (title bar, task switcher);
    // false when the PNG cannot be read.
    bool SetWindowIcon(const std::filesystem::path& png);

private:
    struct Viewport {
        float scale = 1, x = 0, y = 0;
    };
    Viewport ComputeViewport() const;
    // Flattens the list into triangles in window pixels and notes the size each picture is drawn at.
    void Flatten(const DrawList& list, const Viewport& v);
    // Draws the whole frame, or only inside `area` (window pixels) when given.
    void Draw(const DrawList& list, const Viewport& v, const SDL_Rect* area);
    // Where drawing starts: a command, its first blit and its first index not yet drawn.
    struct Start {
        std::size_t command = 0;
        std::uint32_t blit = 0, index = 0;
        bool hides = false;  // the blit covers the whole canvas opaquely: nothing before it shows
    };
    Start FirstVisible(const DrawList& list, const SDL_Rect& canvasRect) const;
    // The backdrop: the layers over the whole canvas at the bottom of the frame (a screen's
    // picture and the tint over it), composited once into a texture of the window's size and
    // copied from there without blending wherever the frame is redrawn. True when it is ready;
    // `after` is where drawing goes on.
    bool Backdrop(const DrawList& list, const SDL_Rect& canvasRect, const Start& start, Start& after);
    // A texture of a backdrop layer changed or went away: composite it again when next drawn.
    void ForgetBackdrop(TextureId id);
    // Finds the quads the blitters can draw (after the pictures of the frame are decoded).
    void ClassifyQuads(const DrawList& list);
    // From the blit firstBlit and the index firstIndex on (what is drawn before them is hidden
    // or already drawn).
    void DrawOne(std::size_t n, const DrawCommand& c, SDL_Texture* texture, int vertexCount,
                 std::uint32_t firstBlit, std::uint32_t firstIndex);
    // A rectangle of one colour, in window pixels, inside the clip rectangle.
    void Fill(const SDL_Rect& r, SDL_Color c);
    // Window-pixel regions where this frame differs from the one on screen (in `planner`).
    void DirtyRegions(int outputW, int outputH);

    bool ok = false;
    bool noDisplay = false;
    bool software = false;
    bool forcedGpu = false;
    std::string error, rendererReason;
    double fixedStep = 0;
    double fixedNow = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlAudio> audio;
    bool exposed = true;
    unsigned long long startCounter = 0;
    SdlTextures textures;
    // Fonts, their fallbacks and the shaping of lines (a few open faces per font).
    std::unique_ptr<TtfText> text;
    // The direction lines are cached for, and the font chains they were drawn with.
    bool rightToLeft = false;
    std::unordered_map<FontId, std::vector<FontId>> chains;
    TextLineCache lines;  // sizes in window pixels
    unsigned long long frameCounter = 0;
    const DrawList* lastList = nullptr;

    // A backdrop layer's texture changed or went away: composite it again when next drawn.
    SdlPictures pictures{textures, [this](TextureId id) { ForgetBackdrop(id); }};

    // The frame's triangles and those on screen, compared to find what changed.
    std::vector<DrawnTriangle> triangles, shownTriangles;
    std::vector<DirtyBox> commandBoxes;  // window-pixel bounds of each command of the list
    DirtyRegionPlanner planner;
    std::vector<DirtyBox> scaledCopies;  // where the blitter scales a copy this frame
    struct Blit;                         // a quad a blitter draws
    std::vector<Blit> blits;
    struct Layer {
        TextureId id;
        SDL_Texture* texture;  // null: a fill
    };
    // The backdrop's layers and their blits, as composited and as this frame wants them.
    std::vector<Layer> backdrop, backdropWanted;
    std::vector<Blit> backdropBlits, backdropWantedBlits;
    SDL_Texture* backdropTexture = nullptr;
    int backdropW = 0, backdropH = 0;
    bool backdropStale = true;
    std::vector<std::uint32_t> blitRanges;  // blits of command n: [blitRanges[n], blitRanges[n + 1])
    bool fullRedraw = true;
    bool alwaysFull = false, quadCopies = true;
    int shownW = 0, shownH = 0;
    long lastDrawnArea = 0;
    double lastDrawTime = -1;
    double lastSlotTime = -1;  // the last drawing slot, drawn or held
    int heldSlots = 0;         // slots in a row held for a motion under half a pixel
    bool pending = false;      // a frame held back by the 30-a-second pace
    bool inputSeen = false;    // a press or key since the last frame drawn
    // MAPPORA_DRAW_STATS=1: pixels and calls of each way of drawing, logged when the window closes.
    struct DrawStats {
        long long frames = 0, partialFrames = 0, area = 0;
        long long calls[6] = {}, pixels[6] = {};
    };
    enum DrawPath { kFillOpaque, kFillBlend, kCopyOpaque, kCopyBlend, kCopyScaled, kTriangles };
    bool drawStats = false;
    DrawStats stats;
    SDL_Rect* statsClip = nullptr;
    void Count(DrawPath path, const SDL_Rect& r);
    // Reused every frame so drawing allocates nothing once warm.
    std::vector<char> vertexBuffer;
    std::vector<int> indexBuffer;
};

}  // namespace engine
