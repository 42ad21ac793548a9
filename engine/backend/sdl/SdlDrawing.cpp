// SdlBackend's drawing of a frame: the list flattened into window-pixel triangles, the quads
// the blitters can draw found, the backdrop composited, and the frame drawn whole or inside
// the regions that changed.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/backend/sdl/SdlDrawing.h"

namespace engine {

using sdldraw::Byte;
using sdldraw::kCanvasH;
using sdldraw::kCanvasW;

namespace {
// A texel channel times a tint channel, as SDL's blitters round it.
Uint8 Mul255(Uint8 a, Uint8 b) {
    // The division truncates: a texel of 200 under a tint of 128 gives 25600 / 255 = 100. A factor
    // of 255 leaves the other one unchanged.
    return static_cast<Uint8>(static_cast<unsigned>(a) * b / 255);
}

// Whether rectangle a holds all of rectangle b.
bool Covers(const SDL_Rect& a, const SDL_Rect& b) {
    // Right and bottom edges are exclusive and equality counts, so a rectangle covers itself.
    return a.x <= b.x && a.y <= b.y && a.x + a.w >= b.x + b.w && a.y + a.h >= b.y + b.h;
}
}  // namespace

// Must run before DirtyRegions, which compares `triangles`, and before a partial Draw, which looks
// up commandBoxes by command number. That is why a box is pushed even for a command without
// triangles.
void SdlBackend::Flatten(const DrawList& list, const Viewport& v) {
    triangles.clear();
    commandBoxes.clear();
    pictures.BeginFrame();
    const float inf = std::numeric_limits<float>::infinity();
    for (const DrawCommand& c : list.commands) {
        // The box starts inside out, so a command without triangles keeps x1 at minus infinity.
        // Draw then finds it left of whatever area it redraws and skips it.
        DirtyBox box{inf, inf, -inf, -inf};
        SdlPictures::Picture* pic = pictures.Drawn(c.texture, frameCounter);
        // Indices left over after the last whole triangle are ignored: with indexCount 7 the loop
        // runs for i = 0 and 3 and drops the seventh index.
        for (std::uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
            DrawnTriangle t;
            // Zeroing the whole struct also sets its padding and the clip of an unclipped command,
            // so triangles built from the same values hold the same bytes.
            std::memset(&t, 0, sizeof t);
            t.texture = c.texture;
            t.clipped = c.clipped ? 1 : 0;
            if (c.clipped)
                t.clip[0] = c.clip.x, t.clip[1] = c.clip.y, t.clip[2] = c.clip.width,
                t.clip[3] = c.clip.height;
            for (int k = 0; k < 3; ++k) {
                const Vertex& s =
                    list.vertices[list.indices[c.firstIndex + i + static_cast<std::uint32_t>(k)]];
                // Canvas units become window pixels here: at scale 0.5 with an offset of 30,
                // canvas x 200 lands at 130. The clip stored above stays in canvas units.
                const float x = s.x * v.scale + v.x, y = s.y * v.scale + v.y;
                t.xyuv[k][0] = x, t.xyuv[k][1] = y, t.xyuv[k][2] = s.u, t.xyuv[k][3] = s.v;
                t.rgba[k][0] = Byte(s.color.r), t.rgba[k][1] = Byte(s.color.g),
                t.rgba[k][2] = Byte(s.color.b), t.rgba[k][3] = Byte(s.color.a);
                box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
                box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
            }
            if (pic) SdlPictures::NoteSize(*pic, t);
            triangles.push_back(t);
        }
        // The clip is converted to window pixels first, because the box already is. Triangles
        // spanning 100 to 300 under a clip of 0 to 200 leave a box of 100 to 200.
        if (c.clipped) {
            box.x0 = std::max(box.x0, c.clip.x * v.scale + v.x),
            box.y0 = std::max(box.y0, c.clip.y * v.scale + v.y);
            box.x1 = std::min(box.x1, c.clip.xMax() * v.scale + v.x),
            box.y1 = std::min(box.y1, c.clip.yMax() * v.scale + v.y);
        }
        commandBoxes.push_back(box);
    }
}

// Reads the blits of this frame, so ClassifyQuads has to run first, and Flatten before it for the
// triangles. The result stays in `planner`.
void SdlBackend::DirtyRegions(int outputW, int outputH) {
    scaledCopies.clear();
    for (const Blit& blit : blits)
        if (blit.scaled) {
            const SDL_Rect& r = blit.dst;
            // Width and height become exclusive far edges: x 10 with width 20 gives a box from 10
            // to 30.
            scaledCopies.push_back({static_cast<float>(r.x), static_cast<float>(r.y),
                                    static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h)});
        }
    planner.Plan(shownTriangles, triangles, pictures.Repainted(), scaledCopies, outputW, outputH);
}

