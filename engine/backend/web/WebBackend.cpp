#include "engine/backend/web/WebBackend.h"

#include "engine/ui/TextSegments.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"

// Implemented in mappora_web.js.
extern "C" {
double mp_now();
float mp_scale();
int mp_poll(void* events, int capacity, int stride);
int mp_take_dirty();
int mp_pending();
int mp_pending_first();
int mp_has_work();
unsigned mp_load_texture(const char* path, int* width, int* height);
void mp_delete_texture(unsigned texture);
int mp_load_font(const char* path);
void mp_set_fallbacks(int font, const int* fonts, int count);
void mp_set_text_locale(int rtl, const char* language);
float mp_measure(int font, float pixels, const char* utf8, int length);
unsigned mp_text_line(int font, float pixels, float ascent, int height, const char* utf8, int length,
                      unsigned reuse, int* width);
void mp_present(const void* vertices, int vertexCount, const void* indices, int indexCount,
                const void* commands, int commandCount, int commandStride, float r, float g, float b,
                const void* boxes, int boxCount, const float* commandBoxes, int hiddenIndices);
int mp_has_input();
int mp_pointer_held();
void mp_text_input(int active);
int mp_capture(const char* path, float x0, float y0, float x1, float y1);
unsigned mp_load_audio(const char* path);
void mp_play(int channel, unsigned clip, float volume, int loop);
void mp_stop(int channel);
void mp_volume(int channel, float volume);
int mp_playing(int channel);
void mp_mix(float musicGain, float duckGain, float duckAttack, float duckRelease, float musicFade,
            float soundFade, float ceiling);
int mp_open_url(const char* url);
int mp_online();
int mp_fine_pointer();
}

namespace engine {

namespace {
// Separate small changes stay separate (the clock at the top, the hero at the bottom); past
// half the canvas the whole frame is drawn.
constexpr std::size_t kMaxBoxes = 4;
constexpr float kFullShare = 0.5f;

// The JavaScript side reads these structures straight from the heap.
static_assert(sizeof(Vertex) == 32 && offsetof(Vertex, u) == 8 && offsetof(Vertex, color) == 16);
static_assert(offsetof(DrawCommand, texture) == 0 && offsetof(DrawCommand, firstIndex) == 4 &&
              offsetof(DrawCommand, indexCount) == 8 && offsetof(DrawCommand, clipped) == 12 &&
              offsetof(DrawCommand, clip) == 16);

std::uint32_t Big32(const std::vector<unsigned char>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           b[at + 3];
}
int Big16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]));
}

}  // namespace

WebBackend::WebBackend() = default;
WebBackend::~WebBackend() = default;

double WebBackend::RealTimeSeconds() {
    return mp_now();
}

float WebBackend::Scale() const {
    return mp_scale();
}

void WebBackend::PollEvents(std::vector<InputEvent>& out) {
    DrainInjected(out);
    const int n = mp_poll(raw.data(), static_cast<int>(raw.size()), static_cast<int>(sizeof(RawEvent)));
    for (int i = 0; i < n; ++i) {
        const RawEvent& r = raw[static_cast<std::size_t>(i)];
        // Types as mappora_web.js numbers them: 1 down, 2 up, 3 move, 4 wheel, 5 key down,
        // 6 key up, 7 text (code point in key), 8 expose, 9 and 10 turned away and back, 11 a face arrived.
        switch (r.type) {
            case 1:
                out.emplace_back(InputEvent::Type::PointerDown, Vector2{r.x, r.y});
                break;
            case 2:
                out.emplace_back(InputEvent::Type::PointerUp, Vector2{r.x, r.y});
                break;
            case 3:
                out.emplace_back(InputEvent::Type::PointerMove, Vector2{r.x, r.y});
                break;
            case 4: {
                InputEvent w{InputEvent::Type::Wheel, {r.x, r.y}};
                w.wheel = r.wheel;
                out.push_back(w);
                break;
            }
            case 5:
            case 6: {
                InputEvent k{r.type == 5 ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, {}};
                k.key = r.key;
                if (k.key > 0 && k.key < static_cast<int>(Key::Count)) out.push_back(k);
                break;
            }
            case 7: {
                InputEvent t{InputEvent::Type::Text, {}};
                text::Append(static_cast<char32_t>(r.key), t.text);
                out.push_back(std::move(t));
                break;
            }
            case 8:
                out.emplace_back(InputEvent::Type::Expose, Vector2{});
                break;
            case 9:  // the phone turned sideways: the game pauses under the page's card
                out.emplace_back(InputEvent::Type::FocusLost, Vector2{});
                break;
            case 10:
                out.emplace_back(InputEvent::Type::FocusGained, Vector2{});
                break;
            case 11:  // a face fetched on demand arrived: the texts waiting for it are laid out again
                ForgetLines();
                Text::FontsChanged();
                RedrawWhole();
                break;
            default:
                break;
        }
    }
}

