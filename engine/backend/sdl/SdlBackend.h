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
// size beside it (NAME.half.png) decodes from that when drawn no bigger.
// MAPPORA_FULL_REDRAW=1 draws every frame whole, MAPPORA_FILE_PICTURES=1 keeps pictures at
// their files' size and MAPPORA_TRIANGLES=1 draws every quad as triangles: with all three
// the pixels match the plain way exactly (bench/compare-shots.sh checks it).
// MAPPORA_DRAW_STATS=1 logs, on closing, the pixels and calls of each way of drawing.
// Sound (SdlAudio) costs nothing until the first sound plays: then the device opens (where a sound
// card or server exists) and SDL_mixer is loaded; clips decode when first played and music
// streams from its file. On a still screen WaitForInput sleeps in the display connection.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/platform/Backend.h"
#include "engine/platform/DirtyBoxes.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_Color;
struct SDL_Vertex;
struct SDL_Surface;
struct _TTF_Font;

namespace engine {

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
    std::size_t PictureBytes() const { return pictureBytes; }
    // The smallest canvas area redrawn by the last frame, in window pixels (0: nothing drawn).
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

    void Present(const DrawList& list) override;
    // A picture waiting for its new size to hold also asks for frames: a still screen would
    // otherwise show it blurred until something else moved.
    bool NeedsRedraw() override { return exposed || pending || settling; }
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
    _TTF_Font* FontAt(FontId font, int windowPixels);
    // Decides the renderer before the window exists, so the window is made right the first time.
    bool ChooseSoftware(const Options& options);
    // Flattens the list into triangles in window pixels and notes the size each picture is drawn at.
    void Flatten(const DrawList& list, const Viewport& v);
    void RealizePictures();
    // Makes the texture of a decoded picture (surface consumed); on failure warns with `error`.
    bool Upload(TextureId id, SDL_Surface* surface, const std::string& error);
    void TrimPictures();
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
    // Window-pixel regions where this frame differs from the one on screen.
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
    std::vector<SDL_Texture*> textures{nullptr};  // id 0 is "no texture"
    std::vector<std::string> fontFiles{std::string()};
    // A few open faces per font file, each at one size: a face costs some 200 KB (its tables
    // and glyph cache), and a screen uses dozens of sizes. Past the few, the face used
    // longest ago is set to the size asked for (the same pixels as a face opened at it).
    struct Face {
        FontId font;
        _TTF_Font* face;
        int size;
        unsigned long long lastUse;
    };
    std::vector<Face> fonts;
    unsigned long long fontUses = 0;
    struct CachedLine {
        TextureId texture;
        int width, height;  // window pixels
        int windowPixels;
        unsigned long long lastUse;
    };
    std::unordered_map<std::string, CachedLine> lines;
    unsigned long long frameCounter = 0;
    std::vector<TextureId> freeTextures;
    const DrawList* lastList = nullptr;

    // A picture file known by its header; its texture exists only while it is drawn.
    struct Picture {
        std::string file;
        int width = 0, height = 0;       // the file's pixels
        int textureW = 0, textureH = 0;  // 0: not decoded
        std::size_t bytes = 0;
        unsigned long long lastUse = 0;    // frame
        unsigned long long needFrame = 0;  // frame the need was measured in
        float needW = 0, needH = 0;        // window pixels the whole picture covers this frame
        bool stretchedW = false, stretchedH = false;
        int wantedW = 0, wantedH = 0;  // a new size must hold a few frames before decoding again
        int wantedFrames = 0;
        bool broken = false;  // failed to decode: drawn as nothing, warned once
        bool opaque = false;  // every texel fully opaque: hides whatever lies under it
        // A small picture drawn stretched (a nine-slice) keeps its texels: a stretched part
        // of one colour is drawn as a fill, which is exact under any clip and several times
        // cheaper than the scaled blitter.
        std::vector<std::uint32_t> texels;  // RGBA, a byte each, as SDL_Color
        struct Part {
            int x, y, w, h;
            bool flat;
            std::uint32_t rgba;
        };
        std::vector<Part> parts;  // parts of the texture already looked at
        // Textures of the sizes drawn just before, kept while the budget allows: an animation
        // that goes back and forth between a few sizes (the hero's squash) decodes each once.
        struct Spare {
            SDL_Texture* texture;
            int w, h;
            bool opaque;
        };
        std::vector<Spare> spares;
        bool floorSized = false;  // decoded at first sight at the smallest useful size, not a size drawn
        // A copy at half the size made at build time (NAME.half.png beside the file), if any:
        // drawn no bigger than that, the picture decodes from the smaller file.
        bool halfLooked = false;
        int halfW = 0, halfH = 0;
    };
    void DropSpares(Picture& p);
    // Puts back the texture of size w x h the picture had before, if kept; true when it did.
    bool UseSpare(TextureId id, Picture& p, int w, int h);
    // The one colour every texel of the part has, if it has one (the picture keeps its texels).
    bool FlatColor(Picture& p, const SDL_Rect& part, std::uint32_t& rgba);
    std::vector<TextureId> drawnPictures;  // pictures drawn this frame
    std::vector<TextureId> repainted;      // pictures decoded again this frame, at a new size
    std::unordered_map<TextureId, Picture> pictures;
    std::size_t pictureBytes = 0;

    // One triangle as drawn: compared between frames to find what changed.
    struct Triangle {
        TextureId texture;
        int clipped;
        float clip[4];
        float xyuv[3][4];
        unsigned char rgba[3][4];
        bool operator==(const Triangle& o) const;
    };
    using Box = DirtyBox;
    std::vector<Triangle> triangles, shownTriangles;
    std::vector<Box> commandBoxes;  // window-pixel bounds of each command of the list
    std::vector<Box> dirty;
    struct Blit;  // a quad a blitter draws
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
    bool alwaysFull = false, filePictures = false, quadCopies = true;
    int shownW = 0, shownH = 0;
    long lastDrawnArea = 0;
    double lastDrawTime = -1;
    bool pending = false;    // a frame held back by the 30-a-second pace
    bool settling = false;   // a picture is drawn at a size its texture does not have yet
    bool inputSeen = false;  // a press or key since the last frame drawn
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