// Expects vertexBuffer to hold this list's vertices as SDL_Vertex in window pixels, and
// indexBuffer its indices at the same positions as in the list. A quad rejected by a test below is
// not lost: DrawOne draws whatever lies between blits as triangles.
void SdlBackend::ClassifyQuads(const DrawList& list) {
    // Quads that are upright rectangles of one colour go to the blitters, which are many
    // times faster on the CPU than the triangle rasteriser; the rest stay triangles.
    blits.clear();
    blitRanges.clear();
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(vertexBuffer.data());
    for (const DrawCommand& c : list.commands) {
        // Pushed before the tests that skip a command, so entry n belongs to command n even when
        // it has no blits. With the accelerated renderer all the ranges are empty and everything
        // is drawn as triangles.
        blitRanges.push_back(static_cast<std::uint32_t>(blits.size()));
        if (!software || !quadCopies) continue;
        SDL_Texture* tex = textures.At(c.texture);
        if (c.texture != 0 && !tex) continue;  // nothing to draw
        int texW = 0, texH = 0;
        if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
        const std::uint32_t last = c.firstIndex + c.indexCount;
        // Quads are looked for in steps of six indices from the command's first one. A quad that
        // follows a lone triangle is therefore out of step and stays triangles, as do fewer than
        // six indices at the end.
        for (std::uint32_t i = c.firstIndex; i + 6 <= last; i += 6) {
            const int* ix = indexBuffer.data() + i;
            // AddQuad's pattern: (a, b, c), (a, c, d).
            if (ix[3] != ix[0] || ix[4] != ix[2]) continue;
            // The corners in order a, b, c, d; d appears just once in the pattern, as the last
            // index.
            const SDL_Vertex* q[4] = {&verts[ix[0]], &verts[ix[1]], &verts[ix[2]], &verts[ix[5]]};
            bool same = true;
            // A gradient or a fade across the quad needs colours mixed per pixel, which a blit
            // with a single tint cannot give, so such a quad stays triangles.
            for (int k = 1; k < 4 && same; ++k)
                same = std::memcmp(&q[k]->color, &q[0]->color, sizeof(SDL_Color)) == 0;
            if (!same) continue;
            float x0 = q[0]->position.x, x1 = x0, y0 = q[0]->position.y, y1 = y0;
            for (int k = 1; k < 4; ++k) {
                x0 = std::min(x0, q[k]->position.x), x1 = std::max(x1, q[k]->position.x);
                y0 = std::min(y0, q[k]->position.y), y1 = std::max(y1, q[k]->position.y);
            }
            // Upright: every corner on the bounding box's corners, u following x and v following y.
            bool upright = true;
            float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
            // This pass notes one u for each side and one v for top and bottom, a later corner
            // overwriting an earlier one. The next pass checks that all four corners agree with
            // them, so a picture turned by 90 degrees, whose u changes from top to bottom, is
            // rejected there.
            for (int k = 0; k < 4 && upright; ++k) {
                const bool left = q[k]->position.x == x0, top = q[k]->position.y == y0;
                upright = (left || q[k]->position.x == x1) && (top || q[k]->position.y == y1);
                (left ? u0 : u1) = q[k]->tex_coord.x;
                (top ? v0 : v1) = q[k]->tex_coord.y;
            }
            for (int k = 0; k < 4 && upright; ++k) {
                const bool left = q[k]->position.x == x0, top = q[k]->position.y == y0;
                upright = q[k]->tex_coord.x == (left ? u0 : u1) && q[k]->tex_coord.y == (top ? v0 : v1);
            }
            if (!upright || x1 <= x0 || y1 <= y0) continue;
            Blit b{};
            b.index = i;
            b.color = q[0]->color;
            // The edges are rounded, not the width, so that neighbours sharing an edge still meet:
            // 10.4 to 20.6 becomes 10 to 21, and a quad starting at 20.6 starts at 21 too.
            b.dst = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
            b.dst.w = static_cast<int>(std::lround(x1)) - b.dst.x;
            b.dst.h = static_cast<int>(std::lround(y1)) - b.dst.y;
            // A sliver can round away: 10.1 to 10.4 gives 10 for both edges and a width of 0. It
            // is left to the triangles.
            if (b.dst.w <= 0 || b.dst.h <= 0) continue;
            if (tex) {
                if (u1 < u0 || v1 < v0) continue;  // mirrored
                // Texture coordinates are fractions of the whole texture: u from 0.25 to 0.75 of a
                // texture 200 wide is 100 texels starting at texel 50.
                const float sx = u0 * static_cast<float>(texW), sy = v0 * static_cast<float>(texH);
                const float sw = (u1 - u0) * static_cast<float>(texW),
                            sh = (v1 - v0) * static_cast<float>(texH);
                b.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                         static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
                // Only whole texels: a fraction would shift the picture by part of a pixel.
                if (std::fabs(sx - static_cast<float>(b.src.x)) > 0.01f ||
                    std::fabs(sy - static_cast<float>(b.src.y)) > 0.01f ||
                    std::fabs(sw - static_cast<float>(b.src.w)) > 0.01f ||
                    std::fabs(sh - static_cast<float>(b.src.h)) > 0.01f || b.src.w <= 0 || b.src.h <= 0)
                    continue;
                // One texel more or less than the pixels: copy it one to one.
                std::uint32_t texel = 0;
                // The size on screen gives way to the source here: 539 texels on 540 pixels are
                // drawn 539 wide. On a canvas 540 wide such a copy no longer passes Covers, so
                // FirstVisible does not treat it as hiding what is below.
                if (std::abs(b.src.w - b.dst.w) <= 1 && std::abs(b.src.h - b.dst.h) <= 1) {
                    b.dst.w = b.src.w;
                    b.dst.h = b.src.h;
                } else if (SdlPictures::Picture* pic = pictures.Find(c.texture);
                           pic && pic->FlatColor(b.src, texel)) {
                    // Every sample is the same texel: the blitter's sum, tint and blend done once.
                    SDL_Color t;
                    // Copies the texel byte by byte, so FlatColor has to deliver its channels in
                    // the order of SDL_Color: r, g, b, a.
                    std::memcpy(&t, &texel, sizeof t);
                    b.color = {Mul255(t.r, b.color.r), Mul255(t.g, b.color.g), Mul255(t.b, b.color.b),
                               Mul255(t.a, b.color.a)};
                    // Makes DrawOne and Backdrop call Fill although the command has a texture. The
                    // tint is already multiplied into the colour and must not be applied again.
                    b.fill = true;
                } else {
                    // DirtyRegions passes the places of these copies to the planner, and DrawOne
                    // keeps blending on for them even if the picture is opaque.
                    b.scaled = true;
                }
            }
            blits.push_back(b);
        }
    }
    // The closing entry lets command n read its end from blitRanges[n + 1], the last command
    // included. FirstVisible checks for this extra entry before it relies on the ranges.
    blitRanges.push_back(static_cast<std::uint32_t>(blits.size()));
}

