#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/assets/PictureFile.h"
#include "engine/backend/sdl/PngCodec.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr float kCanvasW = 1080, kCanvasH = 1920;
constexpr std::size_t kMaxCachedLines = 600;
// Decoded picture pixels kept; past it the pictures drawn longest ago are dropped.
constexpr std::size_t kPictureBudget = std::size_t{24} << 20;
// Pictures decode at no less than this long side (or the file's), so small pop-in zooms do
// not decode them again and again.
constexpr int kMinPictureSide = 256;
// Stretched pictures up to this many texels keep them (a nine-slice's card is 128 x 128).
constexpr int kMaxKeptTexels = 256 * 256;
constexpr std::size_t kMaxPictureParts = 16;
// Faces kept open for each font file (see SdlBackend::Face).
constexpr std::size_t kFacesPerFont = 4;
// Textures of earlier sizes kept for each picture (see Picture::spares).
constexpr std::size_t kMaxSpares = 3;

int MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>(Key::A) + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<int>(Key::Num0) + (k - SDLK_0);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<int>(Key::Num1) + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return static_cast<int>(Key::Escape);
        case SDLK_BACKSPACE:
            return static_cast<int>(Key::Backspace);
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return static_cast<int>(Key::Enter);
        case SDLK_SPACE:
            return static_cast<int>(Key::Space);
        case SDLK_TAB:
            return static_cast<int>(Key::Tab);
        case SDLK_LEFT:
            return static_cast<int>(Key::Left);
        case SDLK_RIGHT:
            return static_cast<int>(Key::Right);
        case SDLK_UP:
            return static_cast<int>(Key::Up);
        case SDLK_DOWN:
            return static_cast<int>(Key::Down);
        case SDLK_PAGEUP:
            return static_cast<int>(Key::PageUp);
        case SDLK_PAGEDOWN:
            return static_cast<int>(Key::PageDown);
        default:
            return static_cast<int>(Key::None);
    }
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// A texel channel times a tint channel, as SDL's blitters round it.
Uint8 Mul255(Uint8 a, Uint8 b) {
    return static_cast<Uint8>(static_cast<unsigned>(a) * b / 255);
}

// A DRM render node or a vendor device: without one, Mesa can only emulate OpenGL on the CPU.
bool HasGpuDevice() {
    std::error_code ec;
    for (const char* node :
         {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/dri/card0", "/dev/dri/card1", "/dev/nvidia0"})
        if (std::filesystem::exists(node, ec) && access(node, R_OK | W_OK) == 0) return true;
    return false;
}

// Whether the X server lets clients render on its GPU (DRI3, or NVIDIA's own GLX). Xvfb,
// Xvnc and forwarded displays offer neither. libX11 is loaded by SDL already.
bool X11HasDirectRendering() {
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return true;  // cannot tell: keep the accelerated renderer
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Query = int (*)(void*, const char*, int*, int*, int*);
    auto open = reinterpret_cast<Open>(dlsym(lib, "XOpenDisplay"));
    auto close = reinterpret_cast<Close>(dlsym(lib, "XCloseDisplay"));
    auto query = reinterpret_cast<Query>(dlsym(lib, "XQueryExtension"));
    bool direct = true;
    if (open && close && query) {
        if (void* display = open(nullptr)) {
            int op = 0, ev = 0, err = 0;
            direct = query(display, "DRI3", &op, &ev, &err) || query(display, "DRI2", &op, &ev, &err) ||
                     query(display, "NV-GLX", &op, &ev, &err);
            close(display);
        }
    }
    dlclose(lib);
    return direct;
}

// After the GL renderer exists: Mesa names its CPU rasterisers in GL_RENDERER.
bool IsSoftwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("swrast") != std::string::npos || n.find("Software Rasterizer") != std::string::npos;
}
}  // namespace

struct SdlBackend::Blit {
    std::uint32_t index;  // its first index in the list
    SDL_Rect src, dst;
    SDL_Color color;
    bool scaled;
    bool fill;  // a stretched part of one colour: filled with `color` (the texel times the tint)
};

bool SdlBackend::ChooseSoftware(const Options& options) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string video = driver ? driver : "";
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    if (options.software) return rendererReason = "asked for", true;
    // MAPPORA_RENDERER=software|accelerated overrides the guess on a machine it gets wrong.
    if (env("MAPPORA_RENDERER") == "software") return rendererReason = "MAPPORA_RENDERER", true;
    if (env("MAPPORA_RENDERER") == "accelerated")
        return rendererReason = "MAPPORA_RENDERER", forcedGpu = true, false;
    if (video == "offscreen" || video == "dummy") return rendererReason = "no display (" + video + ")", true;
    if (env("LIBGL_ALWAYS_SOFTWARE") == "1" || env("GALLIUM_DRIVER") == "llvmpipe" ||
        env("GALLIUM_DRIVER") == "softpipe")
        return rendererReason = "OpenGL is set to software", true;
    if (!HasGpuDevice()) return rendererReason = "no GPU device, OpenGL would be emulated on the CPU", true;
    if (video == "x11" && !X11HasDirectRendering())
        return rendererReason = "the X server offers no direct rendering (virtual or remote display)", true;
    rendererReason = "a GPU drives the display";
    return false;
}

SdlBackend::SdlBackend(const Options& options)
    // The sound device opens with the first sound played.
    : audio(std::make_unique<SdlAudio>(options.audio, options.recordAudio, [this] { return RealTimeSeconds(); })) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // No SDL timer thread: the frame loop sleeps with SDL_Delay and reads the performance counter.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        noDisplay = true;
        return;
    }
    // With no display SDL falls back to a driver that draws nowhere: a visible window would run
    // unseen for ever. Only an explicit SDL_VIDEODRIVER asks for that.
    if (const char* driver = SDL_GetCurrentVideoDriver(); !options.hidden && driver && !SDL_getenv("SDL_VIDEODRIVER") &&
                                                          (SDL_strcmp(driver, "offscreen") == 0 ||
                                                           SDL_strcmp(driver, "dummy") == 0)) {
        error = "no display to open the window on";
        noDisplay = true;
        return;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font system: ") + TTF_GetError();
        return;
    }
    software = ChooseSoftware(options);
    // For checking the drawing against the plain way: every frame drawn whole, pictures kept at
    // the size of their files, every quad through the triangle rasteriser.
    alwaysFull = std::getenv("MAPPORA_FULL_REDRAW") != nullptr;
    filePictures = std::getenv("MAPPORA_FILE_PICTURES") != nullptr;
    quadCopies = std::getenv("MAPPORA_TRIANGLES") == nullptr;
    drawStats = std::getenv("MAPPORA_DRAW_STATS") != nullptr;
    if (software) {
        // The window surface must stay plain memory: no GL texture behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (options.hidden ? SDL_WINDOW_HIDDEN : 0) | (software ? 0 : SDL_WINDOW_OPENGL);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
    if (!window && !software) {
        software = true;
        rendererReason = std::string("no OpenGL window (") + SDL_GetError() + ")";
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
    }
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window, 270, 480);
    if (!software) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer && !forcedGpu && IsSoftwareGl()) {
            // The checks above missed an emulated GPU: the CPU draws faster without GL.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            rendererReason = "OpenGL runs on the CPU here";
        }
        if (!renderer) software = true;
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info(std::string("renderer: ") + (info.name ? info.name : "?") + " (" + rendererReason + ")");
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_StartTextInput();
    startCounter = SDL_GetPerformanceCounter();
    fixedStep = options.fixedStepSeconds;
    ok = true;
}

