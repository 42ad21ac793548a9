#include "engine/backend/sdl/SdlPictures.h"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/assets/PictureFile.h"
#include "engine/backend/sdl/PngCodec.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Decoded picture pixels kept; past it the pictures drawn longest ago are dropped.
constexpr std::size_t kPictureBudget = std::size_t{24} << 20;
// Pictures decode at no less than this long side (or the file's), so small pop-in zooms do
// not decode them again and again.
constexpr int kMinPictureSide = 256;
// Stretched pictures up to this many texels keep them (a nine-slice's card is 128 x 128).
constexpr int kMaxKeptTexels = 256 * 256;
constexpr std::size_t kMaxPictureParts = 16;
// Textures of earlier sizes kept for each picture (see Picture::spares).
constexpr std::size_t kMaxSpares = 3;

// Whether no texel lets anything under it show through (a full-screen backdrop, say).
bool IsOpaque(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->Amask == 0) return true;
    if (f->BytesPerPixel != 4) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & f->Amask) != f->Amask) return false;
    }
    return true;
}

// Where a picture's copy at half its size would be: flags/FR.png -> flags/FR.half.png.
std::string HalfFile(const std::string& file) {
    constexpr std::string_view png = ".png";
    if (file.size() <= png.size() || file.compare(file.size() - png.size(), png.size(), png) != 0) return {};
    return file.substr(0, file.size() - png.size()) + ".half.png";
}
}  // namespace

TextureId SdlTextures::Take() {
    if (!free.empty()) {
        const TextureId id = free.back();
        free.pop_back();
        return id;
    }
    byId.push_back(nullptr);
    return static_cast<TextureId>(byId.size() - 1);
}

void SdlTextures::Release(TextureId id) {
    SDL_DestroyTexture(byId[id]);
    byId[id] = nullptr;
    free.push_back(id);
}

SdlPictures::SdlPictures(SdlTextures& t, std::function<void(TextureId)> onChange)
    : textures(t), changed(std::move(onChange)) {}

void SdlPictures::Open(SDL_Renderer* r, bool keepFileSize) {
    renderer = r;
    fileSize = keepFileSize;
}

TextureId SdlPictures::Add(const std::filesystem::path& png, int& width, int& height) {
    // Only the header now; the pixels when the picture is first drawn, at the size drawn.
    Picture p;
    if (!ReadPngSize(png, p.width, p.height)) {
        width = height = 0;
        return 0;
    }
    width = p.width;
    height = p.height;
    p.file = png.string();
    const TextureId id = textures.Take();
    pictures[id] = std::move(p);
    return id;
}

SdlPictures::Picture* SdlPictures::Find(TextureId id) {
    auto it = pictures.find(id);
    return it == pictures.end() ? nullptr : &it->second;
}

const SdlPictures::Picture* SdlPictures::Find(TextureId id) const {
    auto it = pictures.find(id);
    return it == pictures.end() ? nullptr : &it->second;
}

SdlPictures::Picture* SdlPictures::Drawn(TextureId id, unsigned long long frame) {
    Picture* p = id != 0 ? Find(id) : nullptr;
    if (p && p->needFrame != frame) {
        p->needFrame = frame;
        p->needW = p->needH = 0;
        p->stretchedW = p->stretchedH = false;
        p->lastUse = frame;
        drawn.push_back(id);
    }
    return p;
}

void SdlPictures::NoteSize(Picture& p, const DrawnTriangle& t) {
    // Window pixels per whole texture along u and v: how big the picture is drawn.
    const float e1x = t.xyuv[1][0] - t.xyuv[0][0], e1y = t.xyuv[1][1] - t.xyuv[0][1];
    const float e2x = t.xyuv[2][0] - t.xyuv[0][0], e2y = t.xyuv[2][1] - t.xyuv[0][1];
    const float d1u = t.xyuv[1][2] - t.xyuv[0][2], d1v = t.xyuv[1][3] - t.xyuv[0][3];
    const float d2u = t.xyuv[2][2] - t.xyuv[0][2], d2v = t.xyuv[2][3] - t.xyuv[0][3];
    const float det = d1u * d2v - d2u * d1v;
    const float area = std::fabs(e1x * e2y - e2x * e1y);
    if (std::fabs(det) <= 1e-9f || area <= 1e-3f) return;
    const float du = std::hypot(e1x * d2v - e2x * d1v, e1y * d2v - e2y * d1v) / std::fabs(det);
    const float dv = std::hypot(e2x * d1u - e1x * d2u, e2y * d1u - e1y * d2u) / std::fabs(det);
    // A part stretched past the file's pixels (the middle of a nine-slice) says nothing about
    // the resolution it needs; the borders do.
    if (du <= static_cast<float>(p.width) * 1.01f)
        p.needW = std::max(p.needW, du);
    else
        p.stretchedW = true;
    if (dv <= static_cast<float>(p.height) * 1.01f)
        p.needH = std::max(p.needH, dv);
    else
        p.stretchedH = true;
}