// Pixels are counted inside statsClip, or for the whole rectangle when it is null. A call that the
// clip hides completely still counts as a call, with 0 pixels.
void SdlBackend::Count(DrawPath path, const SDL_Rect& r) {
    SDL_Rect seen = r;
    if (statsClip && !SDL_IntersectRect(&r, statsClip, &seen)) seen = {0, 0, 0, 0};
    ++stats.calls[path];
    stats.pixels[path] += static_cast<long long>(seen.w) * seen.h;
}

void SdlBackend::Fill(const SDL_Rect& r, SDL_Color c) {
    if (drawStats) Count(c.a == 255 ? kFillOpaque : kFillBlend, r);
    // Blending an opaque colour gives the colour itself; without blending SDL fills whole
    // rows at memory speed instead of mixing each pixel. Triangles without a texture blend
    // by the draw mode, so it is set back at once.
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    // A translucent fill sets no blend mode itself: it relies on the renderer's draw mode already
    // being BLEND, the state the opaque path below returns to.
    if (c.a != 255) {
        SDL_RenderFillRect(renderer, &r);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &r);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Keeps the order of the list while switching between two ways of drawing, since blended shapes
// depend on what lies under them. For indices 0 to 23 with blits at 6 and 18, it draws triangles 0
// to 5, the blit, triangles 12 to 17, then the second blit, and the last flush finds nothing left.
void SdlBackend::DrawOne(std::size_t n, const DrawCommand& c, SDL_Texture* tex, int vertexCount,
                         std::uint32_t firstBlit, std::uint32_t firstIndex) {
    const auto* verts = reinterpret_cast<const SDL_Vertex*>(vertexBuffer.data());
    // firstBlit counts through the blits of the whole frame, so the 0 passed for later commands
    // has no effect. Without ranges for this command both ends are 0 and it is drawn entirely as
    // triangles.
    const std::uint32_t from = n + 1 < blitRanges.size() ? std::max(blitRanges[n], firstBlit) : 0;
    const std::uint32_t to = n + 1 < blitRanges.size() ? blitRanges[n + 1] : 0;
    // start of the triangles not drawn yet
    std::uint32_t pending = std::max(c.firstIndex, firstIndex);
    // Stays false when `pictures` does not know the texture, which means the copy is blended.
    bool opaque = false;
    if (tex && to > from)
        if (const SdlPictures::Picture* pic = pictures.Find(c.texture)) opaque = pic->opaque;
    // Draws the triangles from `pending` up to `end` but does not move `pending`; the loop below
    // does that, stepping over the six indices of the blit.
    auto flush = [&](std::uint32_t end) {
        if (drawStats && end > pending) {
            // The triangles' bounds: an upper limit of the pixels they cover.
            for (std::uint32_t i = pending; i + 2 < end; i += 3) {
                float x0 = verts[indexBuffer[i]].position.x, x1 = x0;
                float y0 = verts[indexBuffer[i]].position.y, y1 = y0;
                for (std::uint32_t k = 1; k < 3; ++k) {
                    const SDL_FPoint& q = verts[indexBuffer[i + k]].position;
                    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y),
                    y1 = std::max(y1, q.y);
                }
                Count(kTriangles, {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                   static_cast<int>(y1 - y0)});
            }
        }
        if (end > pending)
            SDL_RenderGeometry(renderer, tex, verts, vertexCount, indexBuffer.data() + pending,
                               static_cast<int>(end - pending));
    };
    for (std::uint32_t k = from; k < to; ++k) {
        const Blit& b = blits[k];
        flush(b.index);
        pending = b.index + 6;
        if (tex && !b.fill) {
            SDL_SetTextureColorMod(tex, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(tex, b.color.a);
            // An opaque picture copied one to one untinted covers what is under it: copied
            // without blending, it is a plain copy of rows instead of a blend of each pixel.
            const bool plain = opaque && !b.scaled && b.color.r == 255 && b.color.g == 255 &&
                               b.color.b == 255 && b.color.a == 255;
            if (drawStats) Count(b.scaled ? kCopyScaled : plain ? kCopyOpaque : kCopyBlend, b.dst);
            // The blend mode belongs to the texture and outlasts this call, so it goes back to
            // BLEND right after the copy; otherwise a later translucent copy of the same picture
            // would overwrite what is under it.
            if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, tex, &b.src, &b.dst);
            if (plain) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        } else {
            Fill(b.dst, b.color);
        }
    }
    // Draws the triangles after the last blit, or the whole command when it has no blits.
    flush(c.firstIndex + c.indexCount);
    // The tint also stays with the texture, so it is returned to neutral for the next user of the
    // picture.
    if (tex && to > from) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
}