SdlBackend::~SdlBackend() {
    if (drawStats) {
        static const char* const names[] = {"opaque fills",   "blended fills", "opaque copies",
                                            "blended copies", "scaled copies", "triangles"};
        char line[160];
        std::snprintf(line, sizeof line, "draw stats: %lld frames (%lld partial), %lld px redrawn in all",
                      stats.frames, stats.partialFrames, stats.area);
        Log::Info(line);
        for (int k = 0; k < 6; ++k) {
            std::snprintf(line, sizeof line, "draw stats: %-15s %9lld calls %12lld px", names[k],
                          stats.calls[k], stats.pixels[k]);
            Log::Info(line);
        }
    }
    for (const Face& f : fonts) TTF_CloseFont(f.face);
    for (auto& [id, p] : pictures) DropSpares(p);
    for (SDL_Texture* t : textures)
        if (t) SDL_DestroyTexture(t);
    if (backdropTexture) SDL_DestroyTexture(backdropTexture);
    audio.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
}

double SdlBackend::RealTimeSeconds() {
    if (fixedStep > 0) return fixedNow;
    return static_cast<double>(SDL_GetPerformanceCounter() - startCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

SdlBackend::Viewport SdlBackend::ComputeViewport() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Viewport v;
    v.scale = std::min(static_cast<float>(w) / kCanvasW, static_cast<float>(h) / kCanvasH);
    v.x = (static_cast<float>(w) - kCanvasW * v.scale) / 2;
    v.y = (static_cast<float>(h) - kCanvasH * v.scale) / 2;
    return v;
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    if (fixedStep > 0) {
        audio->WaitForOutput(fixedNow);
        fixedNow += fixedStep;
    }
    audio->Pump();
    Viewport v = ComputeViewport();
    // Mouse positions come in window points; the renderer may have more pixels (high DPI).
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &rw, &rh);
    const float px = static_cast<float>(rw) / static_cast<float>(std::max(ww, 1));
    const float py = static_cast<float>(rh) / static_cast<float>(std::max(wh, 1));
    auto toCanvas = [&](int x, int y) {
        return Vector2{(static_cast<float>(x) * px - v.x) / v.scale,
                       (static_cast<float>(y) * py - v.y) / v.scale};
    };
    DrainInjected(out);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.push_back({InputEvent::Type::Quit, {}});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    exposed = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    out.push_back({InputEvent::Type::FocusLost, {}});
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    out.push_back({InputEvent::Type::FocusGained, {}});
                break;
            case SDL_MOUSEBUTTONDOWN:
                inputSeen = true;
                if (e.button.button == SDL_BUTTON_LEFT)
                    out.push_back({InputEvent::Type::PointerDown, toCanvas(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                inputSeen = true;
                if (e.button.button == SDL_BUTTON_LEFT)
                    out.push_back({InputEvent::Type::PointerUp, toCanvas(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                out.push_back({InputEvent::Type::PointerMove, toCanvas(e.motion.x, e.motion.y)});
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                InputEvent w{InputEvent::Type::Wheel, toCanvas(mx, my)};
                w.wheel = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
                out.push_back(w);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;
                inputSeen = true;
                InputEvent k{e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, {}};
                k.key = MapKey(e.key.keysym.sym);
                if (k.key != static_cast<int>(Key::None)) out.push_back(k);
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent t{InputEvent::Type::Text, {}};
                t.text = e.text.text;
                out.push_back(t);
                break;
            }
            default:
                break;
        }
    }
}

void SdlBackend::WaitUntil(double t) {
    if (fixedStep > 0) return;
    const double now = RealTimeSeconds();
    // A still screen (nothing drawn for half a second): look again only five times a second,
    // or at once when the player does something. What starts by itself starts a little late.
    if (lastDrawTime >= 0 && now - lastDrawTime > 0.5 && !pending) {
        SDL_WaitEventTimeout(nullptr, 200);
        return;
    }
    // On the CPU a frame is drawn at most 30 times a second (see Present): a frame before
    // that would only be held back, so wait for the next drawing slot, at once on input.
    if (software && lastDrawTime >= 0) {
        const double slot = lastDrawTime + 1.0 / 30.0 - 0.002;
        if (slot > t) {
            if (slot - now > 0.0005)
                SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil((slot - now) * 1000)));
            return;
        }
    }
    const double wait = t - now;
    if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

void SdlBackend::WaitForInput(double t) {
    if (fixedStep > 0 || HasInjected()) return;
    const double wait = t - RealTimeSeconds();
    if (wait <= 0) return;
    // Blocks in the display connection: no wake-ups until an event or the deadline.
    if (std::isinf(wait) || wait > 24 * 3600.0) {
        SDL_WaitEvent(nullptr);
    } else {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
    }
}

TextureId SdlBackend::LoadTexture(const std::filesystem::path& png, int& width, int& height) {
    // Only the header now; the pixels when the picture is first drawn, at the size drawn.
    Picture p;
    if (!ReadPngSize(png, p.width, p.height)) {
        width = height = 0;
        return 0;
    }
    width = p.width;
    height = p.height;
    p.file = png.string();
    TextureId id = 0;
    if (!freeTextures.empty()) {
        id = freeTextures.back();
        freeTextures.pop_back();
    } else {
        textures.push_back(nullptr);
        id = static_cast<TextureId>(textures.size() - 1);
    }
    pictures[id] = std::move(p);
    return id;
}

namespace {
// Whether no texel lets anything under it show through (a full-screen backdrop, say).
bool IsOpaque(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->Amask == 0) return true;
    if (f->BytesPerPixel != 4) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) return false;
    }
    return true;
}
}  // namespace

namespace {
// Where a picture's copy at half its size would be: flags/FR.png -> flags/FR.half.png.
std::string HalfFile(const std::string& file) {
    constexpr std::string_view png = ".png";
    if (file.size() <= png.size() || file.compare(file.size() - png.size(), png.size(), png) != 0) return {};
    return file.substr(0, file.size() - png.size()) + ".half.png";
}
}  // namespace

