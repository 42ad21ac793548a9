// mappora_text_sample: lays out sample lines of every script as the desktop does (the engine's
// line breaking over TtfText's shaped widths) and prints them as JSON, for the browser test
// that measures the same lines with the canvas (tests/web/text-test.mjs): each line's width and
// the width of the line with the next piece added, which decided the break.
#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/TtfText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSegments.h"
#include "support/TtfMetricsBackend.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mappora_text_sample DATA_DIR\n");
        return 2;
    }
    const std::string fonts = std::string(argv[1]) + "/fonts/";
    struct Sample {
        const char* lang;
        bool rtl;
        std::vector<std::string> families;  // before Noto Sans
        int px;
        float width;
        const char* text;
    } samples[] = {
        {"en", false, {}, 48, 520, "Name the country of this flag before the time runs out"},
        {"ru", false, {}, 48, 520, "Назовите страну по флагу, пока не кончилось время"},
        {"ar", true, {"NotoSansArabic"}, 48, 520, "مرحبا بك في Mappora: اعرف 195 دولة في العالم!"},
        {"ar", true, {"NotoSansArabic"}, 64, 300, "الأردن والعراق وعمان ومصر"},
        {"hi", false, {"NotoSansDevanagari"}, 48, 520, "Mappora में आपका स्वागत है: दुनिया के 195 देशों को जानिए!"},
        {"ja",
         false,
         {"NotoSansJP"},
         48,
         520,
         "Mapporaへようこそ。世界の195か国を覚えましょう。「国旗」と「首都」のクイズで遊んでください。"},
    };
    testing_support::TtfMetricsBackend backend;
    if (!backend.Ready()) {
        std::fprintf(stderr, "%s\n", backend.Error().c_str());
        return 1;
    }
    const engine::FontId latin = backend.LoadFont(fonts + "NotoSans-Regular.ttf");
    nlohmann::json out = nlohmann::json::array();
    for (const Sample& s : samples) {
        std::vector<engine::FontId> chain;
        std::vector<std::string> files;
        for (const auto& f : s.families) {
            files.push_back(f + "-Regular.ttf");
            chain.push_back(backend.LoadFont(fonts + files.back()));
        }
        files.push_back("NotoSans-Regular.ttf");
        chain.push_back(latin);
        backend.SetFontChain(latin, chain);
        backend.SetTextLocale(s.rtl, s.lang);
        engine::Text t;
        engine::Font font;
        font.id = latin;
        t.font = &font;
        t.fontSize = s.px;
        t.text = s.text;
        t.Layout(backend, {s.width, 10000});
        nlohmann::json lines = nlohmann::json::array();
        const std::string all = s.text;
        std::size_t at = 0;
        for (int i = 0; i < t.LineCount(); ++i) {
            const std::string& line = t.LineText(i);
            at = all.find(line, at);
            nlohmann::json entry = {{"text", line}, {"width", backend.MeasureText(latin, s.px, line)}};
            if (i + 1 < t.LineCount()) {
                // The line with the piece that did not fit: up to the next break after it.
                const std::size_t from = at + line.size();
                std::size_t next = all.size();
                for (std::size_t b : engine::text::LineBreaks(all))
                    if (b > from && all.find_first_not_of(' ', from) < b) {
                        next = b;
                        break;
                    }
                std::string longer = all.substr(at, next - at);
                while (!longer.empty() && longer.back() == ' ') longer.pop_back();
                entry["longer"] = longer;
                entry["longerWidth"] = backend.MeasureText(latin, s.px, longer);
            }
            at += line.size();
            lines.push_back(entry);
        }
        out.push_back({{"lang", s.lang},
                       {"rtl", s.rtl},
                       {"fonts", files},
                       {"px", s.px},
                       {"box", s.width},
                       {"lines", lines}});
    }
    std::printf("%s\n", out.dump(1).c_str());
    return 0;
}