bool WebBackend::NeedsRedraw() {
    return mp_take_dirty() != 0;
}

bool WebBackend::HasInput() const {
    return HasInjected() || mp_has_input() != 0;
}

bool WebBackend::PointerHeld() const {
    return mp_pointer_held() != 0;
}

void WebBackend::SetTextInput(bool active) {
    mp_text_input(active ? 1 : 0);
}

bool WebBackend::HasWork() const {
    return HasInjected() || mp_has_work() != 0;
}

int WebBackend::PendingDecodes() const {
    return mp_pending();
}

int WebBackend::PendingFirstDecodes() const {
    return mp_pending_first();
}

TextureId WebBackend::LoadTexture(const std::filesystem::path& png, int& width, int& height) {
    width = height = 0;
    // Answers at once with the size from the file's header; the browser decodes it meanwhile
    // and the picture shows (and the frame is drawn again) when it is ready.
    return mp_load_texture(png.c_str(), &width, &height);
}

bool WebBackend::ReadFaceMetrics(const std::vector<unsigned char>& b, FaceMetrics& out) {
    if (b.size() < 12) return false;
    const std::uint32_t tables = static_cast<std::uint32_t>((b[4] << 8) | b[5]);
    if (b.size() < 12 + tables * 16) return false;
    std::size_t head = 0, hhea = 0;
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + i * 16;
        const std::uint32_t tag = Big32(b, entry), offset = Big32(b, entry + 8),
                            length = Big32(b, entry + 12);
        if (offset > b.size() || length > b.size() - offset) return false;
        if (tag == 0x68656164 && length >= 54) head = offset;  // 'head'
        if (tag == 0x68686561 && length >= 36) hhea = offset;  // 'hhea'
    }
    if (!head || !hhea) return false;
    out.unitsPerEm = static_cast<std::uint16_t>(Big16(b, head + 18));
    out.ascender = Big16(b, hhea + 4);
    out.descender = Big16(b, hhea + 6);
    out.lineGap = Big16(b, hhea + 8);
    return out.unitsPerEm > 0;
}

FontMetrics WebBackend::MetricsAt(const FaceMetrics& f, int pixelSize) {
    // As FreeType's scaled metrics, rounded outwards to whole pixels.
    const double scale = static_cast<double>(pixelSize) / f.unitsPerEm;
    const double ascent = std::ceil(f.ascender * scale);
    const double descent = -std::ceil(f.descender * scale);
    const double height = std::ceil((f.ascender - f.descender + f.lineGap) * scale);
    return {static_cast<float>(ascent), static_cast<float>(descent), static_cast<float>(height)};
}

FontId WebBackend::LoadFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return 0;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FaceMetrics face;
    if (!ReadFaceMetrics(bytes, face)) {
        Log::Warning("not a font: " + file.string());
        return 0;
    }
    const int id = mp_load_font(file.c_str());
    if (id <= 0) return 0;
    if (faces.size() <= static_cast<std::size_t>(id)) faces.resize(static_cast<std::size_t>(id) + 1);
    faces[static_cast<std::size_t>(id)] = face;
    return static_cast<FontId>(id);
}