bool SdlBackend::Upload(TextureId id, SDL_Surface* s, const std::string& error) {
    Picture& p = pictures[id];
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
    const int w = s ? s->w : 0, h = s ? s->h : 0;
    const bool oldOpaque = p.opaque, oldTexels = !p.texels.empty();
    p.opaque = t && IsOpaque(s);
    p.texels.clear();
    p.parts.clear();
    if (t && (p.stretchedW || p.stretchedH) && w * h <= kMaxKeptTexels) {
        p.texels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* px = static_cast<const std::uint8_t*>(s->pixels) +
                                 static_cast<std::ptrdiff_t>(y) * s->pitch + x * s->format->BytesPerPixel;
                std::uint32_t v = 0;
                std::memcpy(&v, px, s->format->BytesPerPixel);
                SDL_Color c;
                SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
                std::memcpy(&p.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x)],
                            &c, sizeof c);
            }
        if (locked) SDL_UnlockSurface(s);
    }
    if (s && !t) Log::Warning(p.file + ": picture not uploaded (" + SDL_GetError() + ")");
    if (!s) Log::Warning(error);
    SDL_FreeSurface(s);
    if (!t) {
        p.broken = true;  // drawn as nothing from now on, warned once
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (textures[id]) {
        if (p.texels.empty() && !oldTexels && !p.floorSized && p.textureW > 0 && p.textureH > 0) {
            p.spares.push_back({textures[id], p.textureW, p.textureH, oldOpaque});
            if (p.spares.size() > kMaxSpares) {
                SDL_DestroyTexture(p.spares.front().texture);
                pictureBytes -= static_cast<std::size_t>(p.spares.front().w) *
                                static_cast<std::size_t>(p.spares.front().h) * 4;
                p.spares.erase(p.spares.begin());
            }
            pictureBytes += static_cast<std::size_t>(p.textureW) * static_cast<std::size_t>(p.textureH) * 4;
        } else {
            SDL_DestroyTexture(textures[id]);
        }
        // Same id and coordinates, new pixels: the diff of triangles cannot see it.
        repainted.push_back(id);
        p.floorSized = false;
    }
    textures[id] = t;
    ForgetBackdrop(id);
    pictureBytes -= p.bytes;
    p.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    pictureBytes += p.bytes;
    p.textureW = w;
    p.textureH = h;
    return true;
}

void SdlBackend::DropSpares(Picture& p) {
    for (const Picture::Spare& s : p.spares) {
        SDL_DestroyTexture(s.texture);
        pictureBytes -= static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h) * 4;
    }
    p.spares.clear();
}

bool SdlBackend::FlatColor(Picture& p, const SDL_Rect& r, std::uint32_t& rgba) {
    if (p.texels.empty() || r.x < 0 || r.y < 0 || r.x + r.w > p.textureW || r.y + r.h > p.textureH)
        return false;
    for (const Picture::Part& q : p.parts)
        if (q.x == r.x && q.y == r.y && q.w == r.w && q.h == r.h) return rgba = q.rgba, q.flat;
    const std::uint32_t* row = p.texels.data() + static_cast<std::ptrdiff_t>(r.y) * p.textureW + r.x;
    const std::uint32_t first = row[0];
    bool flat = true;
    for (int y = 0; y < r.h && flat; ++y, row += p.textureW)
        for (int x = 0; x < r.w && flat; ++x) flat = row[x] == first;
    // A nine-slice has a handful of parts; a picture drawn in many pieces is not looked at again.
    if (p.parts.size() < kMaxPictureParts) p.parts.push_back({r.x, r.y, r.w, r.h, flat, first});
    rgba = first;
    return flat;
}

bool SdlBackend::UseSpare(TextureId id, Picture& p, int w, int h) {
    for (Picture::Spare& s : p.spares)
        if (s.w == w && s.h == h) {
            std::swap(s.texture, textures[id]);
            ForgetBackdrop(id);
            std::swap(s.opaque, p.opaque);
            std::swap(s.w, p.textureW);
            std::swap(s.h, p.textureH);
            p.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
            repainted.push_back(id);
            return true;
        }
    return false;
}

void SdlBackend::RealizePictures() {
    struct Job {
        TextureId id;
        int w, h;
        SDL_Surface* surface;
        std::string error;
        std::string file;
    };
    std::vector<Job> jobs;
    settling = false;
    for (TextureId id : drawnPictures) {
        Picture& p = pictures[id];
        if (p.broken) continue;
        // The size drawn, so that the blitters copy it one to one; the file's own size when it
        // is drawn nearly that big (or asked for).
        // Stretched parts (nine-slices): the file's pixels, so the borders stay whole texels.
        // Otherwise the size drawn, so that the blitters copy it one to one; the file's own
        // size when it is drawn nearly that big (or asked for).
        const bool degenerate = p.needW < 0.5f || p.needH < 0.5f;  // drawn with no area (a zoom from 0)
        int w = std::clamp(static_cast<int>(std::lround(p.needW)), 1, p.width);
        int h = std::clamp(static_cast<int>(std::lround(p.needH)), 1, p.height);
        const int fileLong = std::max(p.width, p.height);
        if (filePictures || p.stretchedW || p.stretchedH || std::max(w, h) * 100 >= fileLong * 85)
            w = p.width, h = p.height;
        else if (degenerate && textures[id])
            continue;
        if (!textures[id]) {
            // First sight, maybe while it zooms in: not smaller than a useful size.
            const int floor = std::min(fileLong, kMinPictureSide);
            p.floorSized = std::max(w, h) < floor && !p.stretchedW && !p.stretchedH;
            if (p.floorSized) {
                const double k = static_cast<double>(floor) / fileLong;
                w = std::max(1, static_cast<int>(std::lround(p.width * k)));
                h = std::max(1, static_cast<int>(std::lround(p.height * k)));
            }
            jobs.push_back({id, w, h, nullptr, {}, {}});
        } else if (w != p.textureW || h != p.textureH) {
            // Drawn at another size (a zoom, a bigger card): decode again once the size has
            // held for a few frames, never while it animates.
            if (w == p.wantedW && h == p.wantedH) {
                if (++p.wantedFrames == 3 && !UseSpare(id, p, w, h))
                    jobs.push_back({id, w, h, nullptr, {}, {}});
            } else {
                p.wantedW = w;
                p.wantedH = h;
                p.wantedFrames = 1;
            }
            settling = settling || p.wantedFrames < 3;
        }
    }
    if (jobs.empty()) return;
    // A new screen brings several pictures at once: decode them on a few short-lived threads
    // (a PNG takes milliseconds); textures are made here, on the drawing thread, each as soon
    // as its picture is decoded, so that only a few decoded copies exist at any time.
    for (Job& j : jobs) {  // the helpers never touch the map
        Picture& p = pictures[j.id];
        j.file = p.file;
        if (filePictures) continue;
        const std::string half = HalfFile(p.file);
        if (!p.halfLooked) {
            p.halfLooked = true;
            if (!half.empty() && !ReadPngSize(half, p.halfW, p.halfH)) p.halfW = p.halfH = 0;
        }
        if (p.halfW > 0 && j.w <= p.halfW && j.h <= p.halfH) j.file = half;
    }
    std::atomic<std::size_t> next{0};
    std::mutex readyLock;
    std::vector<std::size_t> ready, uploading;
    auto help = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            j.surface = DecodePng(j.file, j.w, j.h, j.error);
            const std::lock_guard<std::mutex> hold(readyLock);
            ready.push_back(i);
        }
    };
    auto uploadReady = [&] {
        {
            const std::lock_guard<std::mutex> hold(readyLock);
            uploading.swap(ready);
        }
        for (std::size_t i : uploading) Upload(jobs[i].id, jobs[i].surface, jobs[i].error);
        uploading.clear();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = jobs.size() < 3 ? 0 : std::min<std::size_t>({jobs.size() - 1, cores - 1, 2});
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(help);
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
        Job& j = jobs[i];
        Upload(j.id, DecodePng(j.file, j.w, j.h, j.error), j.error);
        uploadReady();
    }
    for (std::thread& t : threads) t.join();
    uploadReady();
