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

}  // namespace engine
