#include "engine/backend/common/TextLineCache.h"

namespace engine {

const TextLineCache::Line* TextLineCache::Find(FontId font, bool rightToLeft, int pixels,
                                               std::string_view utf8, unsigned long long frame) {
    key.clear();
    key += std::to_string(font);
    key += rightToLeft ? 'r' : ':';
    key += std::to_string(pixels);
    key += ':';
    key.append(utf8);
    auto it = lines.find(key);
    if (it == lines.end()) return nullptr;
    it->second.lastUse = frame;
    return &it->second;
}

const TextLineCache::Line& TextLineCache::Keep(TextureId texture, int width, int height,
                                               unsigned long long frame) {
    return lines.insert_or_assign(key, Line{texture, width, height, frame}).first->second;
}

}  // namespace engine