#ifdef __GLIBC__
    // The decoded copies are gone; give their pages back (the helpers' heaps keep them otherwise).
    malloc_trim(0);
#endif
}

void SdlBackend::TrimPictures() {
    if (pictureBytes <= kPictureBudget) return;
    // Spares go first: then the same pictures are dropped as if none had been kept.
    for (auto& [id, p] : pictures) DropSpares(p);
    if (pictureBytes <= kPictureBudget) return;
    std::vector<std::pair<unsigned long long, TextureId>> old;
    for (auto& [id, p] : pictures)
        if (textures[id] && p.lastUse < frameCounter) old.emplace_back(p.lastUse, id);
    std::sort(old.begin(), old.end());
    for (const auto& [use, id] : old) {
        if (pictureBytes <= kPictureBudget * 3 / 4) break;
        Picture& p = pictures[id];
        DropSpares(p);
        SDL_DestroyTexture(textures[id]);
        textures[id] = nullptr;
        ForgetBackdrop(id);
        pictureBytes -= p.bytes;
        p.bytes = 0;
        p.textureW = p.textureH = 0;
    }
}

void SdlBackend::DropPictures() {
    for (auto& [id, p] : pictures) {
        DropSpares(p);
        if (textures[id]) SDL_DestroyTexture(textures[id]);
        textures[id] = nullptr;
        ForgetBackdrop(id);
        p.bytes = 0;
        p.textureW = p.textureH = 0;
    }
    pictureBytes = 0;
    fullRedraw = true;
}

FontId SdlBackend::LoadFont(const std::filesystem::path& file) {
    TTF_Font* probe = TTF_OpenFont(file.string().c_str(), 16);
    if (!probe) return 0;
    TTF_CloseFont(probe);
    fontFiles.push_back(file.string());
    return static_cast<FontId>(fontFiles.size() - 1);
}

_TTF_Font* SdlBackend::FontAt(FontId font, int windowPixels) {
    if (font == 0 || font >= fontFiles.size()) font = fontFiles.size() > 1 ? 1 : 0;
    if (font == 0) return nullptr;
    windowPixels = std::max(1, windowPixels);
    Face* oldest = nullptr;
    std::size_t open = 0;
    ++fontUses;
    for (Face& f : fonts) {
        if (f.font != font) continue;
        if (f.size == windowPixels) {
            f.lastUse = fontUses;
            return f.face;
        }
        ++open;
        if (!oldest || f.lastUse < oldest->lastUse) oldest = &f;
    }
    if (open >= kFacesPerFont && TTF_SetFontSize(oldest->face, windowPixels) == 0) {
        oldest->size = windowPixels;
        oldest->lastUse = fontUses;
        return oldest->face;
    }
    TTF_Font* f = TTF_OpenFont(fontFiles[font].c_str(), windowPixels);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts.push_back({font, f, windowPixels, fontUses});
    return f;
}

FontMetrics SdlBackend::Metrics(FontId font, int pixelSize) {
    // Metrics are asked in canvas pixels and answered at canvas pixels.
    TTF_Font* f = FontAt(font, pixelSize);
    if (!f) return {pixelSize * 0.8f, pixelSize * 0.2f, pixelSize * 1.2f};
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
            static_cast<float>(TTF_FontHeight(f))};
}

float SdlBackend::MeasureText(FontId font, int pixelSize, std::string_view utf8) {
    TTF_Font* f = FontAt(font, pixelSize);
    if (!f || utf8.empty()) return 0;
    int w = 0, h = 0;
    std::string s(utf8);
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return static_cast<float>(w);
}

TextureId SdlBackend::TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) {
    // Rasterise at the window's scale; report the size in canvas pixels.
    const float scale = ComputeViewport().scale;
    const int windowPixels =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale)));
    std::string key = std::to_string(font) + ":" + std::to_string(windowPixels) + ":";
    key.append(utf8);
    auto report = [&](const CachedLine& l) {
        width = static_cast<int>(std::lround(static_cast<float>(l.width) / scale));
        height = static_cast<int>(std::lround(static_cast<float>(l.height) / scale));
        return l.texture;
    };
    if (auto it = lines.find(key); it != lines.end()) {
        it->second.lastUse = frameCounter;
        return report(it->second);
    }
    width = height = 0;
    TTF_Font* f = FontAt(font, windowPixels);
    if (!f || utf8.empty()) return 0;
    std::string s(utf8);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return 0;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    CachedLine line{0, surface->w, surface->h, windowPixels, frameCounter};
    SDL_FreeSurface(surface);
    if (!t) return 0;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (!freeTextures.empty()) {
        line.texture = freeTextures.back();
        freeTextures.pop_back();
        textures[line.texture] = t;
    } else {
        textures.push_back(t);
        line.texture = static_cast<TextureId>(textures.size() - 1);
    }
    if (lines.size() >= kMaxCachedLines) {
        // Drop the lines unused for longest, never ones drawn this frame.
        std::vector<std::pair<unsigned long long, std::string>> ages;
        for (auto& [k, l] : lines)
            if (l.lastUse + 1 < frameCounter) ages.emplace_back(l.lastUse, k);
        std::sort(ages.begin(), ages.end());
        for (std::size_t i = 0; i < ages.size() && i < kMaxCachedLines / 4; ++i) {
            auto it = lines.find(ages[i].second);
            SDL_DestroyTexture(textures[it->second.texture]);
            textures[it->second.texture] = nullptr;
            freeTextures.push_back(it->second.texture);
            lines.erase(it);
        }
    }
    lines.emplace(std::move(key), line);
    return report(line);
}

bool SdlBackend::Triangle::operator==(const Triangle& o) const {
    return std::memcmp(this, &o, sizeof o) == 0;
}

