#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
constexpr float kCanvasW = 1080, kCanvasH = 1920;
constexpr std::size_t kMaxCachedLines = 600;

int MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<int>(Key::A) + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<int>(Key::Num0) + (k - SDLK_0);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<int>(Key::Num1) + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return static_cast<int>(Key::Escape);
        case SDLK_BACKSPACE: return static_cast<int>(Key::Backspace);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return static_cast<int>(Key::Enter);
        case SDLK_SPACE: return static_cast<int>(Key::Space);
        case SDLK_TAB: return static_cast<int>(Key::Tab);
        case SDLK_LEFT: return static_cast<int>(Key::Left);
        case SDLK_RIGHT: return static_cast<int>(Key::Right);
        case SDLK_UP: return static_cast<int>(Key::Up);
        case SDLK_DOWN: return static_cast<int>(Key::Down);
        default: return static_cast<int>(Key::None);
    }
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }
}  // namespace

SdlBackend::SdlBackend(const Options& options) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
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
    IMG_Init(IMG_INIT_PNG);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.hidden ? SDL_WINDOW_HIDDEN : 0);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    SDL_SetWindowMinimumSize(window, 270, 480);
    if (!options.software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    if (options.audio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
            Mix_AllocateChannels(64);
            audioOpen = true;
        } else {
            Log::Warning(std::string("no sound: ") + Mix_GetError());
        }
    }
    SDL_StartTextInput();
    startCounter = SDL_GetPerformanceCounter();
    fixedStep = options.fixedStepSeconds;
    ok = true;
}

SdlBackend::~SdlBackend() {
    for (auto& [key, f] : fonts) TTF_CloseFont(f);
    for (SDL_Texture* t : textures)
        if (t) SDL_DestroyTexture(t);
    if (audioOpen) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : clips)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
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
    if (fixedStep > 0) fixedNow += fixedStep;
    Viewport v = ComputeViewport();
    // Mouse positions come in window points; the renderer may have more pixels (high DPI).
    int ww = 1, wh = 1, rw = 1, rh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &rw, &rh);
    const float px = static_cast<float>(rw) / static_cast<float>(std::max(ww, 1));
    const float py = static_cast<float>(rh) / static_cast<float>(std::max(wh, 1));
    auto toCanvas = [&](int x, int y) {
        return Vector2{(static_cast<float>(x) * px - v.x) / v.scale, (static_cast<float>(y) * py - v.y) / v.scale};
    };
    DrainInjected(out);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.push_back({InputEvent::Type::Quit, {}}); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED)
                    exposed = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    out.push_back({InputEvent::Type::PointerDown, toCanvas(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    out.push_back({InputEvent::Type::PointerUp, toCanvas(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION: out.push_back({InputEvent::Type::PointerMove, toCanvas(e.motion.x, e.motion.y)}); break;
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
            default: break;
        }
    }
}

void SdlBackend::WaitUntil(double t) {
    if (fixedStep > 0) return;
    double wait = t - RealTimeSeconds();
    if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

TextureId SdlBackend::LoadTexture(const std::filesystem::path& png, int& width, int& height) {
    width = height = 0;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    if (!s) return 0;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    width = s->w;
    height = s->h;
    SDL_FreeSurface(s);
    if (!t) {
        width = height = 0;
        return 0;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures.push_back(t);
    return static_cast<TextureId>(textures.size() - 1);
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
    auto key = std::make_pair(font, windowPixels);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFiles[font].c_str(), windowPixels);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts[key] = f;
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
    const int windowPixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale)));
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

void SdlBackend::Draw(const DrawList& list) {
    const Viewport v = ComputeViewport();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect canvasRect{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                        static_cast<int>(std::lround(kCanvasW * v.scale)), static_cast<int>(std::lround(kCanvasH * v.scale))};
    SDL_SetRenderDrawColor(renderer, Byte(list.clearColor.r), Byte(list.clearColor.g), Byte(list.clearColor.b), 255);
    SDL_RenderFillRect(renderer, &canvasRect);

    vertexBuffer.resize(list.vertices.size() * sizeof(SDL_Vertex));
    auto* verts = reinterpret_cast<SDL_Vertex*>(vertexBuffer.data());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const Vertex& s = list.vertices[i];
        verts[i].position = {s.x * v.scale + v.x, s.y * v.scale + v.y};
        verts[i].tex_coord = {s.u, s.v};
        verts[i].color = {Byte(s.color.r), Byte(s.color.g), Byte(s.color.b), Byte(s.color.a)};
    }
    indexBuffer.assign(list.indices.begin(), list.indices.end());
    for (const DrawCommand& c : list.commands) {
        if (c.clipped) {
            SDL_Rect clip{static_cast<int>(std::floor(c.clip.x * v.scale + v.x)),
                          static_cast<int>(std::floor(c.clip.y * v.scale + v.y)),
                          static_cast<int>(std::ceil(c.clip.width * v.scale)),
                          static_cast<int>(std::ceil(c.clip.height * v.scale))};
            SDL_RenderSetClipRect(renderer, &clip);
        } else {
            SDL_RenderSetClipRect(renderer, &canvasRect);
        }
        SDL_Texture* tex = c.texture < textures.size() ? textures[c.texture] : nullptr;
        SDL_RenderGeometry(renderer, tex, verts, static_cast<int>(list.vertices.size()),
                           indexBuffer.data() + c.firstIndex, static_cast<int>(c.indexCount));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void SdlBackend::Present(const DrawList& list) {
    ++frameCounter;
    lastList = &list;
    Draw(list);
    SDL_RenderPresent(renderer);
    exposed = false;
}

bool SdlBackend::CaptureScreen(const std::filesystem::path& png) {
    if (!lastList) return false;
    Draw(*lastList);  // the back buffer is undefined after a present; draw the frame again
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, png.string().c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) Log::Error("screenshot not written to " + png.string() + ": " + SDL_GetError());
    return ok;
}

AudioClipId SdlBackend::LoadAudio(const std::filesystem::path& file) {
    if (!audioOpen) {
        clips.push_back(nullptr);  // keeps ids valid; playing it does nothing
        return static_cast<AudioClipId>(clips.size() - 1);
    }
    Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
    if (!c) return 0;
    clips.push_back(c);
    return static_cast<AudioClipId>(clips.size() - 1);
}

void SdlBackend::PlayAudio(int channel, AudioClipId clip, float volume, bool loop) {
    if (!audioOpen || clip >= clips.size() || !clips[clip] || channel < 0 || channel >= 64) return;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, clips[clip], loop ? -1 : 0);
}

void SdlBackend::StopAudio(int channel) {
    if (audioOpen && channel >= 0 && channel < 64) Mix_HaltChannel(channel);
}

void SdlBackend::SetAudioVolume(int channel, float volume) {
    if (audioOpen && channel >= 0 && channel < 64)
        Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool SdlBackend::IsAudioPlaying(int channel) {
    return audioOpen && channel >= 0 && channel < 64 && Mix_Playing(channel) != 0;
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
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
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

}  // namespace engine
