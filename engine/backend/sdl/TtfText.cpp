/*
 * Cuts a line of UTF-8 into runs and measures or draws them one after another. Runs does the
 * splitting and ordering for Measure, Render and VisualRuns; Prepare then sets up the run's face
 * just before SDL_ttf is called. Sized faces come from the cache in Face, which may resize one it
 * handed out earlier, so a face pointer is good only until a later Face call for another size.
 * Fonts have to be added before they are named in a chain, because SetChain drops ids it does not
 * know.
 */
#include "engine/backend/sdl/TtfText.h"

#include <fribidi.h>

#include <algorithm>

#include "engine/ui/TextSegments.h"

namespace engine {

namespace {
// Faces kept open per font; older sizes are reused by resizing.
constexpr std::size_t kFacesPerFont = 4;
}  // namespace

// The cached faces are owned here, so the object has to go before TTF_Quit is called.
TtfText::~TtfText() {
    for (const Open& f : faces) TTF_CloseFont(f.face);
}

FontId TtfText::Add(const std::string& file) {
    // Opened only to learn whether the file is a font; Face opens it again at the sizes that are
    // asked for.
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 16);
    if (!probe) return 0;
    TTF_CloseFont(probe);
    files.push_back(file);
    // The list starts with one entry for id 0, so the first font added gets id 1 and 0 stays free
    // to mean failure.
    return static_cast<FontId>(files.size() - 1);
}

void TtfText::SetChain(FontId font, std::vector<FontId> chain) {
    if (font == 0 || font >= files.size()) return;
    if (chains.size() < files.size()) chains.resize(files.size());
    // An unknown id left in the chain would be turned into font 1 by Face and win characters it
    // was never meant to draw.
    chain.erase(
        std::remove_if(chain.begin(), chain.end(), [&](FontId f) { return f == 0 || f >= files.size(); }),
        chain.end());
    // Keeps a set chain from being empty, which Chain reads as not set. For font 1, {2, 3} becomes
    // {2, 3, 1}.
    if (std::find(chain.begin(), chain.end(), font) == chain.end()) chain.push_back(font);
    chains[font] = std::move(chain);
}

FontId TtfText::Known(FontId font) const {
    // With no font loaded the answer is 0, for which Face returns nullptr.
    if (font == 0 || font >= files.size()) return files.size() > 1 ? 1 : 0;
    return font;
}

const std::vector<FontId>& TtfText::Chain(FontId font) {
    if (chains.size() < files.size()) chains.resize(files.size());
    // The reference points into chains and holds until that vector grows. Callers pass an id
    // through Known first, so the index is in range.
    std::vector<FontId>& chain = chains[font];
    if (chain.empty()) chain.push_back(font);
    return chain;
}

TTF_Font* TtfText::Face(FontId font, int px) {
    font = Known(font);
    if (font == 0) return nullptr;
    px = std::max(1, px);
    Open* oldest = nullptr;
    std::size_t open = 0;
    // Serves as a clock: the face with the smallest lastUse has gone unused the longest.
    ++uses;
    for (Open& f : faces) {
        if (f.font != font) continue;
        if (f.size == px) {
            f.lastUse = uses;
            return f.face;
        }
        ++open;
        if (!oldest || f.lastUse < oldest->lastUse) oldest = &f;
    }
    // With sizes 12, 14, 18 and 24 open and 30 asked for, the one unused longest becomes 30. If
    // resizing fails, a further face is opened instead, so the limit can be passed.
    if (open >= kFacesPerFont && TTF_SetFontSize(oldest->face, px) == 0) {
        oldest->size = px;
        oldest->lastUse = uses;
        return oldest->face;
    }
    TTF_Font* f = TTF_OpenFont(files[font].c_str(), px);
    if (!f) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    faces.push_back({font, f, px, uses});
    return f;
}