void SdlBackend::Flatten(const DrawList& list, const Viewport& v) {
    static_assert(sizeof(Triangle) == 84, "Triangle is compared byte for byte: no padding");
    triangles.clear();
    commandBoxes.clear();
    drawnPictures.clear();
    const float inf = std::numeric_limits<float>::infinity();
    for (const DrawCommand& c : list.commands) {
        Box box{inf, inf, -inf, -inf};
        Picture* pic = nullptr;
        if (c.texture != 0)
            if (auto it = pictures.find(c.texture); it != pictures.end()) {
                pic = &it->second;
                if (pic->needFrame != frameCounter) {
                    pic->needFrame = frameCounter;
                    pic->needW = pic->needH = 0;
                    pic->stretchedW = pic->stretchedH = false;
                    pic->lastUse = frameCounter;
                    drawnPictures.push_back(c.texture);
                }
            }
        for (std::uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
            Triangle t;
            std::memset(&t, 0, sizeof t);
            t.texture = c.texture;
            t.clipped = c.clipped ? 1 : 0;
            if (c.clipped)
                t.clip[0] = c.clip.x, t.clip[1] = c.clip.y, t.clip[2] = c.clip.width,
                t.clip[3] = c.clip.height;
            for (int k = 0; k < 3; ++k) {
                const Vertex& s =
                    list.vertices[list.indices[c.firstIndex + i + static_cast<std::uint32_t>(k)]];
                const float x = s.x * v.scale + v.x, y = s.y * v.scale + v.y;
                t.xyuv[k][0] = x, t.xyuv[k][1] = y, t.xyuv[k][2] = s.u, t.xyuv[k][3] = s.v;
                t.rgba[k][0] = Byte(s.color.r), t.rgba[k][1] = Byte(s.color.g),
                t.rgba[k][2] = Byte(s.color.b), t.rgba[k][3] = Byte(s.color.a);
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
            }
            if (pic) {
                // Window pixels per whole texture along u and v: how big the picture is drawn.
                const float e1x = t.xyuv[1][0] - t.xyuv[0][0], e1y = t.xyuv[1][1] - t.xyuv[0][1];
                const float e2x = t.xyuv[2][0] - t.xyuv[0][0], e2y = t.xyuv[2][1] - t.xyuv[0][1];
                const float d1u = t.xyuv[1][2] - t.xyuv[0][2], d1v = t.xyuv[1][3] - t.xyuv[0][3];
                const float d2u = t.xyuv[2][2] - t.xyuv[0][2], d2v = t.xyuv[2][3] - t.xyuv[0][3];
                const float det = d1u * d2v - d2u * d1v;
                const float area = std::fabs(e1x * e2y - e2x * e1y);
                if (std::fabs(det) > 1e-9f && area > 1e-3f) {
                    const float du =
                        std::hypot(e1x * d2v - e2x * d1v, e1y * d2v - e2y * d1v) / std::fabs(det);
                    const float dv =
                        std::hypot(e2x * d1u - e1x * d2u, e2y * d1u - e1y * d2u) / std::fabs(det);
                    // A part stretched past the file's pixels (the middle of a nine-slice)
                    // says nothing about the resolution it needs; the borders do.
                    if (du <= static_cast<float>(pic->width) * 1.01f)
                        pic->needW = std::max(pic->needW, du);
                    else
                        pic->stretchedW = true;
                    if (dv <= static_cast<float>(pic->height) * 1.01f)
                        pic->needH = std::max(pic->needH, dv);
                    else
                        pic->stretchedH = true;
                }
            }
            triangles.push_back(t);
        }
        if (c.clipped) {
            box.x0 = std::max(box.x0, c.clip.x * v.scale + v.x),
            box.y0 = std::max(box.y0, c.clip.y * v.scale + v.y);
            box.x1 = std::min(box.x1, c.clip.xMax() * v.scale + v.x),
            box.y1 = std::min(box.y1, c.clip.yMax() * v.scale + v.y);
        }
        commandBoxes.push_back(box);
    }
}

namespace {
// Small, separate regions stay separate (the clock at the top, the hero at the bottom).
constexpr std::size_t kMaxRegions = 6;

// Whether rectangle a holds all of rectangle b.
bool Covers(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x <= b.x && a.y <= b.y && a.x + a.w >= b.x + b.w && a.y + a.h >= b.y + b.h;
}

}  // namespace

void SdlBackend::DirtyRegions(int outputW, int outputH) {
    dirty.clear();
    const float limit = 0.5f * static_cast<float>(outputW) * static_cast<float>(outputH);
    bool tooMuch = false;
    auto add = [&](const Triangle& t) {
        Box b{t.xyuv[0][0], t.xyuv[0][1], t.xyuv[0][0], t.xyuv[0][1]};
        for (int k = 1; k < 3; ++k) {
            b.x0 = std::min(b.x0, t.xyuv[k][0]), b.y0 = std::min(b.y0, t.xyuv[k][1]);
            b.x1 = std::max(b.x1, t.xyuv[k][0]), b.y1 = std::max(b.y1, t.xyuv[k][1]);
        }
        // A pixel is covered when its centre is inside: one pixel of margin covers rounding.
        b = {std::floor(b.x0) - 1, std::floor(b.y0) - 1, std::ceil(b.x1) + 1, std::ceil(b.y1) + 1};
        b.x0 = std::max(b.x0, 0.f), b.y0 = std::max(b.y0, 0.f);
        b.x1 = std::min(b.x1, static_cast<float>(outputW)),
        b.y1 = std::min(b.y1, static_cast<float>(outputH));
        if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
        dirty.push_back(b);
        // Merge overlapping regions; past the cap, the pair that grows least.
        MergeOverlapping(dirty);
        CapBoxes(dirty, kMaxRegions);
        tooMuch = TotalArea(dirty) > limit;
    };
    // Walk both frames in drawing order; where they part, find the nearest point where they
    // meet again (something inserted, removed or replaced) and mark what lies between.
    const std::vector<Triangle>&a = shownTriangles, &b = triangles;
    std::size_t i = 0, j = 0;
    constexpr std::size_t kLookAhead = 256;
    while (i < a.size() && j < b.size() && !tooMuch) {
        if (a[i] == b[j]) {
            ++i, ++j;
            continue;
        }
        std::size_t di = a.size() - i, dj = b.size() - j;  // default: the rest differs
        for (std::size_t k = 1; k <= kLookAhead; ++k) {
            if (i + k < a.size() && j + k < b.size() && a[i + k] == b[j + k]) {
                di = dj = k;
                break;
            }
            if (j + k < b.size() && a[i] == b[j + k]) {
                di = 0, dj = k;
                break;
            }
            if (i + k < a.size() && a[i + k] == b[j]) {
                di = k, dj = 0;
                break;
            }
        }
        for (std::size_t x = i; x < i + di && !tooMuch; ++x) add(a[x]);
        for (std::size_t x = j; x < j + dj && !tooMuch; ++x) add(b[x]);
        i += di, j += dj;
    }
    for (; i < a.size() && !tooMuch; ++i) add(a[i]);
    for (; j < b.size() && !tooMuch; ++j) add(b[j]);
    // Pictures decoded again at another size look different where they are drawn.
    if (!repainted.empty())
        for (const Triangle& t : b) {
            if (tooMuch) break;
            if (std::find(repainted.begin(), repainted.end(), t.texture) != repainted.end()) add(t);
        }
    // A scaled blit cut by a clip rectangle samples other texels than the same blit whole, so
    // a region that touches one grows to hold all of it.
    for (bool grew = true; grew && !tooMuch;) {
        grew = false;
        for (const Blit& blit : blits) {
            if (!blit.scaled) continue;
            // Only the part on screen counts (a region never grows past the window).
            const SDL_Rect& r = blit.dst;
            const Box q{std::max(0.f, static_cast<float>(r.x)), std::max(0.f, static_cast<float>(r.y)),
                        std::min(static_cast<float>(outputW), static_cast<float>(r.x + r.w)),
                        std::min(static_cast<float>(outputH), static_cast<float>(r.y + r.h))};
            for (Box& d : dirty) {
                const bool touches = q.x0 < d.x1 && d.x0 < q.x1 && q.y0 < d.y1 && d.y0 < q.y1;
                const bool inside = q.x0 >= d.x0 && q.y0 >= d.y0 && q.x1 <= d.x1 && q.y1 <= d.y1;
                if (touches && !inside) {
                    d = {std::min(d.x0, q.x0), std::min(d.y0, q.y0), std::max(d.x1, q.x1),
                         std::max(d.y1, q.y1)};
                    grew = true;
                }
            }
        }
        if (grew) {
            MergeOverlapping(dirty);
            tooMuch = TotalArea(dirty) > limit;
        }
    }
    if (tooMuch) dirty.assign(1, Box{0, 0, static_cast<float>(outputW), static_cast<float>(outputH)});
}

