#include <cstring>

#include "engine/platform/Backend.h"

namespace engine {

void DrawList::Command(TextureId texture, const Rect* clip, std::uint32_t indexCount) {
    bool clipped = clip != nullptr;
    if (!commands.empty()) {
        DrawCommand& last = commands.back();
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == *clip)) {
            last.indexCount += indexCount;
            return;
        }
    }
    DrawCommand c;
    c.texture = texture;
    c.firstIndex = static_cast<std::uint32_t>(indices.size()) - indexCount;
    c.indexCount = indexCount;
    c.clipped = clipped;
    if (clip) c.clip = *clip;
    commands.push_back(c);
}

void DrawList::AddQuad(TextureId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                       const Rect* clip) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, color});
    const std::uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), idx, idx + 6);
    Command(texture, clip, 6);
}

void DrawList::AddFan(TextureId texture, std::uint32_t firstVertex, std::uint32_t count, const Rect* clip) {
    if (count < 3) return;
    for (std::uint32_t i = 1; i + 1 < count; ++i) {
        indices.push_back(firstVertex);
        indices.push_back(firstVertex + i);
        indices.push_back(firstVertex + i + 1);
    }
    Command(texture, clip, (count - 2) * 3);
}

std::uint64_t DrawList::Hash() const {
    // FNV-1a over the raw bytes: equal lists give equal hashes, which is all the redraw test needs.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(vertices.data(), vertices.size() * sizeof(Vertex));
    mix(indices.data(), indices.size() * sizeof(std::uint32_t));
    for (const auto& c : commands) {
        mix(&c.texture, sizeof c.texture);
        mix(&c.indexCount, sizeof c.indexCount);
        mix(&c.clipped, sizeof c.clipped);
        mix(&c.clip, sizeof c.clip);
    }
    mix(&clearColor, sizeof clearColor);
    return h | 1;  // never 0, which means "draw anyway"
}

}  // namespace engine
