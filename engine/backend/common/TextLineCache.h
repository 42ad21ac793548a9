// TextLineCache: the lines of text a backend has drawn into textures, found again by font,
// direction, pixel size and text, so that a line on screen is drawn once and not every frame.
// Bounded: when full, the lines unused longest go, never one drawn in this frame or the one
// before (it may still be on screen). Used by the desktop (SdlBackend) and the browser
// (WebBackend); each owns its textures and is handed back the ones dropped.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/Backend.h"

namespace engine {

class TextLineCache {
public:
    static constexpr std::size_t kMaxLines = 600;

    struct Line {
        TextureId texture = 0;
        int width = 0, height = 0;  // the backend's pixels
        unsigned long long lastUse = 0;
    };

    // The line drawn before with this font, direction and size (in the backend's pixels),
    // noted as used in `frame`; null when it is not kept. The same text may be ordered
    // otherwise in the other direction, so that is part of what tells lines apart.
    const Line* Find(FontId font, bool rightToLeft, int pixels, std::string_view utf8,
                     unsigned long long frame);
    // Keeps the line the last Find missed, drawn in `frame`.
    const Line& Keep(TextureId texture, int width, int height, unsigned long long frame);

    // When the cache is full, drops the quarter of it unused longest (oldest first; never a
    // line used in `frame` or the one before) and hands each dropped texture to `drop`.
    template <class Drop>
    void MakeRoom(unsigned long long frame, Drop&& drop) {
        if (lines.size() < kMaxLines) return;
        ages.clear();
        for (auto& [k, l] : lines)
            if (l.lastUse + 1 < frame) ages.emplace_back(l.lastUse, &k);
        std::sort(ages.begin(), ages.end(), [](const Age& a, const Age& b) {
            return a.first != b.first ? a.first < b.first : *a.second < *b.second;
        });
        for (std::size_t i = 0; i < ages.size() && i < kMaxLines / 4; ++i) {
            auto it = lines.find(*ages[i].second);
            drop(it->second.texture);
            lines.erase(it);
        }
    }
    // Drops every line (the fonts changed), handing each texture to `drop`.
    template <class Drop>
    void Clear(Drop&& drop) {
        for (auto& [k, l] : lines) drop(l.texture);
        lines.clear();
    }
    std::size_t Size() const { return lines.size(); }

private:
    using Age = std::pair<unsigned long long, const std::string*>;
    std::string key;  // of the last Find, reused so a lookup allocates nothing once warm
    std::unordered_map<std::string, Line> lines;
    std::vector<Age> ages;
};

}  // namespace engine
