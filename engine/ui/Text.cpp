#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/ui/TextSegments.h"

namespace engine {

namespace {
bool rightToLeft = false;
unsigned localeGeneration = 0;

// The line without the spaces it ends with (the break sits after them).
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80")
        s.remove_suffix(3);  // ideographic space
    return s;
}
}  // namespace

void Text::SetRightToLeft(bool rtl) {
    rightToLeft = rtl;
    GameObject::SetRightToLeft(rtl);
    ++localeGeneration;
}
bool Text::RightToLeft() {
    return rightToLeft;
}
void Text::FontsChanged() {
    ++localeGeneration;
}

void Text::SetLanguage(Backend& backend, Resources& resources, bool rtl, std::string_view language,
                       const std::vector<std::string>& families, const std::vector<std::string>& others) {
    for (const char* style : {"Regular", "Bold"}) {
        const Font* base = resources.Load<Font>(std::string("fonts/NotoSans-") + style, true);
        if (!base || !base->id) continue;
        std::vector<FontId> chain;
        auto add = [&](const std::vector<std::string>& list) {
            for (const std::string& family : list) {
                const std::string name = "fonts/" + family + "-" + style;
                const Font* f = Resources::IsSafeName(name) ? resources.Load<Font>(name) : nullptr;
                if (f && f->id && std::find(chain.begin(), chain.end(), f->id) == chain.end())
                    chain.push_back(f->id);
            }
        };
        add(families);
        chain.push_back(base->id);
        add(others);
        backend.SetFontChain(base->id, chain);
    }
    backend.SetTextLocale(rtl, language);
    SetRightToLeft(rtl);
}

void Text::Awake() {
    if (!font) font = Resources::Current().Load<Font>(kDefaultFont, true);
}

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Enum("alignment", alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
            "LowerLeft", "LowerCenter", "LowerRight"});
    v.Field("wrap", wrap);
    v.Field("bestFit", bestFit);
    v.Field("minSize", minSize);
    v.Field("lineSpacing", lineSpacing);
}

bool Text::LayoutAt(Backend& backend, int px, Vector2 size, std::vector<Line>& out) const {
    out.clear();
    const FontId id = font ? font->id : 0;
    bool fits = true;
    auto measure = [&](const std::string& s) { return backend.MeasureText(id, px, s); };
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        if (!wrap) {
            float w = measure(paragraph);
            fits = fits && w <= size.x + 0.5f;
            out.push_back({paragraph, w});
        } else if (paragraph.empty()) {
            out.push_back({paragraph, 0});
        } else {
            const float limit = size.x + 0.5f;
            std::vector<std::size_t> ends = text::LineBreaks(paragraph);
            ends.push_back(paragraph.size());
            const std::string_view para = paragraph;
            std::size_t lineStart = 0, lineEnd = 0;
            auto line = [&](std::size_t from, std::size_t to) {
                return std::string(TrimEnd(para.substr(from, to - from)));
            };
            for (std::size_t pieceEnd : ends) {
                if (lineEnd == lineStart || measure(line(lineStart, pieceEnd)) <= limit) {
                    lineEnd = pieceEnd;
                } else {
                    std::string done = line(lineStart, lineEnd);
                    out.push_back({done, measure(done)});
                    lineStart = lineEnd;
                    lineEnd = pieceEnd;
                }
                // A piece wider than the line breaks between clusters (never inside one).
                while (measure(line(lineStart, lineEnd)) > limit) {
                    const std::string current = line(lineStart, lineEnd);
                    const std::vector<std::size_t> starts = text::ClusterStarts(current);
                    if (starts.size() < 2) break;
                    std::size_t best = 0;
                    for (std::size_t k = 1; k < starts.size(); ++k) {
                        if (measure(current.substr(0, starts[k])) > limit) break;
                        best = starts[k];
                    }
                    if (best == 0) best = starts[1];
                    fits = false;
                    out.push_back({current.substr(0, best), measure(current.substr(0, best))});
                    lineStart += best;
                }
            }
            std::string last = line(lineStart, lineEnd);
            out.push_back({last, measure(last)});
        }
        start = end + 1;
    }
    FontMetrics m = backend.Metrics(id, px);
    float height = m.lineHeight * lineSpacing * static_cast<float>(out.size());
    for (const auto& l : out) fits = fits && l.width <= size.x + 0.5f;
    return fits && height <= size.y + 0.5f;
}

void Text::Layout(Backend& backend, Vector2 size) {
    if (laidText == text && laidFont == font && laidSize == fontSize && laidMin == minSize &&
        laidWrap == wrap && laidBestFit == bestFit && laidRect == size && laidSpacing == lineSpacing &&
        laidGeneration == localeGeneration)
        return;
    laidGeneration = localeGeneration;
    laidText = text, laidFont = font, laidSize = fontSize, laidMin = minSize, laidWrap = wrap;
    laidBestFit = bestFit, laidRect = size, laidSpacing = lineSpacing;
    usedSize = std::max(1, fontSize);
    bool fits = LayoutAt(backend, usedSize, size, lines);
    if (bestFit && !fits) {
        // Shrink step by step; few sizes are tried because texts change rarely.
        int low = std::max(1, std::min(minSize, fontSize));
        while (!fits && usedSize > low) {
            usedSize = std::max(low, usedSize - std::max(1, usedSize / 12));
            fits = LayoutAt(backend, usedSize, size, lines);
        }
    }
    overflows = !fits;
    lineHeight = backend.Metrics(font ? font->id : 0, usedSize).lineHeight * lineSpacing;
}

void Text::Draw(DrawContext& ctx) {
    if (text.empty()) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.001f) return;
    Layout(*ctx.backend, ctx.rect.Size());
    const Rect& r = ctx.rect;
    const int a = static_cast<int>(alignment);
    int column = a % 3;
    const int row = a / 3;                 // row 0 is the top
    if (rightToLeft) column = 2 - column;  // a right-to-left language starts its lines at the right
    float total = lineHeight * static_cast<float>(lines.size());
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + total) / 2 : r.y + total;
    const FontId id = font ? font->id : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.text.empty()) continue;
        int w = 0, h = 0;
        TextureId tex = ctx.backend->TextLine(id, usedSize, line.text, w, h);
        float lw = static_cast<float>(w), lh = static_cast<float>(h);
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - lw) / 2 : r.xMax() - lw;
        float lineTop = top - lineHeight * static_cast<float>(i) - (lineHeight - lh) / 2;
        x = std::round(x);
        Vector2 corners[4];
        ctx.Corners({x, lineTop - lh, lw, lh}, corners);
        const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        if (tex) ctx.list->AddQuad(tex, corners, uvs, c, ctx.clip);
    }
}

}  // namespace engine