// Relies on the blits of this same list. If the ranges do not fit the number of commands, or no
// blit hides the canvas, it returns the very beginning with `hides` false, and nothing is left
// out.
SdlBackend::Start SdlBackend::FirstVisible(const DrawList& list, const SDL_Rect& canvasRect) const {
    // The last opaque upright copy over the whole canvas (a screen's backdrop over the game's)
    // hides everything drawn before it: that is not drawn at all.
    if (blitRanges.size() != list.commands.size() + 1) return {0, 0};
    // Searches from the top of the frame down, so the first match is the last hiding layer. With a
    // game picture, a screen picture and a small panel as blits 0, 1 and 2, it returns blit 1:
    // blit 0 is dropped, 1 and 2 are drawn.
    for (std::size_t n = list.commands.size(); n-- > 0;) {
        const DrawCommand& c = list.commands[n];
        // A clipped command is passed over because its clip may cut the copy short of the canvas,
        // even if the rectangle itself is large enough.
        if (c.clipped || blitRanges[n + 1] == blitRanges[n]) continue;
        if (c.texture != 0) {
            const SdlPictures::Picture* pic = pictures.Find(c.texture);
            if (!pic || !pic->opaque || !textures.At(c.texture)) continue;
        }
        for (std::uint32_t k = blitRanges[n + 1]; k-- > blitRanges[n];) {
            const Blit& b = blits[k];
            if (b.color.a == 255 && Covers(b.dst, canvasRect)) return {n, k, b.index, true};
        }
    }
    return {};
}