void SdlBackend::ClassifyQuads(const DrawList& list) {
    // Quads that are upright rectangles of one colour go to the blitters, which are many
    // times faster on the CPU than the triangle rasteriser; the rest stay triangles.
    blits.clear();
    blitRanges.clear();
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(vertexBuffer.data());
    for (const DrawCommand& c : list.commands) {
        blitRanges.push_back(static_cast<std::uint32_t>(blits.size()));
        if (!software || !quadCopies) continue;
        SDL_Texture* tex = c.texture < textures.size() ? textures[c.texture] : nullptr;
        if (c.texture != 0 && !tex) continue;  // nothing to draw
        int texW = 0, texH = 0;
        if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
        const std::uint32_t last = c.firstIndex + c.indexCount;
        for (std::uint32_t i = c.firstIndex; i + 6 <= last; i += 6) {
            const int* ix = indexBuffer.data() + i;
            // AddQuad's pattern: (a, b, c), (a, c, d).
            if (ix[3] != ix[0] || ix[4] != ix[2]) continue;
            const SDL_Vertex* q[4] = {&verts[ix[0]], &verts[ix[1]], &verts[ix[2]], &verts[ix[5]]};
            bool same = true;
            for (int k = 1; k < 4 && same; ++k)
                same = std::memcmp(&q[k]->color, &q[0]->color, sizeof(SDL_Color)) == 0;
            if (!same) continue;
            float x0 = q[0]->position.x, x1 = x0, y0 = q[0]->position.y, y1 = y0;
            for (int k = 1; k < 4; ++k) {
                x0 = std::min(x0, q[k]->position.x), x1 = std::max(x1, q[k]->position.x);
                y0 = std::min(y0, q[k]->position.y), y1 = std::max(y1, q[k]->position.y);
            }
            // Upright: every corner on the bounding box's corners, u following x and v following y.
            bool upright = true;
            float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            for (int k = 0; k < 4 && upright; ++k) {
                const bool left = q[k]->position.x == x0, top = q[k]->position.y == y0;
                upright = (left || q[k]->position.x == x1) && (top || q[k]->position.y == y1);
                (left ? u0 : u1) = q[k]->tex_coord.x;
                (top ? v0 : v1) = q[k]->tex_coord.y;
            }
            for (int k = 0; k < 4 && upright; ++k) {
                const bool left = q[k]->position.x == x0, top = q[k]->position.y == y0;
                upright = q[k]->tex_coord.x == (left ? u0 : u1) && q[k]->tex_coord.y == (top ? v0 : v1);
            }
            if (!upright || x1 <= x0 || y1 <= y0) continue;
            Blit b{};
            b.index = i;
            b.color = q[0]->color;
            b.dst = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
            b.dst.w = static_cast<int>(std::lround(x1)) - b.dst.x;
            b.dst.h = static_cast<int>(std::lround(y1)) - b.dst.y;
            if (b.dst.w <= 0 || b.dst.h <= 0) continue;
            if (tex) {
                if (u1 < u0 || v1 < v0) continue;  // mirrored
                const float sx = u0 * static_cast<float>(texW), sy = v0 * static_cast<float>(texH);
                const float sw = (u1 - u0) * static_cast<float>(texW),
                            sh = (v1 - v0) * static_cast<float>(texH);
                b.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                         static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
                // Only whole texels: a fraction would shift the picture by part of a pixel.
                if (std::fabs(sx - static_cast<float>(b.src.x)) > 0.01f ||
                    std::fabs(sy - static_cast<float>(b.src.y)) > 0.01f ||
                    std::fabs(sw - static_cast<float>(b.src.w)) > 0.01f ||
                    std::fabs(sh - static_cast<float>(b.src.h)) > 0.01f || b.src.w <= 0 || b.src.h <= 0)
                    continue;
                // One texel more or less than the pixels: copy it one to one.
                std::uint32_t texel = 0;
                if (std::abs(b.src.w - b.dst.w) <= 1 && std::abs(b.src.h - b.dst.h) <= 1) {
                    b.dst.w = b.src.w;
                    b.dst.h = b.src.h;
                } else if (auto pic = pictures.find(c.texture);
                           pic != pictures.end() && FlatColor(pic->second, b.src, texel)) {
                    // Every sample is the same texel: the blitter's sum, tint and blend done once.
                    SDL_Color t;
                    std::memcpy(&t, &texel, sizeof t);
                    b.color = {Mul255(t.r, b.color.r), Mul255(t.g, b.color.g), Mul255(t.b, b.color.b),
                               Mul255(t.a, b.color.a)};
                    b.fill = true;
                } else {
                    b.scaled = true;
                }
            }
            blits.push_back(b);
        }
    }
    blitRanges.push_back(static_cast<std::uint32_t>(blits.size()));
}

void SdlBackend::Count(DrawPath path, const SDL_Rect& r) {
    SDL_Rect seen = r;
    if (statsClip && !SDL_IntersectRect(&r, statsClip, &seen)) seen = {0, 0, 0, 0};
    ++stats.calls[path];
    stats.pixels[path] += static_cast<long long>(seen.w) * seen.h;
}

void SdlBackend::Fill(const SDL_Rect& r, SDL_Color c) {
    if (drawStats) Count(c.a == 255 ? kFillOpaque : kFillBlend, r);
    // Blending an opaque colour gives the colour itself; without blending SDL fills whole
    // rows at memory speed instead of mixing each pixel. Triangles without a texture blend
    // by the draw mode, so it is set back at once.
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    if (c.a != 255) {
        SDL_RenderFillRect(renderer, &r);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &r);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlBackend::DrawOne(std::size_t n, const DrawCommand& c, SDL_Texture* tex, int vertexCount,
                         std::uint32_t firstBlit, std::uint32_t firstIndex) {
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(vertexBuffer.data());
    const std::uint32_t from = n + 1 < blitRanges.size() ? std::max(blitRanges[n], firstBlit) : 0;
    const std::uint32_t to = n + 1 < blitRanges.size() ? blitRanges[n + 1] : 0;
    // start of the triangles not drawn yet
    std::uint32_t pending = std::max(c.firstIndex, firstIndex);
    bool opaque = false;
    if (tex && to > from)
        if (auto pic = pictures.find(c.texture); pic != pictures.end()) opaque = pic->second.opaque;
    auto flush = [&](std::uint32_t end) {
        if (drawStats && end > pending) {
            // The triangles' bounds: an upper limit of the pixels they cover.
            for (std::uint32_t i = pending; i + 2 < end; i += 3) {
                float x0 = verts[indexBuffer[i]].position.x, x1 = x0;
                float y0 = verts[indexBuffer[i]].position.y, y1 = y0;
                for (std::uint32_t k = 1; k < 3; ++k) {
                    const SDL_FPoint& q = verts[indexBuffer[i + k]].position;
                    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y),
                    y1 = std::max(y1, q.y);
                }
                Count(kTriangles, {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                   static_cast<int>(y1 - y0)});
            }
        }
        if (end > pending)
            SDL_RenderGeometry(renderer, tex, verts, vertexCount, indexBuffer.data() + pending,
                               static_cast<int>(end - pending));
    };
    for (std::uint32_t k = from; k < to; ++k) {
        const Blit& b = blits[k];
        flush(b.index);
        pending = b.index + 6;
        if (tex && !b.fill) {
            SDL_SetTextureColorMod(tex, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(tex, b.color.a);
            // An opaque picture copied one to one untinted covers what is under it: copied
            // without blending, it is a plain copy of rows instead of a blend of each pixel.
            const bool plain = opaque && !b.scaled && b.color.r == 255 && b.color.g == 255 &&
                               b.color.b == 255 && b.color.a == 255;
            if (drawStats) Count(b.scaled ? kCopyScaled : plain ? kCopyOpaque : kCopyBlend, b.dst);
            if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, tex, &b.src, &b.dst);
            if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        } else {
            Fill(b.dst, b.color);
        }
    }
    flush(c.firstIndex + c.indexCount);
    if (tex && to > from) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
}

