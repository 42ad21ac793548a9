// SdlDeviceProbe: what the desktop machine offers, asked once by SdlBackend: whether a GPU
// really drives the display (else SDL's software renderer draws faster than OpenGL emulated
// on the CPU) and whether the network is up.
#pragma once

#include <string>

namespace engine {

struct RendererChoice {
    bool software = false;
    bool forcedGpu = false;  // MAPPORA_RENDERER=accelerated: keep OpenGL even if it looks emulated
    std::string reason;      // for the log and --verbose
};

// Decides the renderer before the window exists, so the window is made right the first time.
// `asked`: the software renderer whatever the machine has (screenshots).
RendererChoice ChooseRenderer(bool asked);
// After the GL renderer exists: whether Mesa draws it on the CPU after all.
bool IsSoftwareGl();
// Whether any network interface other than loopback is up with an address.
bool NetworkInterfaceUp();

}  // namespace engine
