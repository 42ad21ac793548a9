// Text: a UTF-8 label drawn with a font at a size, aligned inside its rect, wrapped at
// word boundaries when `wrap` is set, and shrunk down to `minSize` when `bestFit` is set
// and the text would not fit. Lines are laid out again only when something changed.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public ComponentT<Text, Graphic> {
public:
    static constexpr const char* kTypeName = "Text";

    std::string text;
    const Font* font = nullptr;
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 24;
    float lineSpacing = 1;

    static constexpr const char* kDefaultFont = "fonts/NotoSans-Regular";

    Text() {
        raycastTarget = false;
        traits |= kPassive;
    }
    void Reflect(FieldVisitor& v) override;
    // A text without a font takes the game's default font.
    void Awake() override;
    void Draw(DrawContext& ctx) override;
    void SetText(std::string value) { text = std::move(value); }

    // Lays out for a rect size now (normally done when drawn).
    void Layout(Backend& backend, Vector2 size);
    // After layout: whether the text is wider or taller than its rect even at its smallest size.
    bool Overflows() const { return overflows; }
    int UsedFontSize() const { return usedSize; }
    int LineCount() const { return static_cast<int>(lines.size()); }
    // After layout: the width of its widest line, in pixels (what its ink covers across).
    float WidestLine() const {
        float w = 0;
        for (const Line& l : lines) w = std::max(w, l.width);
        return w;
    }

private:
    struct Line {
        std::string text;
        float width = 0;
    };
    bool LayoutAt(Backend& backend, int px, Vector2 size, std::vector<Line>& out) const;
    // What the cached layout was made for.
    std::string laidText;
    const Font* laidFont = nullptr;
    int laidSize = 0, laidMin = 0;
    bool laidWrap = false, laidBestFit = false;
    Vector2 laidRect{-1, -1};
    float laidSpacing = 0;

    std::vector<Line> lines;
    int usedSize = 0;
    float lineHeight = 0;
    bool overflows = false;
};

}  // namespace engine
