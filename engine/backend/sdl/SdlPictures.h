// SdlPictures: the desktop's picture cache. A picture is known by its file's header when the
// game loads it; its pixels are decoded when it is first drawn, at the size it is drawn (never
// larger than the file, from the NAME.half.png copy when that is big enough), again when it
// is drawn at another size for a few frames, and dropped, least recently drawn first, past a
// memory budget. Textures of the sizes drawn just before are kept as spares while the budget
// allows. SdlBackend owns it and asks it each frame; SdlTextures holds the textures by id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/common/DirtyRegionPlanner.h"
#include "engine/platform/Backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// The textures draw commands name, by id (id 0 is "no texture"). Pictures and text lines
// share the ids, so an id freed by either serves the other.
struct SdlTextures {
    std::vector<SDL_Texture*> byId{nullptr};
    std::vector<TextureId> free;
    // A free id with no texture in it yet.
    TextureId Take();
    // Destroys the texture and frees its id.
    void Release(TextureId id);
    SDL_Texture* At(TextureId id) const { return id < byId.size() ? byId[id] : nullptr; }
};

class SdlPictures {
public:
    // A picture file known by its header; its texture exists only while it is drawn.
    struct Picture {
        std::string file;
        int width = 0, height = 0;       // the file's pixels
        int textureW = 0, textureH = 0;  // 0: not decoded
        std::size_t bytes = 0;
        unsigned long long lastUse = 0;    // frame
        unsigned long long needFrame = 0;  // frame the need was measured in
        float needW = 0, needH = 0;        // window pixels the whole picture covers this frame
        bool stretchedW = false, stretchedH = false;
        int wantedW = 0, wantedH = 0;  // a new size must hold a few frames before decoding again
        int wantedFrames = 0;
        bool broken = false;  // failed to decode: drawn as nothing, warned once
        bool opaque = false;  // every texel fully opaque: hides whatever lies under it
        // A small picture drawn stretched (a nine-slice) keeps its texels: a stretched part
        // of one colour is drawn as a fill, which is exact under any clip and several times
        // cheaper than the scaled blitter.
        std::vector<std::uint32_t> texels;  // RGBA, a byte each, as SDL_Color
        struct Part {
            int x, y, w, h;
            bool flat;
            std::uint32_t rgba;
        };
        std::vector<Part> parts;  // parts of the texture already looked at
        // Textures of the sizes drawn just before, kept while the budget allows: an animation
        // that goes back and forth between a few sizes (the hero's squash) decodes each once.
        struct Spare {
            SDL_Texture* texture;
            int w, h;
            bool opaque;
        };
        std::vector<Spare> spares;
        bool floorSized = false;  // decoded at first sight at the smallest useful size, not a size drawn
        // A copy at half the size made at build time (NAME.half.png beside the file), if any:
        // drawn no bigger than that, the picture decodes from the smaller file.
        bool halfLooked = false;
        int halfW = 0, halfH = 0;

        // The one colour every texel of the part has, if it has one (the picture keeps its texels).
        bool FlatColor(const SDL_Rect& part, std::uint32_t& rgba);
    };

    // `changed` hears of every picture whose texture is replaced or dropped.
    SdlPictures(SdlTextures& textures, std::function<void(TextureId)> changed);
    // Decodes with this renderer's textures; `fileSize` keeps every picture at its file's size.
    void Open(SDL_Renderer* renderer, bool fileSize);

    // Reads the header only; 0 when the file is no readable PNG.
    TextureId Add(const std::filesystem::path& png, int& width, int& height);
    Picture* Find(TextureId id);
    const Picture* Find(TextureId id) const;

    // Per frame: BeginFrame, then Drawn for each picture a command draws and NoteSize for each
    // of its triangles, then Realize before drawing and Trim after.
    void BeginFrame() { drawn.clear(); }
    // The picture as drawn in `frame` (null when `id` is no picture).
    Picture* Drawn(TextureId id, unsigned long long frame);
    // How big the picture is drawn by this triangle (window pixels per whole texture).
    static void NoteSize(Picture& p, const DrawnTriangle& t);
    // Decodes what this frame draws and has no texture of the size drawn yet.
    void Realize();
    // Past the budget, drops the pictures not drawn in `frame`, least recently drawn first.
    void Trim(unsigned long long frame);
    // Forgets every decoded picture; each decodes again when next drawn.
    void DropAll();
    // Destroys the spare textures (before the renderer goes).
    void DropAllSpares();

    // Pictures decoded again this frame at a new size: same coordinates, new pixels.
    const std::vector<TextureId>& Repainted() const { return repainted; }
    // Whether a picture is drawn at a size its texture does not have yet.
    bool Settling() const { return settling; }
    // Bytes of decoded picture pixels held now.
    std::size_t Bytes() const { return bytes; }

private:
    // Makes the texture of a decoded picture (surface consumed); on failure warns with `error`.
    bool Upload(TextureId id, SDL_Surface* surface, const std::string& error);
    void DropSpares(Picture& p);
    // Puts back the texture of size w x h the picture had before, if kept; true when it did.
    bool UseSpare(TextureId id, Picture& p, int w, int h);

    SdlTextures& textures;
    std::function<void(TextureId)> changed;
    SDL_Renderer* renderer = nullptr;
    bool fileSize = false;
    std::unordered_map<TextureId, Picture> pictures;
    std::vector<TextureId> drawn;      // pictures drawn this frame
    std::vector<TextureId> repainted;  // pictures decoded again this frame, at a new size
    std::size_t bytes = 0;
    bool settling = false;
};

}  // namespace engine
