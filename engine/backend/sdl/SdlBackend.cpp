#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/assets/PictureFile.h"
#include "engine/backend/sdl/PngCodec.h"
#include "engine/backend/sdl/SdlDeviceProbe.h"
#include "engine/backend/sdl/SdlDrawing.h"
#include "engine/backend/sdl/TtfText.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace engine {

using sdldraw::Byte;
using sdldraw::kCanvasH;
using sdldraw::kCanvasW;

namespace {
// A frame that only creeps (DirtyRegionPlanner::OnlyCreeps) waits, at most kMaxHeldSlots
// drawing slots (which then come 15 a second, about a quarter of a second in all).
constexpr int kMaxHeldSlots = 4;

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

}  // namespace

SdlBackend::SdlBackend(const Options& options)
    // The sound device opens with the first sound played.
    : audio(std::make_unique<SdlAudio>(options.audio, options.recordAudio,
                                       [this] { return RealTimeSeconds(); })) {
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
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !options.hidden && driver && !SDL_getenv("SDL_VIDEODRIVER") &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = "no display to open the window on";
        noDisplay = true;
        return;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font system: ") + TTF_GetError();
        return;
    }
    text = std::make_unique<TtfText>();
    const RendererChoice choice = ChooseRenderer(options.software);
    software = choice.software;
    forcedGpu = choice.forcedGpu;
    rendererReason = choice.reason;
    // For checking the drawing against the plain way: every frame drawn whole, pictures kept at
    // the size of their files, every quad through the triangle rasteriser.
    alwaysFull = std::getenv("MAPPORA_FULL_REDRAW") != nullptr;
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
    pictures.Open(renderer, std::getenv("MAPPORA_FILE_PICTURES") != nullptr);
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
    text.reset();
    pictures.DropAllSpares();
    for (SDL_Texture* t : textures.byId)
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
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    out.push_back({InputEvent::Type::FocusLost, {}});
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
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
    // While a slow motion is held back, look again half as often.
    if (software && lastSlotTime >= 0) {
        const double slot = lastSlotTime + (heldSlots > 0 ? 2.0 : 1.0) / 30.0 - 0.002;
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
    return pictures.Add(png, width, height);
}

void SdlBackend::DropPictures() {
    pictures.DropAll();
    fullRedraw = true;
}

FontId SdlBackend::LoadFont(const std::filesystem::path& file) {
    return text ? text->Add(file.string()) : 0;
}

void SdlBackend::SetFontChain(FontId font, const std::vector<FontId>& chain) {
    auto& known = chains[font];
    if (!text || known == chain) return;  // every language change sets it again
    known = chain;
    text->SetChain(font, chain);
    // Lines drawn before may hold other faces; the next frame draws them again whole.
    lines.Clear([this](TextureId id) { textures.Release(id); });
    fullRedraw = true;
}

void SdlBackend::SetTextLocale(bool rtl, std::string_view language) {
    (void)language;  // HarfBuzz takes the script of each run; the language changes no glyph we ship
    rightToLeft = rtl;
    if (text) text->SetRightToLeft(rtl);
}

FontMetrics SdlBackend::Metrics(FontId font, int pixelSize) {
    // Metrics are asked in canvas pixels and answered at canvas pixels.
    if (!text) return {pixelSize * 0.8f, pixelSize * 0.2f, pixelSize * 1.2f};
    return text->Metrics(font, pixelSize);
}

float SdlBackend::MeasureText(FontId font, int pixelSize, std::string_view utf8) {
    return text ? static_cast<float>(text->Measure(font, pixelSize, utf8)) : 0.0f;
}

TextureId SdlBackend::TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) {
    // Rasterise at the window's scale; report the size in canvas pixels.
    const float scale = ComputeViewport().scale;
    const int windowPixels =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale)));
    auto report = [&](const TextLineCache::Line& l) {
        width = static_cast<int>(std::lround(static_cast<float>(l.width) / scale));
        height = static_cast<int>(std::lround(static_cast<float>(l.height) / scale));
        return l.texture;
    };
    if (const TextLineCache::Line* l = lines.Find(font, rightToLeft, windowPixels, utf8, frameCounter))
        return report(*l);
    width = height = 0;
    if (!text || utf8.empty()) return 0;
    SDL_Surface* surface = text->Render(font, windowPixels, utf8);
    if (!surface) return 0;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!t) return 0;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const TextureId id = textures.Take();
    textures.byId[id] = t;
    lines.MakeRoom(frameCounter, [this](TextureId old) { textures.Release(old); });
    return report(lines.Keep(id, w, h, frameCounter));
}

void SdlBackend::Present(const DrawList& list) {
    // On the CPU, animation draws at most 30 times a second (the eye does not tell on these
    // screens); a frame answering input is drawn at once. Fixed-step runs draw every frame.
    const bool paced = software && fixedStep <= 0 && !exposed && !fullRedraw && !inputSeen;
    const double now = RealTimeSeconds();
    if (paced && now - lastSlotTime < (heldSlots > 0 ? 2.0 : 1.0) / 30.0 - 0.002) {
        pending = true;
        return;
    }
    lastSlotTime = now;
    ++frameCounter;
    lastList = &list;
    const Viewport v = ComputeViewport();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Flatten(list, v);
    // A slow motion (the hero's sway, a long ease-out) moves things by a fraction of a pixel
    // a slot: drawn again once it has gone half a pixel, or after a few slots at the latest.
    if (paced && heldSlots < kMaxHeldSlots && w == shownW && h == shownH &&
        DirtyRegionPlanner::OnlyCreeps(shownTriangles, triangles)) {
        ++heldSlots;
        pending = true;
        lastDrawnArea = 0;
        return;
    }
    heldSlots = 0;
    lastDrawTime = now;
    pending = false;
    inputSeen = false;
    pictures.Realize();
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
        full = planner.Whole(w, h);
    }
    if (full) {
        Draw(list, v, nullptr);
        SDL_RenderPresent(renderer);
        lastDrawnArea = static_cast<long>(w) * h;
    } else {
        lastDrawnArea = 0;
        SDL_Rect rects[DirtyRegionPlanner::kMaxRegions];
        int n = 0;
        for (const DirtyBox& d : planner.Regions()) {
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
    pictures.Trim(frameCounter);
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
    return NetworkInterfaceUp();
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
