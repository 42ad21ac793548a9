#include "engine/backend/sdl/SdlDeviceProbe.h"

#include <SDL.h>

#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace engine {

namespace {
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
}  // namespace

RendererChoice ChooseRenderer(bool asked) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string video = driver ? driver : "";
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    auto software = [](std::string reason) { return RendererChoice{true, false, std::move(reason)}; };
    if (asked) return software("asked for");
    // MAPPORA_RENDERER=software|accelerated overrides the guess on a machine it gets wrong.
    if (env("MAPPORA_RENDERER") == "software") return software("MAPPORA_RENDERER");
    if (env("MAPPORA_RENDERER") == "accelerated") return {false, true, "MAPPORA_RENDERER"};
    if (video == "offscreen" || video == "dummy") return software("no display (" + video + ")");
    if (env("LIBGL_ALWAYS_SOFTWARE") == "1" || env("GALLIUM_DRIVER") == "llvmpipe" ||
        env("GALLIUM_DRIVER") == "softpipe")
        return software("OpenGL is set to software");
    if (!HasGpuDevice()) return software("no GPU device, OpenGL would be emulated on the CPU");
    if (video == "x11" && !X11HasDirectRendering())
        return software("the X server offers no direct rendering (virtual or remote display)");
    return {false, false, "a GPU drives the display"};
}

bool IsSoftwareGl() {
    // Mesa names its CPU rasterisers in GL_RENDERER.
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return false;
    const unsigned char* name = get(0x1F01);  // GL_RENDERER
    if (!name) return false;
    std::string n(reinterpret_cast<const char*>(name));
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("swrast") != std::string::npos || n.find("Software Rasterizer") != std::string::npos;
}

bool NetworkInterfaceUp() {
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

}  // namespace engine
