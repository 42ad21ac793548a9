// Asset: base of everything the resource store loads by name (pictures, fonts, clips,
// texts, layouts, animation data). Assets are owned by the store and live as long as it;
// components hold plain const pointers to them.
#pragma once

#include <string>

namespace engine {

enum class AssetKind { Sprite, Font, AudioClip, TextAsset, Layout, AnimationClip, AnimatorController };

class Asset {
public:
    virtual ~Asset() = default;
    virtual AssetKind Kind() const = 0;
    std::string name;  // the name it was loaded by, e.g. "flags/FR"
};

template <AssetKind K>
class AssetOf : public Asset {
public:
    static constexpr AssetKind kKind = K;
    AssetKind Kind() const override { return K; }
};

}  // namespace engine