// Backdrop compares ids and texture pointers, which stay the same when just the pixels change, so
// such a change has to be reported here. Layers that are fills have a null texture and are
// skipped: their colour is part of the blit, which Backdrop compares.
void SdlBackend::ForgetBackdrop(TextureId id) {
    for (const Layer& l : backdrop)
        if (l.id == id && l.texture) backdropStale = true;
}

// Compositing may start at the hiding blit without clearing the target, because that blit is
// opaque over the whole canvas.
bool SdlBackend::Backdrop(const DrawList& list, const SDL_Rect& canvasRect, const Start& start,
                          Start& after) {
    if (!start.hides || !software) return false;
    // The layers: from the hiding copy on, blits over the whole canvas with nothing between them.
    backdropWanted.clear();
    backdropWantedBlits.clear();
    std::size_t n = start.command;
    std::uint32_t k = start.blit, index = start.index;
    while (n < list.commands.size()) {
        // `k` walks the blits and `index` the indices they use up, in step. When they disagree
        // there are triangles between two blits, and the run of layers ends.
        const DrawCommand& c = list.commands[n];
        if (c.clipped) break;
        if (k == blitRanges[n + 1]) {
            // A command is left behind only when its indices are used up too; remaining triangles
            // end the run. At the end of the list n equals the number of commands, so the loop in
            // Draw has nothing more to do.
            if (index != c.firstIndex + c.indexCount || ++n == list.commands.size()) break;
            k = blitRanges[n];
            index = list.commands[n].firstIndex;
            continue;
        }
        const Blit& b = blits[k];
        if (b.index != index || !Covers(b.dst, canvasRect)) break;
        // A null texture marks a layer drawn by Fill: a command without a texture, or a piece of a
        // picture that ClassifyQuads reduced to one colour.
        SDL_Texture* tex = c.texture != 0 && !b.fill ? textures.At(c.texture) : nullptr;
        backdropWanted.push_back({c.texture, tex});
        backdropWantedBlits.push_back(b);
        ++k;
        index += 6;
    }
    // One opaque copy costs what compositing it would save.
    if (backdropWanted.size() < 2) return false;
    after = {n, k, index, false};
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // Reuse needs the same window size and the same layers in the same order. A tint that is
    // fading changes its blit's colour, so the backdrop is composited again on such frames.
    bool same = !backdropStale && backdropTexture && w == backdropW && h == backdropH &&
                backdrop.size() == backdropWanted.size();
    for (std::size_t i = 0; i < backdrop.size() && same; ++i) {
        const Blit &p = backdropBlits[i], &q = backdropWantedBlits[i];
        same = backdrop[i].id == backdropWanted[i].id && backdrop[i].texture == backdropWanted[i].texture &&
               std::memcmp(&p.src, &q.src, sizeof p.src) == 0 &&
               std::memcmp(&p.dst, &q.dst, sizeof p.dst) == 0 &&
               std::memcmp(&p.color, &q.color, sizeof p.color) == 0 && p.fill == q.fill;
    }
    if (same) return true;
    if (!backdropTexture || w != backdropW || h != backdropH) {
        if (backdropTexture) SDL_DestroyTexture(backdropTexture);
        // The window surface's own format: blending into it gives the very pixels it would there.
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        backdropTexture =
            screen ? SDL_CreateTexture(renderer, screen->format->format, SDL_TEXTUREACCESS_TARGET, w, h)
                   : nullptr;
        backdropW = w;
        backdropH = h;
        if (!backdropTexture) return false;
        // Without blending, the copy in Draw replaces the window's pixels with the finished ones
        // instead of mixing them a second time.
        SDL_SetTextureBlendMode(backdropTexture, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer, backdropTexture) != 0) return false;
    // Set after the switch of target, so that it applies to the texture. Layers may reach past the
    // canvas, and Draw copies just the canvas part.
    SDL_RenderSetClipRect(renderer, &canvasRect);
    // Fill counts against statsClip, which describes a region of the window, so it is put aside
    // while drawing into the texture.
    SDL_Rect* clip = statsClip;
    statsClip = nullptr;
    for (std::size_t i = 0; i < backdropWanted.size(); ++i) {
        const Blit& b = backdropWantedBlits[i];
        if (SDL_Texture* tex = backdropWanted[i].texture) {
            SDL_SetTextureColorMod(tex, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(tex, b.color.a);
            SDL_RenderCopy(renderer, tex, &b.src, &b.dst);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        } else {
            Fill(b.dst, b.color);
        }
    }
    statsClip = clip;
    SDL_SetRenderTarget(renderer, nullptr);
    // Swapping records what the texture now holds and keeps both vectors' memory for the next
    // comparison.
    backdrop.swap(backdropWanted);
    backdropBlits.swap(backdropWantedBlits);
    backdropStale = false;
    return true;
}

void SdlBackend::Draw(const DrawList& list, const Viewport& v, const SDL_Rect* area) {
    SDL_Rect canvasRect{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                        static_cast<int>(std::lround(kCanvasW * v.scale)),
                        static_cast<int>(std::lround(kCanvasH * v.scale))};
    // Needs ClassifyQuads to have run for this list. `from` equals `start` unless Backdrop moves
    // it past the layers it took.
    const Start start = FirstVisible(list, canvasRect);
    Start from = start;
    const bool backdropReady = Backdrop(list, canvasRect, start, from);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // The letterbox bars lie outside the canvas, so a hiding copy does not spare them the
    // clearing: with a canvas 540 wide in a window 600 wide, a whole redraw still clears.
    const SDL_Rect whole{0, 0, w, h};
    // What an opaque copy over the canvas covers needs no clearing first.
    if (!start.hides || !Covers(canvasRect, area ? *area : whole)) {
        if (!area) {
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        } else {
            // SDL_RenderClear ignores the clip and would wipe the regions being kept, so a partial
            // redraw fills its area with black instead. The clip set here also confines the canvas
            // fill below.
            SDL_RenderSetClipRect(renderer, area);
            Fill(*area, {0, 0, 0, 255});
        }
    }
    // Without a hiding copy the branch above has always run, so the clip for this fill is already
    // set.
    if (!start.hides)
        Fill(canvasRect, {Byte(list.clearColor.r), Byte(list.clearColor.g), Byte(list.clearColor.b), 255});
    if (backdropReady) {
        // The backdrop texture has the window's size, so the same rectangle serves as source and
        // destination, and the clip confines the copy to the area.
        SDL_Rect clip = canvasRect;
        if (area && !SDL_IntersectRect(&canvasRect, area, &clip)) clip = {0, 0, 0, 0};
        SDL_RenderSetClipRect(renderer, &clip);
        statsClip = &clip;
        if (drawStats) Count(kCopyOpaque, canvasRect);
        statsClip = nullptr;
        SDL_RenderCopy(renderer, backdropTexture, &canvasRect, &canvasRect);
    }
    for (std::size_t n = from.command; n < list.commands.size(); ++n) {
        const DrawCommand& c = list.commands[n];
        SDL_Rect clip = canvasRect;
        // The origin rounds down and the size up: a clip at x 21, 31 wide, at scale 0.5 without
        // offset gives 10.5 and 15.5, hence pixel 10 and 16 pixels.
        if (c.clipped)
            clip = {static_cast<int>(std::floor(c.clip.x * v.scale + v.x)),
                    static_cast<int>(std::floor(c.clip.y * v.scale + v.y)),
                    static_cast<int>(std::ceil(c.clip.width * v.scale)),
                    static_cast<int>(std::ceil(c.clip.height * v.scale))};
        if (area) {
            // Skips commands that cannot touch the area before any call to SDL. The comparisons
            // are strict, so a box that merely touches the edge is still drawn.
            const DirtyBox& b = commandBoxes[n];
            if (b.x1 < static_cast<float>(area->x) || b.x0 > static_cast<float>(area->x + area->w) ||
                b.y1 < static_cast<float>(area->y) || b.y0 > static_cast<float>(area->y + area->h))
                continue;
            SDL_Rect both;
            if (!SDL_IntersectRect(&clip, area, &both)) continue;
            clip = both;
        }
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_Texture* tex = textures.At(c.texture);
        // Points at a local of this loop pass, so it must be null again before `clip` goes out of
        // scope.
        statsClip = &clip;
        // The blit and index to resume from belong to the first command drawn; the others start at
        // their own beginning.
        DrawOne(n, c, tex, static_cast<int>(list.vertices.size()), n == from.command ? from.blit : 0,
                n == from.command ? from.index : 0);
        statsClip = nullptr;
    }
    // Removes the last command's clip, which would otherwise confine whatever is drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