FontMetrics WebBackend::MetricsFor(FontId font, int pixelSize) {
    if (font == 0 || font >= faces.size() || faces[font].unitsPerEm == 0) font = faces.size() > 1 ? 1 : 0;
    if (font == 0 || faces[font].unitsPerEm == 0)
        return {pixelSize * 0.8f, pixelSize * 0.2f, pixelSize * 1.2f};
    return MetricsAt(faces[font], std::max(1, pixelSize));
}

FontMetrics WebBackend::Metrics(FontId font, int pixelSize) {
    return MetricsFor(font, pixelSize);
}

float WebBackend::MeasureText(FontId font, int pixelSize, std::string_view utf8) {
    if (utf8.empty()) return 0;
    return mp_measure(static_cast<int>(font), static_cast<float>(pixelSize), utf8.data(),
                      static_cast<int>(utf8.size()));
}

void WebBackend::SetFontChain(FontId font, const std::vector<FontId>& chain) {
    auto& known = chains[font];
    if (known == chain) return;  // every language change sets it again
    const bool first = known.empty();
    known = chain;
    std::vector<int> ids(chain.begin(), chain.end());
    mp_set_fallbacks(static_cast<int>(font), ids.data(), static_cast<int>(ids.size()));
    // Lines drawn before hold the old faces; before the first chain the browser's own
    // fallback drew them, so they stay.
    if (!first) ForgetLines();
}

void WebBackend::SetTextLocale(bool rtl, std::string_view language) {
    rightToLeft = rtl;
    const std::string lang(language);
    mp_set_text_locale(rtl ? 1 : 0, lang.c_str());
}

void WebBackend::ForgetLines() {
    lines.Clear([this](TextureId t) { freeTextures.push_back(t); });
}

TextureId WebBackend::TextLine(FontId font, int pixelSize, std::string_view utf8, int& width, int& height) {
    // Drawn at the screen's density so it stays sharp; sizes reported in canvas pixels.
    const float scale = Scale();
    const int devicePixels =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale)));
    auto report = [&](const TextLineCache::Line& l) {
        width = static_cast<int>(std::lround(static_cast<float>(l.width) / scale));
        height = static_cast<int>(std::lround(static_cast<float>(l.height) / scale));
        return l.texture;
    };
    if (const TextLineCache::Line* l = lines.Find(font, rightToLeft, devicePixels, utf8, frameCounter))
        return report(*l);
    width = height = 0;
    if (utf8.empty()) return 0;
    // The dropped lines' textures are drawn over again by the lines that come next.
    lines.MakeRoom(frameCounter, [this](TextureId t) { freeTextures.push_back(t); });
    const FontMetrics m = MetricsFor(font, devicePixels);
    const TextureId reuse = freeTextures.empty() ? 0 : freeTextures.back();
    int w = 0;
    // Other scripts' marks reach past the Latin face's line (the dots under an Arabic yeh): room
    // above and below, the line centred as before.
    const int pad = engine::text::NeedsRoom(utf8) ? (devicePixels + 3) / 4 : 0;
    const int tall = static_cast<int>(m.lineHeight) + 2 * pad;
    const TextureId t = mp_text_line(static_cast<int>(font), static_cast<float>(devicePixels), m.ascent + pad,
                                     tall, utf8.data(), static_cast<int>(utf8.size()), reuse, &w);
    if (!t) return 0;
    if (reuse && t == reuse) freeTextures.pop_back();
    return report(lines.Keep(t, w, tall, frameCounter));
}

namespace {
// Whether triangle `a` of list `la` looks exactly like triangle `b` of list `lb`.
bool SameTriangle(const DrawList& la, std::uint32_t ca, std::uint32_t a, const DrawList& lb, std::uint32_t cb,
                  std::uint32_t b) {
    const DrawCommand &x = la.commands[ca], &y = lb.commands[cb];
    if (x.texture != y.texture || x.clipped != y.clipped) return false;
    if (x.clipped && (x.clip.x != y.clip.x || x.clip.y != y.clip.y || x.clip.width != y.clip.width ||
                      x.clip.height != y.clip.height))
        return false;
    for (std::uint32_t k = 0; k < 3; ++k)
        if (std::memcmp(&la.vertices[la.indices[a * 3 + k]], &lb.vertices[lb.indices[b * 3 + k]],
                        sizeof(Vertex)) != 0)
            return false;
    return true;
}

void CommandOfTriangles(const DrawList& list, std::vector<std::uint32_t>& out) {
    out.assign(list.indices.size() / 3, 0);
    for (std::uint32_t c = 0; c < list.commands.size(); ++c) {
        const DrawCommand& d = list.commands[c];
        for (std::uint32_t t = d.firstIndex / 3; t < (d.firstIndex + d.indexCount) / 3 && t < out.size(); ++t)
            out[t] = c;
    }
}
}  // namespace

