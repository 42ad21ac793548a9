// TtfMetricsBackend: the headless backend, but text is measured with the real font files
// through the desktop's own line shaping (TtfText: SDL_ttf with HarfBuzz, FriBidi, the same
// light hinting, canvas pixels). Needs no display: only the font library is started.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"

namespace engine {
class TtfText;
}

namespace testing_support {

class TtfMetricsBackend : public engine::HeadlessBackend {
public:
    TtfMetricsBackend();
    ~TtfMetricsBackend() override;
    TtfMetricsBackend(const TtfMetricsBackend&) = delete;
    TtfMetricsBackend& operator=(const TtfMetricsBackend&) = delete;

    // False when the font library could not start; `Error()` says why.
    bool Ready() const { return ready; }
    const std::string& Error() const { return error; }

    engine::FontId LoadFont(const std::filesystem::path& file) override;
    engine::FontMetrics Metrics(engine::FontId font, int pixelSize) override;
    float MeasureText(engine::FontId font, int pixelSize, std::string_view utf8) override;
    engine::TextureId TextLine(engine::FontId font, int pixelSize, std::string_view utf8, int& width,
                               int& height) override;
    void SetFontChain(engine::FontId font, const std::vector<engine::FontId>& chain) override;
    void SetTextLocale(bool rightToLeft, std::string_view language) override;

    // The code points of `utf8` no face of the font's chain has a glyph for.
    std::vector<char32_t> MissingGlyphs(engine::FontId font, std::string_view utf8);
    engine::TtfText& Shaper() { return *text; }

private:
    bool ready = false;
    std::string error;
    std::unique_ptr<engine::TtfText> text;
};

}  // namespace testing_support
