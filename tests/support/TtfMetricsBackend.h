// TtfMetricsBackend: the headless backend, but text is measured with the real font files
// through SDL_ttf, the way the desktop backend measures it (same library, same light
// hinting, canvas pixels). Needs no display: only the font library is started.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"

struct _TTF_Font;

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

    // The code points of `utf8` the font has no glyph for.
    std::vector<char32_t> MissingGlyphs(engine::FontId font, std::string_view utf8);

private:
    _TTF_Font* At(engine::FontId font, int pixelSize);
    bool ready = false;
    std::string error;
    std::vector<std::string> files{""};  // FontId 0 is "no font"
    std::map<std::pair<engine::FontId, int>, _TTF_Font*> open;
};

}  // namespace testing_support
