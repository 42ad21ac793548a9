#include "support/TtfMetricsBackend.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace testing_support {

TtfMetricsBackend::TtfMetricsBackend() {
    ready = TTF_Init() == 0;
    if (!ready) error = TTF_GetError();
}

TtfMetricsBackend::~TtfMetricsBackend() {
    for (auto& [key, f] : open)
        if (f) TTF_CloseFont(f);
    if (ready) TTF_Quit();
}

engine::FontId TtfMetricsBackend::LoadFont(const std::filesystem::path& file) {
    if (!ready) return 0;
    TTF_Font* probe = TTF_OpenFont(file.string().c_str(), 16);
    if (!probe) return 0;
    TTF_CloseFont(probe);
    files.push_back(file.string());
    return static_cast<engine::FontId>(files.size() - 1);
}

_TTF_Font* TtfMetricsBackend::At(engine::FontId font, int pixelSize) {
    // As the desktop backend: an unknown font id falls back to the first loaded font.
    if (font == 0 || font >= files.size()) font = files.size() > 1 ? 1 : 0;
    if (font == 0) return nullptr;
    auto key = std::make_pair(font, std::max(1, pixelSize));
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(files[font].c_str(), key.second);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    open[key] = f;
    return f;
}

engine::FontMetrics TtfMetricsBackend::Metrics(engine::FontId font, int pixelSize) {
    TTF_Font* f = At(font, pixelSize);
    if (!f) return HeadlessBackend::Metrics(font, pixelSize);
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f)),
            static_cast<float>(TTF_FontHeight(f))};
}

float TtfMetricsBackend::MeasureText(engine::FontId font, int pixelSize, std::string_view utf8) {
    TTF_Font* f = At(font, pixelSize);
    if (!f) return HeadlessBackend::MeasureText(font, pixelSize, utf8);
    if (utf8.empty()) return 0;
    int w = 0, h = 0;
    std::string s(utf8);
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return static_cast<float>(w);
}

engine::TextureId TtfMetricsBackend::TextLine(engine::FontId font, int pixelSize, std::string_view utf8,
                                              int& width, int& height) {
    width = static_cast<int>(MeasureText(font, pixelSize, utf8) + 0.5f);
    height = static_cast<int>(Metrics(font, pixelSize).lineHeight + 0.5f);
    return 0;
}

std::vector<char32_t> TtfMetricsBackend::MissingGlyphs(engine::FontId font, std::string_view utf8) {
    std::vector<char32_t> missing;
    TTF_Font* f = At(font, 16);
    if (!f) return missing;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(n);
        if (cp == '\n' || cp == ' ') continue;
        if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) &&
            std::find(missing.begin(), missing.end(), cp) == missing.end())
            missing.push_back(cp);
    }
    return missing;
}

}  // namespace testing_support
