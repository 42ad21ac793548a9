// Backend: the few platform hooks the engine needs (window and drawing, fonts, pictures,
// audio device, real clock, files opened elsewhere). `headless` implements them with no
// window and a clock the tests move; `sdl` is the desktop window. Keep this narrow: a
// browser backend must be able to implement it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

using TextureId = std::uint32_t;  // 0: no texture (plain colour)
using FontId = std::uint32_t;     // 0: no font
using AudioClipId = std::uint32_t;

struct Vertex {
    float x, y;  // canvas pixels, origin top-left, y down
    float u, v;
    Color color;
};

struct DrawCommand {
    TextureId texture = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;  // canvas pixels, y down
};

// What one frame draws: triangles in canvas space, batched by texture and clip.
struct DrawList {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;
    Color clearColor = Color::Black();
    // Leading vertices and indices covered by an opaque full-canvas quad drawn after them: what
    // the screen shows does not depend on them.
    std::uint32_t hiddenVertices = 0, hiddenIndices = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        hiddenVertices = hiddenIndices = 0;
    }
    void AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                 const Rect* clip);
    // Adds a triangle fan over `count` vertices already appended from `firstVertex`.
    void AddFan(TextureId texture, std::uint32_t firstVertex, std::uint32_t count, const Rect* clip);

private:
    void Command(TextureId texture, const Rect* clip, std::uint32_t indexCount);
};

struct InputEvent {
    // FocusLost / FocusGained: the window lost or regained focus, or was minimised or restored.
    enum class Type { PointerDown, PointerUp, PointerMove, Wheel, KeyDown, KeyUp, Text, Quit, Expose,
                      FocusLost, FocusGained };
    InputEvent(Type t = Type::Expose, Vector2 p = {}) : type(t), position(p) {}
    Type type;
    Vector2 position;  // canvas pixels, y down; PointerMove/Down/Up
    float wheel = 0;
    int key = 0;       // engine::Key
    std::string text;  // UTF-8, for Text
};

// How the backend mixes what its channels play. Looping channels are the music: they sit at
// `musicGain`, dip to `duckGain` while any other sound plays and fade when they start, stop,
// change or change volume. The backend runs this on its own clock, since the frame loop
// sleeps on a still screen. Nothing leaves the mix louder than `ceiling` (a limiter).
struct AudioMix {
    float musicGain = 1;
    float duckGain = 1;
    float duckAttack = 0.04f, duckRelease = 0.4f;  // seconds
    float musicFade = 0.25f;                       // seconds for a full fade of the music
    float soundFade = 0.02f;                       // seconds for a full volume change of a sound
    float ceiling = 0.89f;                         // linear peak, about -1 dBFS
};

struct FontMetrics {
    float ascent = 0, descent = 0, lineHeight = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual double RealTimeSeconds() = 0;
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    // Sleeps until the next frame is due (the desktop window); returns at once in headless.
    virtual void WaitUntil(double realTimeSeconds) = 0;
    // Sleeps until input arrives or `realTimeSeconds` (infinity: until input), for a still
    // screen. Without a way to wait for input it waits like WaitUntil.
    virtual void WaitForInput(double realTimeSeconds) { WaitUntil(realTimeSeconds); }

    virtual TextureId LoadTexture(const std::filesystem::path& png, int& width, int& height) = 0;
    virtual FontId LoadFont(const std::filesystem::path& file) = 0;
    virtual FontMetrics Metrics(FontId font, int pixelSize) = 0;
    virtual float MeasureText(FontId font, int pixelSize, std::string_view utf8) = 0;
    // A texture holding one line in white, cached by the backend; width and height in pixels.
    virtual TextureId TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) = 0;

    // Draws and shows the frame.
    virtual void Present(const DrawList& list) = 0;
    // Whether the window needs drawing although the draw list did not change (exposed, resized).
    virtual bool NeedsRedraw() { return false; }
    // Writes what is on screen to a PNG at the window's resolution; `area` (canvas units, y
    // down) keeps only that part of it.
    virtual bool CaptureScreen(const std::filesystem::path& png, const Rect* area = nullptr) = 0;

    virtual AudioClipId LoadAudio(const std::filesystem::path& file) = 0;
    virtual void PlayAudio(int channel, AudioClipId clip, float volume, bool loop) = 0;
    virtual void StopAudio(int channel) = 0;
    virtual void SetAudioVolume(int channel, float volume) = 0;
    virtual bool IsAudioPlaying(int channel) = 0;
    virtual void SetAudioMix(const AudioMix& mix) { (void)mix; }

    virtual bool OpenURL(std::string_view url) = 0;
    // Puts text on the system clipboard; false where there is none.
    virtual bool SetClipboardText(std::string_view text) {
        (void)text;
        return false;
    }
    virtual bool IsNetworkReachable() { return false; }
    // Whether a keyboard or mouse is at hand (a phone has only touch): key hints show only then.
    virtual bool HasKeyboard() { return true; }
    virtual void SetTextInput(bool active) { (void)active; }

    // Events made by automation (tests, scripts); the next PollEvents hands them out first.
    void Inject(InputEvent e) { injected.push_back(std::move(e)); }

protected:
    bool HasInjected() const { return !injected.empty(); }
    void DrainInjected(std::vector<InputEvent>& out) {
        for (auto& e : injected) out.push_back(std::move(e));
        injected.clear();
    }

private:
    std::vector<InputEvent> injected;
};

}  // namespace engine