FontMetrics TtfText::Metrics(FontId font, int px) {
    TTF_Font* f = Face(font, px);
    // Estimates for when no face opens: 20 pixels give an ascent of 16, a descent of 4 and a
    // height of 24.
    if (!f) return {px * 0.8f, px * 0.2f, px * 1.2f};
    // SDL_ttf gives the descent as a negative number below the baseline; here it is positive.
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
            static_cast<float>(TTF_FontHeight(f))};
}

void TtfText::Runs(FontId font, std::string_view utf8, std::vector<Run>& out) {
    out.clear();
    font = Known(font);
    const std::vector<FontId>& chain = Chain(font);
    codepoints.clear();
    offsets.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        offsets.push_back(i);
        codepoints.push_back(text::Next(utf8, i));
    }
    // The end of the text closes the last character, so offsets[k + 1] is valid for every k. An
    // "a" and a two-byte letter give 0, 1, 3.
    offsets.push_back(utf8.size());
    const auto n = static_cast<FriBidiStrIndex>(codepoints.size());
    std::vector<FriBidiLevel> levels(codepoints.size(), rightToLeft ? 1 : 0);
    bool mixed = rightToLeft;
    for (char32_t c : codepoints) mixed = mixed || text::IsArabic(c) || (c >= 0x0590 && c <= 0x08FF);
    if (mixed && n > 0) {
        // Only lines that can hold right-to-left text pay for the bidirectional algorithm.
        std::vector<FriBidiCharType> types(codepoints.size());
        std::vector<FriBidiBracketType> brackets(codepoints.size());
        const auto* str = reinterpret_cast<const FriBidiChar*>(codepoints.data());
        // The order is fixed: bracket types are worked out from the character types, and the
        // levels from both.
        fribidi_get_bidi_types(str, n, types.data());
        fribidi_get_bracket_types(str, n, types.data(), brackets.data());
        FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
        // FriBidi returns 0 on failure; the whole line then takes the paragraph's level.
        if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
            std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);
    }
    FontId previous = font;
    for (std::size_t k = 0; k < codepoints.size(); ++k) {
        const char32_t c = codepoints[k];
        FontId use = previous;
        // A mark stays in the face of the character before it, so that both are shaped together. A
        // mark that opens the line has none before it and is looked up itself.
        if (!text::IsMark(c) || k == 0) {
            // The first face of the chain that has the character; none has it: the font itself.
            use = font;
            for (FontId f : chain) {
                // A chain of one font needs no lookup. Otherwise size 16 serves for asking,
                // whatever size is drawn, so lookups share one cached face per font.
                TTF_Font* face = chain.size() == 1 ? nullptr : Face(f, 16);
                if (chain.size() == 1 || (face && TTF_GlyphIsProvided32(face, c))) {
                    use = f;
                    break;
                }
            }
        }
        previous = use;
        const int level = levels[k];
        if (!out.empty() && out.back().font == use && out.back().level == level)
            out.back().to = offsets[k + 1];
        else
            out.push_back({offsets[k], offsets[k + 1], use, level});
    }
    // Visual order: from the highest level down to the lowest odd one, every stretch of runs
    // at that level or above is reversed.
    int highest = 0, lowestOdd = 1000;
    for (const Run& r : out) {
        highest = std::max(highest, r.level);
        if (r.level % 2) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A B C D E at levels 0 1 2 1 0: level 2 reverses C alone, level 1 turns B C D into D C
    // B, giving A D C B E. With no odd level lowestOdd stays 1000 and nothing moves.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t i = 0; i < out.size();) {
            if (out[i].level < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < out.size() && out[j].level >= level) ++j;
            std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i),
                         out.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    }
}

