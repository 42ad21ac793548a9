// FlagFrame: the thin frame that lets white flags read on white cards, left out for flags
// that are not rectangles (Nepal), whose frame would draw a box the flag does not have. The
// quiz screen's layout names those pictures (ViewQuizMain::unframedFlags); every flag image
// of the quiz asks here after its picture changes.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Image.h"

class FlagFrame {
public:
    // Picture names, or name beginnings ending in "_" for the made-up variants of a flag.
    static inline std::vector<std::string> unframed;

    static bool IsFramed(const engine::Sprite* sprite) {
        if (!sprite) return true;
        for (const auto& u : unframed) {
            if (u.empty()) continue;
            if (sprite->name == u) return false;
            if (u.back() == '_' && sprite->name.compare(0, u.size(), u) == 0) return false;
        }
        return true;
    }

    // Sets the image's frame: `width` (its layout's) for framed flags, none for the others.
    // `width` < 0 on the first call is taken from the image and kept for later calls.
    static void Apply(engine::Image& image, float& width) {
        if (width < 0) width = image.outline;
        image.outline = IsFramed(image.sprite) ? width : 0.f;
    }
};