SdlBackend::Start SdlBackend::FirstVisible(const DrawList& list, const SDL_Rect& canvasRect) const {
    // The last opaque upright copy over the whole canvas (a screen's backdrop over the game's)
    // hides everything drawn before it: that is not drawn at all.
    if (blitRanges.size() != list.commands.size() + 1) return {0, 0};
    for (std::size_t n = list.commands.size(); n-- > 0;) {
        const DrawCommand& c = list.commands[n];
        if (c.clipped || blitRanges[n + 1] == blitRanges[n]) continue;
        if (c.texture != 0) {
            auto it = pictures.find(c.texture);
            if (it == pictures.end() || !it->second.opaque || c.texture >= textures.size() ||
                !textures[c.texture])
                continue;
        }
        for (std::uint32_t k = blitRanges[n + 1]; k-- > blitRanges[n];) {
            const Blit& b = blits[k];
            if (b.color.a == 255 && Covers(b.dst, canvasRect)) return {n, k, b.index, true};
        }
    }
    return {};
}

void SdlBackend::ForgetBackdrop(TextureId id) {
    for (const Layer& l : backdrop)
        if (l.id == id && l.texture) backdropStale = true;
}

bool SdlBackend::Backdrop(const DrawList& list, const SDL_Rect& canvasRect, const Start& start,
                          Start& after) {
    if (!start.hides || !software) return false;
    // The layers: from the hiding copy on, blits over the whole canvas with nothing between them.
    backdropWanted.clear();
    backdropWantedBlits.clear();
    std::size_t n = start.command;
    std::uint32_t k = start.blit, index = start.index;
    while (n < list.commands.size()) {
        const DrawCommand& c = list.commands[n];
        if (c.clipped) break;
        if (k == blitRanges[n + 1]) {
            if (index != c.firstIndex + c.indexCount || ++n == list.commands.size()) break;
            k = blitRanges[n];
            index = list.commands[n].firstIndex;
            continue;
        }
        const Blit& b = blits[k];
        if (b.index != index || !Covers(b.dst, canvasRect)) break;
        SDL_Texture* tex = c.texture != 0 && !b.fill ? textures[c.texture] : nullptr;
        backdropWanted.push_back({c.texture, tex});
        backdropWantedBlits.push_back(b);
        ++k;
        index += 6;
    }
    // One opaque copy costs what compositing it would save.
    if (backdropWanted.size() < 2) return false;
    after = {n, k, index, false};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    bool same = !backdropStale && backdropTexture && w == backdropW && h == backdropH &&
                backdrop.size() == backdropWanted.size();
    for (std::size_t i = 0; i < backdrop.size() && same; ++i) {
        const Blit &p = backdropBlits[i], &q = backdropWantedBlits[i];
        same = backdrop[i].id == backdropWanted[i].id && backdrop[i].texture == backdropWanted[i].texture &&
               std::memcmp(&p.src, &q.src, sizeof p.src) == 0 &&
               std::memcmp(&p.dst, &q.dst, sizeof p.dst) == 0 &&
               std::memcmp(&p.color, &q.color, sizeof p.color) == 0 && p.fill == q.fill;
    }
    if (same) return true;
    if (!backdropTexture || w != backdropW || h != backdropH) {
        if (backdropTexture) SDL_DestroyTexture(backdropTexture);
        // The window surface's own format: blending into it gives the very pixels it would there.
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        backdropTexture =
            screen ? SDL_CreateTexture(renderer, screen->format->format, SDL_TEXTUREACCESS_TARGET, w, h)
                   : nullptr;
        backdropW = w;
        backdropH = h;
        if (!backdropTexture) return false;
        SDL_SetTextureBlendMode(backdropTexture, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer, backdropTexture) != 0) return false;
    SDL_RenderSetClipRect(renderer, &canvasRect);
    SDL_Rect* clip = statsClip;
    statsClip = nullptr;
    for (std::size_t i = 0; i < backdropWanted.size(); ++i) {
        const Blit& b = backdropWantedBlits[i];
        if (SDL_Texture* tex = backdropWanted[i].texture) {
            SDL_SetTextureColorMod(tex, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(tex, b.color.a);
            SDL_RenderCopy(renderer, tex, &b.src, &b.dst);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        } else {
            Fill(b.dst, b.color);
        }
    }
    statsClip = clip;
    SDL_SetRenderTarget(renderer, nullptr);
    backdrop.swap(backdropWanted);
    backdropBlits.swap(backdropWantedBlits);
    backdropStale = false;
    return true;
}

void SdlBackend::Draw(const DrawList& list, const Viewport& v, const SDL_Rect* area) {
    SDL_Rect canvasRect{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                        static_cast<int>(std::lround(kCanvasW * v.scale)),
                        static_cast<int>(std::lround(kCanvasH * v.scale))};
    const Start start = FirstVisible(list, canvasRect);
    Start from = start;
    const bool backdropReady = Backdrop(list, canvasRect, start, from);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const SDL_Rect whole{0, 0, w, h};
    // What an opaque copy over the canvas covers needs no clearing first.
    if (!start.hides || !Covers(canvasRect, area ? *area : whole)) {
        if (!area) {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        } else {
            SDL_RenderSetClipRect(renderer, area);
            Fill(*area, {0, 0, 0, 255});
        }
    }
    if (!start.hides)
        Fill(canvasRect, {Byte(list.clearColor.r), Byte(list.clearColor.g), Byte(list.clearColor.b), 255});
    if (backdropReady) {
        SDL_Rect clip = canvasRect;
        if (area && !SDL_IntersectRect(&canvasRect, area, &clip)) clip = {0, 0, 0, 0};
        SDL_RenderSetClipRect(renderer, &clip);
        statsClip = &clip;
        if (drawStats) Count(kCopyOpaque, canvasRect);
        statsClip = nullptr;
        SDL_RenderCopy(renderer, backdropTexture, &canvasRect, &canvasRect);
    }
    for (std::size_t n = from.command; n < list.commands.size(); ++n) {
        const DrawCommand& c = list.commands[n];
        SDL_Rect clip = canvasRect;
        if (c.clipped)
            clip = {static_cast<int>(std::floor(c.clip.x * v.scale + v.x)),
                    static_cast<int>(std::floor(c.clip.y * v.scale + v.y)),
                    static_cast<int>(std::ceil(c.clip.width * v.scale)),
                    static_cast<int>(std::ceil(c.clip.height * v.scale))};
        if (area) {
            const Box& b = commandBoxes[n];
            if (b.x1 < static_cast<float>(area->x) || b.x0 > static_cast<float>(area->x + area->w) ||
                b.y1 < static_cast<float>(area->y) || b.y0 > static_cast<float>(area->y + area->h))
                continue;
            SDL_Rect both;
            if (!SDL_IntersectRect(&clip, area, &both)) continue;
            clip = both;
        }
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_Texture* tex = c.texture < textures.size() ? textures[c.texture] : nullptr;
        statsClip = &clip;
        DrawOne(n, c, tex, static_cast<int>(list.vertices.size()), n == from.command ? from.blit : 0,
                n == from.command ? from.index : 0);
        statsClip = nullptr;
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlBackend::Present(const DrawList& list) {
    // On the CPU, animation draws at most 30 times a second (the eye does not tell on these
    // screens); a frame answering input is drawn at once. Fixed-step runs draw every frame.
    if (software && fixedStep <= 0 && !exposed && !fullRedraw && !inputSeen) {
        const double now = RealTimeSeconds();
        if (now - lastDrawTime < 1.0 / 30.0 - 0.002) {
            pending = true;
            return;
        }
    }
    lastDrawTime = RealTimeSeconds();
    pending = false;
    inputSeen = false;
    ++frameCounter;
    lastList = &list;
    const Viewport v = ComputeViewport();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Flatten(list, v);
    repainted.clear();
    RealizePictures();
    vertexBuffer.resize(list.vertices.size() * sizeof(SDL_Vertex));
    auto* verts = reinterpret_cast<SDL_Vertex*>(vertexBuffer.data());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const Vertex& s = list.vertices[i];
        verts[i].position = {s.x * v.scale + v.x, s.y * v.scale + v.y};
        verts[i].tex_coord = {s.u, s.v};
        verts[i].color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
    }
    indexBuffer.assign(list.indices.begin(), list.indices.end());
    ClassifyQuads(list);

    // A GPU redraws the frame for next to nothing and keeps no pixels between frames; the
    // software renderer's window surface keeps them, so only what changed is drawn.
    bool full = !software || alwaysFull || fullRedraw || exposed || w != shownW || h != shownH;
    if (!full) {
        DirtyRegions(w, h);
        full = dirty.size() == 1 && dirty[0].x0 <= 0 && dirty[0].y0 <= 0 &&
               dirty[0].x1 >= static_cast<float>(w) && dirty[0].y1 >= static_cast<float>(h);
    }
    if (full) {
        Draw(list, v, nullptr);
        SDL_RenderPresent(renderer);
        lastDrawnArea = static_cast<long>(w) * h;
    } else {
        lastDrawnArea = 0;
        SDL_Rect rects[kMaxRegions];
        int n = 0;
        for (const Box& d : dirty) {
            SDL_Rect r{static_cast<int>(d.x0), static_cast<int>(d.y0), static_cast<int>(d.x1 - d.x0),
                       static_cast<int>(d.y1 - d.y0)};
            statsClip = &r;  // the clears
            Draw(list, v, &r);
            rects[n++] = r;
            lastDrawnArea += static_cast<long>(r.w) * r.h;
        }
        if (n > 0) {
            SDL_RenderFlush(renderer);
            SDL_UpdateWindowSurfaceRects(window, rects, n);
        }
    }
    if (drawStats) {
        ++stats.frames;
        stats.partialFrames += full ? 0 : 1;
        stats.area += lastDrawnArea;
    }
    shownW = w;
    shownH = h;
    fullRedraw = false;
    std::swap(triangles, shownTriangles);
    TrimPictures();
    exposed = false;
}

bool SdlBackend::SetWindowIcon(const std::filesystem::path& png) {
    int w = 0, h = 0;
    std::string problem;
    SDL_Surface* icon = ReadPngSize(png, w, h) ? DecodePng(png.string(), w, h, problem) : nullptr;
    if (!icon) {
        Log::Warning("window icon not set from " + png.string() + (problem.empty() ? "" : ": " + problem));
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    return true;
}

bool SdlBackend::CaptureScreen(const std::filesystem::path& png, const Rect* area) {
    if (!lastList) return false;
    // A GPU's back buffer is undefined after a present: draw the frame again. The software
    // renderer still holds exactly what is on screen.
    const Viewport v = ComputeViewport();
    if (!software) Draw(*lastList, v, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Rect part{0, 0, w, h};
    if (area) {
        // Canvas units to window pixels, kept inside the window.
        const int x0 = std::clamp(static_cast<int>(std::floor(area->x * v.scale + v.x)), 0, w);
        const int y0 = std::clamp(static_cast<int>(std::floor(area->y * v.scale + v.y)), 0, h);
        const int x1 = std::clamp(static_cast<int>(std::ceil(area->xMax() * v.scale + v.x)), 0, w);
        const int y1 = std::clamp(static_cast<int>(std::ceil(area->yMax() * v.scale + v.y)), 0, h);
        part = {x0, y0, x1 - x0, y1 - y0};
        if (part.w <= 0 || part.h <= 0) {
            Log::Error("screenshot not written to " + png.string() + ": the area lies outside the window");
            return false;
        }
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer, &part, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
              WritePng(png, s);
    SDL_FreeSurface(s);
    if (!ok) Log::Error("screenshot not written to " + png.string() + ": " + SDL_GetError());
    return ok;
}

AudioClipId SdlBackend::LoadAudio(const std::filesystem::path& file) {
    return audio->Load(file);
}

void SdlBackend::PlayAudio(int channel, AudioClipId clip, float volume, bool loop) {
    audio->Play(channel, clip, volume, loop);
}

void SdlBackend::StopAudio(int channel) {
    audio->Stop(channel);
}

void SdlBackend::SetAudioVolume(int channel, float volume) {
    audio->SetVolume(channel, volume);
}

bool SdlBackend::IsAudioPlaying(int channel) {
    return audio->IsPlaying(channel);
}

void SdlBackend::SetAudioMix(const AudioMix& mix) {
    audio->SetMix(mix);
}

bool SdlBackend::OpenURL(std::string_view url) {
    // Only web and mail addresses; anything else could start a program.
    std::string u(url);
    if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0 && u.rfind("mailto:", 0) != 0) {
        Log::Warning("not opened, not a web or mail address: " + u);
        return false;
    }
    if (SDL_OpenURL(u.c_str()) != 0) {
        Log::Warning(std::string("cannot open ") + u + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlBackend::SetClipboardText(std::string_view text) {
    // Needs the video subsystem (a window, or the offscreen driver).
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

bool SdlBackend::IsNetworkReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) ||
            !(i->ifa_flags & IFF_RUNNING))
            continue;
        up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

void SdlBackend::SetTextInput(bool active) {
    // Typing always reaches the game on the desktop (letter keys pick tiles); nothing to switch.
    (void)active;
}

void SdlBackend::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
}

}  // namespace engine