void WebBackend::AddDamage(const DrawList& list, std::uint32_t triangle) {
    if (fullDamage || triangle * 3 < list.hiddenIndices) return;  // hidden under an opaque cover
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::uint32_t k = 0; k < 3; ++k) {
        const Vertex& v = list.vertices[list.indices[triangle * 3 + k]];
        b.x0 = std::min(b.x0, v.x), b.y0 = std::min(b.y0, v.y), b.x1 = std::max(b.x1, v.x),
        b.y1 = std::max(b.y1, v.y);
    }
    // A pixel is drawn when its centre is inside: one canvas pixel of margin covers rounding.
    b = {std::max(0.f, std::floor(b.x0) - 1), std::max(0.f, std::floor(b.y0) - 1),
         std::min(Engine::kCanvasWidth, std::ceil(b.x1) + 1),
         std::min(Engine::kCanvasHeight, std::ceil(b.y1) + 1)};
    if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
    damage.push_back(b);
    // Merge what overlaps; past the cap, the pair whose union grows least.
    MergeOverlapping(damage);
    CapBoxes(damage, kMaxBoxes);
    if (TotalArea(damage) > kFullShare * Engine::kCanvasWidth * Engine::kCanvasHeight) fullDamage = true;
}

void WebBackend::Damage(const DrawList& now) {
    damage.clear();
    fullDamage = fullDamage || !(now.clearColor == shown.clearColor);
    std::vector<std::uint32_t>& nowCommand = scratchCommand;
    CommandOfTriangles(now, nowCommand);
    if (fullDamage) return;
    // Walk both frames in drawing order; where they part, find the nearest point where they
    // meet again (something inserted, removed or replaced) and mark what lies between.
    const std::uint32_t na = static_cast<std::uint32_t>(triangleCommand.size()),
                        nb = static_cast<std::uint32_t>(nowCommand.size());
    // Past a few comparisons per triangle the frame has changed too much to be worth the search.
    std::uint64_t budget = 8ull * (na + nb) + 1024;
    auto same = [&](std::uint32_t a, std::uint32_t b) {
        if (budget == 0) {
            fullDamage = true;
            return true;
        }
        --budget;
        return SameTriangle(shown, triangleCommand[a], a, now, nowCommand[b], b);
    };
    constexpr std::uint32_t kLookAhead = 128;
    std::uint32_t i = 0, j = 0;
    while (i < na && j < nb && !fullDamage) {
        if (same(i, j) && !fullDamage) {
            ++i, ++j;
            continue;
        }
        std::uint32_t di = na - i, dj = nb - j;  // unless they meet again, the rest differs
        for (std::uint32_t k = 1; k <= kLookAhead; ++k) {
            if (i + k < na && j + k < nb && same(i + k, j + k)) {
                di = dj = k;
                break;
            }
            if (j + k < nb && same(i, j + k)) {
                di = 0, dj = k;
                break;
            }
            if (i + k < na && same(i + k, j)) {
                di = k, dj = 0;
                break;
            }
        }
        for (std::uint32_t x = i; x < i + di && !fullDamage; ++x) AddDamage(shown, x);
        for (std::uint32_t x = j; x < j + dj && !fullDamage; ++x) AddDamage(now, x);
        i += di, j += dj;
    }
    for (; i < na && !fullDamage; ++i) AddDamage(shown, i);
    for (; j < nb && !fullDamage; ++j) AddDamage(now, j);
}