TTF_Font* TtfText::Prepare(const Run& run, std::string_view utf8, int px, std::string& piece) {
    TTF_Font* f = Face(run.font, px);
    if (!f) return nullptr;
    piece.assign(utf8.substr(run.from, run.to - run.from));
    // Direction and script stay set on the shared face, so both are set again for each run;
    // otherwise it would be shaped with those of the run before.
    TTF_SetFontDirection(f, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    // Scripts whose shaping depends on it are named; others shape as before ("Zzzz": unknown).
    const std::string_view script = text::ScriptOf(piece);
    TTF_SetFontScriptName(f, script == "Arab" || script == "Deva" ? script.data() : "Zzzz");
    return f;
}

int TtfText::Measure(FontId font, int px, std::string_view utf8) {
    if (utf8.empty()) return 0;
    std::vector<Run> runs;
    Runs(font, utf8, runs);
    int total = 0;
    std::string piece;
    for (const Run& r : runs) {
        TTF_Font* f = Prepare(r, utf8, px, piece);
        int w = 0, h = 0;
        // A run that has no face or cannot be measured adds nothing to the width.
        if (f && TTF_SizeUTF8(f, piece.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

// The caller owns the returned surface and frees it.
SDL_Surface* TtfText::Render(FontId font, int px, std::string_view utf8) {
    if (utf8.empty()) return nullptr;
    std::vector<Run> runs;
    Runs(font, utf8, runs);
    std::string piece;
    if (runs.size() == 1) {
        TTF_Font* f = Prepare(runs[0], utf8, px, piece);
        return f ? TTF_RenderUTF8_Blended(f, piece.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    }
    std::vector<SDL_Surface*> parts;
    std::vector<int> tops;
    int width = 0;
    // The asked font gives the height and baseline of the whole line, whichever faces its runs
    // use.
    TTF_Font* base = Face(font, px);
    // Room above and below for other scripts' marks, the line centred as before.
    const int pad = text::NeedsRoom(utf8) ? (px + 3) / 4 : 0;
    const int ascent = (base ? TTF_FontAscent(base) : px) + pad;
    const int height = (base ? TTF_FontHeight(base) : px) + 2 * pad;
    for (const Run& r : runs) {
        TTF_Font* f = Prepare(r, utf8, px, piece);
        SDL_Surface* s =
            f ? TTF_RenderUTF8_Blended(f, piece.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        // A failed run is kept as null so that parts and tops share their indices.
        parts.push_back(s);
        // Runs of other faces sit on the line's baseline.
        tops.push_back(f ? ascent - TTF_FontAscent(f) : 0);
        if (s) width += s->w;
    }
    SDL_Surface* line =
        width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SDL_Surface* s = parts[i];
        if (!s) continue;
        // Even when the line's surface could not be made, the loop goes on to free the parts.
        if (line) {
            // Runs do not overlap: copied as they are, not blended over the empty line.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect to{x, tops[i], s->w, s->h};
            SDL_BlitSurface(s, nullptr, line, &to);
        }
        x += s->w;
        SDL_FreeSurface(s);
    }
    return line;
}

std::vector<TtfText::Piece> TtfText::VisualRuns(FontId font, std::string_view utf8) {
    std::vector<Run> runs;
    Runs(font, utf8, runs);
    std::vector<Piece> out;
    // Only the runs are in visual order; the bytes inside a piece keep their reading order.
    for (const Run& r : runs)
        out.push_back({std::string(utf8.substr(r.from, r.to - r.from)), r.font, r.level % 2 != 0});
    return out;
}

std::vector<char32_t> TtfText::Missing(FontId font, std::string_view utf8) {
    std::vector<char32_t> missing;
    const std::vector<FontId>& chain = Chain(Known(font));
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = text::Next(utf8, i);
        // Line breaks, spaces and the zero-width joiner and non-joiner are not reported, as they
        // need no visible glyph.
        if (c == '\n' || c == ' ' || c == 0x200C || c == 0x200D) continue;
        bool found = false;
        for (FontId f : chain) {
            TTF_Font* face = Face(f, 16);
            found = found || (face && TTF_GlyphIsProvided32(face, c));
        }
        // Each character is listed once, in order of first appearance. A face that cannot be
        // opened counts as lacking it.
        if (!found && std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
    }
    return missing;
}

}  // namespace engine