bool SdlPictures::Upload(TextureId id, SDL_Surface* s, const std::string& error) {
    Picture& p = pictures[id];
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(renderer, s) : nullptr;
    const int w = s ? s->w : 0, h = s ? s->h : 0;
    const bool oldOpaque = p.opaque, oldTexels = !p.texels.empty();
    p.opaque = t && IsOpaque(s);
    p.texels.clear();
    p.parts.clear();
    if (t && (p.stretchedW || p.stretchedH) && w * h <= kMaxKeptTexels) {
        p.texels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        const bool locked = SDL_MUSTLOCK(s) && SDL_LockSurface(s) == 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto* px = static_cast<const std::uint8_t*>(s->pixels) +
                                 static_cast<std::ptrdiff_t>(y) * s->pitch + x * s->format->BytesPerPixel;
                std::uint32_t v = 0;
                std::memcpy(&v, px, s->format->BytesPerPixel);
                SDL_Color c;
                SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
                std::memcpy(&p.texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x)],
                            &c, sizeof c);
            }
        if (locked) SDL_UnlockSurface(s);
    }
    if (s && !t) Log::Warning(p.file + ": picture not uploaded (" + SDL_GetError() + ")");
    if (!s) Log::Warning(error);
    SDL_FreeSurface(s);
    if (!t) {
        p.broken = true;  // drawn as nothing from now on, warned once
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_Texture*& slot = textures.byId[id];
    if (slot) {
        if (p.texels.empty() && !oldTexels && !p.floorSized && p.textureW > 0 && p.textureH > 0) {
            p.spares.push_back({slot, p.textureW, p.textureH, oldOpaque});
            if (p.spares.size() > kMaxSpares) {
                SDL_DestroyTexture(p.spares.front().texture);
                bytes -= static_cast<std::size_t>(p.spares.front().w) *
                         static_cast<std::size_t>(p.spares.front().h) * 4;
                p.spares.erase(p.spares.begin());
            }
            bytes += static_cast<std::size_t>(p.textureW) * static_cast<std::size_t>(p.textureH) * 4;
        } else {
            SDL_DestroyTexture(slot);
        }
        // Same id and coordinates, new pixels: the diff of triangles cannot see it.
        repainted.push_back(id);
        p.floorSized = false;
    }
    slot = t;
    changed(id);
    bytes -= p.bytes;
    p.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    bytes += p.bytes;
    p.textureW = w;
    p.textureH = h;
    return true;
}

void SdlPictures::DropSpares(Picture& p) {
    for (const Picture::Spare& s : p.spares) {
        SDL_DestroyTexture(s.texture);
        bytes -= static_cast<std::size_t>(s.w) * static_cast<std::size_t>(s.h) * 4;
    }
    p.spares.clear();
}

void SdlPictures::DropAllSpares() {
    for (auto& [id, p] : pictures) DropSpares(p);
}

bool SdlPictures::Picture::FlatColor(const SDL_Rect& r, std::uint32_t& rgba) {
    if (texels.empty() || r.x < 0 || r.y < 0 || r.x + r.w > textureW || r.y + r.h > textureH) return false;
    for (const Part& q : parts)
        if (q.x == r.x && q.y == r.y && q.w == r.w && q.h == r.h) return rgba = q.rgba, q.flat;
    const std::uint32_t* row = texels.data() + static_cast<std::ptrdiff_t>(r.y) * textureW + r.x;
    const std::uint32_t first = row[0];
    bool flat = true;
    for (int y = 0; y < r.h && flat; ++y, row += textureW)
        for (int x = 0; x < r.w && flat; ++x) flat = row[x] == first;
    // A nine-slice has a handful of parts; a picture drawn in many pieces is not looked at again.
    if (parts.size() < kMaxPictureParts) parts.push_back({r.x, r.y, r.w, r.h, flat, first});
    rgba = first;
    return flat;
}

bool SdlPictures::UseSpare(TextureId id, Picture& p, int w, int h) {
    for (Picture::Spare& s : p.spares)
        if (s.w == w && s.h == h) {
            std::swap(s.texture, textures.byId[id]);
            changed(id);
            std::swap(s.opaque, p.opaque);
            std::swap(s.w, p.textureW);
            std::swap(s.h, p.textureH);
            p.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
            repainted.push_back(id);
            return true;
        }
    return false;
}