void WebBackend::BoundCommands(const DrawList& list) {
    commandBoxes.assign(list.commands.size() * 4, 0.f);
    for (std::size_t c = 0; c < list.commands.size(); ++c) {
        const DrawCommand& d = list.commands[c];
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (std::uint32_t k = d.firstIndex; k < d.firstIndex + d.indexCount && k < list.indices.size();
             ++k) {
            const Vertex& v = list.vertices[list.indices[k]];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        if (d.clipped) {
            x0 = std::max(x0, d.clip.x), y0 = std::max(y0, d.clip.y);
            x1 = std::min(x1, d.clip.xMax()), y1 = std::min(y1, d.clip.yMax());
        }
        float* b = &commandBoxes[c * 4];
        b[0] = x0 - 1, b[1] = y0 - 1, b[2] = x1 + 1, b[3] = y1 + 1;
    }
}

void WebBackend::Present(const DrawList& list) {
    ++frameCounter;
    lastList = &list;
    Damage(list);
    BoundCommands(list);
    static_assert(sizeof(Box) == 16);
    mp_present(list.vertices.data(), static_cast<int>(list.vertices.size()), list.indices.data(),
               static_cast<int>(list.indices.size()), list.commands.data(),
               static_cast<int>(list.commands.size()), static_cast<int>(sizeof(DrawCommand)),
               list.clearColor.r, list.clearColor.g, list.clearColor.b, damage.data(),
               fullDamage ? -1 : static_cast<int>(damage.size()), commandBoxes.data(),
               static_cast<int>(list.hiddenIndices));
    fullDamage = false;
    if (&list != &shown) {
        shown.vertices = list.vertices;
        shown.indices = list.indices;
        shown.commands = list.commands;
        shown.clearColor = list.clearColor;
        shown.hiddenVertices = list.hiddenVertices;
        shown.hiddenIndices = list.hiddenIndices;
        std::swap(triangleCommand, scratchCommand);
    }
}

void WebBackend::RedrawWhole() {
    if (!lastList) return;
    fullDamage = true;
    Present(*lastList);
}

bool WebBackend::CaptureScreen(const std::filesystem::path& png, const Rect* area) {
    if (!lastList) return false;
    fullDamage = true;
    Present(*lastList);  // the canvas is read back in the same task as it is drawn
    const Rect whole{0, 0, Engine::kCanvasWidth, Engine::kCanvasHeight};
    const Rect& r = area ? *area : whole;
    if (mp_capture(png.c_str(), r.x, r.y, r.xMax(), r.yMax())) return true;
    Log::Error("screenshot not written to " + png.string());
    return false;
}

AudioClipId WebBackend::LoadAudio(const std::filesystem::path& file) {
    return mp_load_audio(file.c_str());
}

void WebBackend::PlayAudio(int channel, AudioClipId clip, float volume, bool loop) {
    if (channel < 0 || channel >= 64) return;
    mp_play(channel, clip, std::clamp(volume, 0.f, 1.f), loop ? 1 : 0);
}

void WebBackend::StopAudio(int channel) {
    if (channel >= 0 && channel < 64) mp_stop(channel);
}

void WebBackend::SetAudioVolume(int channel, float volume) {
    if (channel >= 0 && channel < 64) mp_volume(channel, std::clamp(volume, 0.f, 1.f));
}

bool WebBackend::IsAudioPlaying(int channel) {
    return channel >= 0 && channel < 64 && mp_playing(channel) != 0;
}

void WebBackend::SetAudioMix(const AudioMix& m) {
    mp_mix(m.musicGain, m.duckGain, m.duckAttack, m.duckRelease, m.musicFade, m.soundFade, m.ceiling);
}

bool WebBackend::OpenURL(std::string_view url) {
    // Only web and mail addresses, in a new tab.
    std::string u(url);
    if (u.rfind("https://", 0) != 0 && u.rfind("http://", 0) != 0 && u.rfind("mailto:", 0) != 0) {
        Log::Warning("not opened, not a web or mail address: " + u);
        return false;
    }
    return mp_open_url(u.c_str()) != 0;
}

bool WebBackend::IsNetworkReachable() {
    return mp_online() != 0;
}

bool WebBackend::HasKeyboard() {
    return mp_fine_pointer() != 0;
}

}  // namespace engine
