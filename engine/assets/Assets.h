// The basic asset types: pictures, fonts, sound clips and text files.
#pragma once

#include <string>

#include "engine/assets/Asset.h"
#include "engine/platform/Backend.h"

namespace engine {

class Sprite : public AssetOf<AssetKind::Sprite> {
public:
    TextureId texture = 0;
    int width = 0, height = 0;  // pixels
    // Nine-slice borders in pixels: left, bottom, right, top (from the picture's .json sidecar).
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f; }
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
};

class Font : public AssetOf<AssetKind::Font> {
public:
    FontId id = 0;
};

class AudioClip : public AssetOf<AssetKind::AudioClip> {
public:
    AudioClipId id = 0;
    float length = 0;  // seconds, read from the file's headers; 0 when unknown
};

class TextAsset : public AssetOf<AssetKind::TextAsset> {
public:
    std::string text;
};

}  // namespace engine
