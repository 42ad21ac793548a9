// TtfText: lines of text through SDL_ttf, shaped by its HarfBuzz and ordered by FriBidi. A
// line is cut into runs of one bidirectional level and one face (each character takes the
// first face of its font's chain that has it, so a Latin name in an Arabic sentence is drawn
// in the Latin face), the runs are shaped each in its own direction and script and placed in
// visual order. The desktop backend draws with it and the text fit check measures with it.
#pragma once

#include <SDL_ttf.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Backend.h"

namespace engine {

class TtfText {
public:
    TtfText() = default;
    ~TtfText();
    TtfText(const TtfText&) = delete;
    TtfText& operator=(const TtfText&) = delete;

    // 0 when the file is no font SDL_ttf can open.
    FontId Add(const std::string& file);
    // Text in `font` takes each character from the first font of `chain` that has it; `font`
    // is tried last when not in the chain.
    void SetChain(FontId font, std::vector<FontId> chain);
    // The paragraph direction of every line from now on.
    void SetRightToLeft(bool rtl) { rightToLeft = rtl; }

    // The face of `font` at `px` (an unknown font falls back to the first loaded one).
    TTF_Font* Face(FontId font, int px);
    FontMetrics Metrics(FontId font, int px);
    int Measure(FontId font, int px, std::string_view utf8);
    // The line in white on transparent, as tall as the font's line; nullptr for none.
    SDL_Surface* Render(FontId font, int px, std::string_view utf8);
    // The code points no face of the chain has.
    std::vector<char32_t> Missing(FontId font, std::string_view utf8);
    struct Piece {
        std::string text;
        FontId font;
        bool rightToLeft;
    };
    // The line's runs as drawn, left to right (for checks of the ordering).
    std::vector<Piece> VisualRuns(FontId font, std::string_view utf8);

private:
    struct Run {
        std::size_t from = 0, to = 0;  // bytes of the line
        FontId font = 0;
        int level = 0;
    };
    struct Open {
        FontId font;
        TTF_Font* face;
        int size;
        unsigned long long lastUse;
    };
    FontId Known(FontId font) const;
    const std::vector<FontId>& Chain(FontId font);
    // The runs of the line in visual order, left to right.
    void Runs(FontId font, std::string_view utf8, std::vector<Run>& out);
    TTF_Font* Prepare(const Run& run, std::string_view utf8, int px, std::string& piece);

    std::vector<std::string> files{""};  // FontId 0 is "no font"
    std::vector<std::vector<FontId>> chains;
    std::vector<Open> faces;
    unsigned long long uses = 0;
    bool rightToLeft = false;
    // Scratch of Runs, kept between calls.
    std::vector<char32_t> codepoints;
    std::vector<std::size_t> offsets;
};

}  // namespace engine
