#include "support/TtfMetricsBackend.h"

#include <SDL_ttf.h>

#include "engine/backend/sdl/TtfText.h"

namespace testing_support {

TtfMetricsBackend::TtfMetricsBackend() {
    ready = TTF_Init() == 0;
    if (!ready) error = TTF_GetError();
    text = std::make_unique<engine::TtfText>();
}

TtfMetricsBackend::~TtfMetricsBackend() {
    text.reset();
    if (ready) TTF_Quit();
}

engine::FontId TtfMetricsBackend::LoadFont(const std::filesystem::path& file) {
    return ready ? text->Add(file.string()) : 0;
}

engine::FontMetrics TtfMetricsBackend::Metrics(engine::FontId font, int pixelSize) {
    if (!text->Face(font, pixelSize)) return HeadlessBackend::Metrics(font, pixelSize);
    return text->Metrics(font, pixelSize);
}

float TtfMetricsBackend::MeasureText(engine::FontId font, int pixelSize, std::string_view utf8) {
    if (!text->Face(font, pixelSize)) return HeadlessBackend::MeasureText(font, pixelSize, utf8);
    return static_cast<float>(text->Measure(font, pixelSize, utf8));
}

engine::TextureId TtfMetricsBackend::TextLine(engine::FontId font, int pixelSize, std::string_view utf8,
                                              int& width, int& height) {
    width = static_cast<int>(MeasureText(font, pixelSize, utf8) + 0.5f);
    height = static_cast<int>(Metrics(font, pixelSize).lineHeight + 0.5f);
    return 0;
}

void TtfMetricsBackend::SetFontChain(engine::FontId font, const std::vector<engine::FontId>& chain) {
    text->SetChain(font, chain);
}

void TtfMetricsBackend::SetTextLocale(bool rightToLeft, std::string_view) {
    text->SetRightToLeft(rightToLeft);
}

std::vector<char32_t> TtfMetricsBackend::MissingGlyphs(engine::FontId font, std::string_view utf8) {
    return ready ? text->Missing(font, utf8) : std::vector<char32_t>{};
}

}  // namespace testing_support
