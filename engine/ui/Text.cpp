#include "engine/ui/Text.h"

#include <cmath>

#include "engine/assets/Resources.h"

namespace engine {

namespace {
// Byte length of the UTF-8 sequence that starts with `c`.
std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

void Text::Awake() {
    if (!font) font = Resources::Current().Load<Font>(kDefaultFont, true);
}

void Text::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Enum("alignment", alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
            "LowerCenter", "LowerRight"});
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
        } else {
            std::string current;
            std::size_t pos = 0;
            while (pos <= paragraph.size()) {
                std::size_t space = paragraph.find(' ', pos);
                if (space == std::string::npos) space = paragraph.size();
                std::string word = paragraph.substr(pos, space - pos);
                std::string candidate = current.empty() ? word : current + " " + word;
                if (current.empty() || measure(candidate) <= size.x + 0.5f) {
                    current = std::move(candidate);
                } else {
                    out.push_back({current, measure(current)});
                    current = word;
                }
                // A single word wider than the line breaks between characters.
                while (measure(current) > size.x + 0.5f && current.size() > 1) {
                    std::size_t cut = 0, best = 0;
                    while (cut < current.size()) {
                        std::size_t next = cut + SequenceLength(static_cast<unsigned char>(current[cut]));
                        if (measure(current.substr(0, next)) > size.x + 0.5f) break;
                        best = next;
                        cut = next;
                    }
                    if (best == 0) best = SequenceLength(static_cast<unsigned char>(current[0]));
                    if (best >= current.size()) break;
                    fits = false;
                    out.push_back({current.substr(0, best), measure(current.substr(0, best))});
                    current = current.substr(best);
                }
                pos = space + 1;
            }
            out.push_back({current, measure(current)});
        }
        start = end + 1;
    }
    FontMetrics m = backend.Metrics(id, px);
    float height = m.lineHeight * lineSpacing * static_cast<float>(out.size());
    for (const auto& l : out) fits = fits && l.width <= size.x + 0.5f;
    return fits && height <= size.y + 0.5f;
}

void Text::Layout(Backend& backend, Vector2 size) {
    if (laidText == text && laidFont == font && laidSize == fontSize && laidMin == minSize && laidWrap == wrap &&
        laidBestFit == bestFit && laidRect == size && laidSpacing == lineSpacing)
        return;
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
    const int column = a % 3, row = a / 3;  // row 0 is the top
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