void SdlPictures::Realize() {
    struct Job {
        TextureId id;
        int w, h;
        SDL_Surface* surface;
        std::string error;
        std::string file;
    };
    std::vector<Job> jobs;
    repainted.clear();
    settling = false;
    for (TextureId id : drawn) {
        Picture& p = pictures[id];
        if (p.broken) continue;
        // Stretched parts (nine-slices): the file's pixels, so the borders stay whole texels.
        // Otherwise the size drawn, so that the blitters copy it one to one; the file's own
        // size when it is drawn nearly that big (or asked for).
        const bool degenerate = p.needW < 0.5f || p.needH < 0.5f;  // drawn with no area (a zoom from 0)
        int w = std::clamp(static_cast<int>(std::lround(p.needW)), 1, p.width);
        int h = std::clamp(static_cast<int>(std::lround(p.needH)), 1, p.height);
        const int fileLong = std::max(p.width, p.height);
        if (fileSize || p.stretchedW || p.stretchedH || std::max(w, h) * 100 >= fileLong * 85)
            w = p.width, h = p.height;
        else if (degenerate && textures.byId[id])
            continue;
        if (!textures.byId[id]) {
            // First sight, maybe while it zooms in: not smaller than a useful size.
            const int floor = std::min(fileLong, kMinPictureSide);
            p.floorSized = std::max(w, h) < floor && !p.stretchedW && !p.stretchedH;
            if (p.floorSized) {
                const double k = static_cast<double>(floor) / fileLong;
                w = std::max(1, static_cast<int>(std::lround(p.width * k)));
                h = std::max(1, static_cast<int>(std::lround(p.height * k)));
            }
            jobs.push_back({id, w, h, nullptr, {}, {}});
        } else if (w != p.textureW || h != p.textureH) {
            // Drawn at another size (a zoom, a bigger card): decode again once the size has
            // held for a few frames, never while it animates.
            if (w == p.wantedW && h == p.wantedH) {
                if (++p.wantedFrames == 3 && !UseSpare(id, p, w, h))
                    jobs.push_back({id, w, h, nullptr, {}, {}});
            } else {
                p.wantedW = w;
                p.wantedH = h;
                p.wantedFrames = 1;
            }
            settling = settling || p.wantedFrames < 3;
        }
    }
    if (jobs.empty()) return;
    // A new screen brings several pictures at once: decode them on a few short-lived threads
    // (a PNG takes milliseconds); textures are made here, on the drawing thread, each as soon
    // as its picture is decoded, so that only a few decoded copies exist at any time.
    for (Job& j : jobs) {  // the helpers never touch the map
        Picture& p = pictures[j.id];
        j.file = p.file;
        if (fileSize) continue;
        const std::string half = HalfFile(p.file);
        if (!p.halfLooked) {
            p.halfLooked = true;
            if (!half.empty() && !ReadPngSize(half, p.halfW, p.halfH)) p.halfW = p.halfH = 0;
        }
        if (p.halfW > 0 && j.w <= p.halfW && j.h <= p.halfH) j.file = half;
    }
    std::atomic<std::size_t> next{0};
    std::mutex readyLock;
    std::vector<std::size_t> ready, uploading;
    auto help = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            j.surface = DecodePng(j.file, j.w, j.h, j.error);
            const std::lock_guard<std::mutex> hold(readyLock);
            ready.push_back(i);
        }
    };
    auto uploadReady = [&] {
        {
            const std::lock_guard<std::mutex> hold(readyLock);
            uploading.swap(ready);
        }
        for (std::size_t i : uploading) Upload(jobs[i].id, jobs[i].surface, jobs[i].error);
        uploading.clear();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t helpers = jobs.size() < 3 ? 0 : std::min<std::size_t>({jobs.size() - 1, cores - 1, 2});
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(help);
    for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();) {
        Job& j = jobs[i];
        Upload(j.id, DecodePng(j.file, j.w, j.h, j.error), j.error);
        uploadReady();
    }
    for (std::thread& t : threads) t.join();
    uploadReady();
#ifdef __GLIBC__
    // The decoded copies are gone; give their pages back (the helpers' heaps keep them otherwise).
    malloc_trim(0);
#endif
}

void SdlPictures::Trim(unsigned long long frame) {
    if (bytes <= kPictureBudget) return;
    // Spares go first: then the same pictures are dropped as if none had been kept.
    DropAllSpares();
    if (bytes <= kPictureBudget) return;
    std::vector<std::pair<unsigned long long, TextureId>> old;
    for (auto& [id, p] : pictures)
        if (textures.byId[id] && p.lastUse < frame) old.emplace_back(p.lastUse, id);
    std::sort(old.begin(), old.end());
    for (const auto& [use, id] : old) {
        if (bytes <= kPictureBudget * 3 / 4) break;
        Picture& p = pictures[id];
        DropSpares(p);
        SDL_DestroyTexture(textures.byId[id]);
        textures.byId[id] = nullptr;
        changed(id);
        bytes -= p.bytes;
        p.bytes = 0;
        p.textureW = p.textureH = 0;
    }
}

void SdlPictures::DropAll() {
    for (auto& [id, p] : pictures) {
        DropSpares(p);
        if (textures.byId[id]) SDL_DestroyTexture(textures.byId[id]);
        textures.byId[id] = nullptr;
        changed(id);
        p.bytes = 0;
        p.textureW = p.textureH = 0;
    }
    bytes = 0;
}

}  // namespace engine
