// The SDL backend's drawing on the offscreen video driver with the software renderer: what a
// frame redraws, and the size pictures are decoded at. Built when the SDL backend is.
#if MAPPORA_TEST_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include <array>

#include "engine/backend/sdl/PngCodec.h"
#include "engine/backend/sdl/SdlBackend.h"

using namespace engine;

namespace {

const std::filesystem::path kFlag = std::filesystem::path(MAPPORA_BUILD_DATA_DIR) / "flags/FR.png";
// 128 x 128, white with rounded corners 48 texels wide: the game's card nine-slice.
const std::filesystem::path kCard = std::filesystem::path(MAPPORA_BUILD_DATA_DIR) / "ui/rounded.png";

std::unique_ptr<SdlBackend> Offscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlBackend::Options o;
    o.width = 270;  // a quarter of the canvas (the window's smallest size)
    o.height = 480;
    o.software = true;
    o.hidden = true;
    o.audio = false;
    o.fixedStepSeconds = 1.0 / 60.0;
    return std::make_unique<SdlBackend>(o);
}

void Quad(DrawList& list, TextureId tex, Rect r, Color c, float uMin = 0, float uMax = 1) {
    const Vector2 corners[4] = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
    const Vector2 uvs[4] = {{uMin, 1}, {uMax, 1}, {uMax, 0}, {uMin, 0}};
    list.AddQuad(tex, corners, uvs, c, nullptr);
}

// A card as the game's nine-slice draws it: corners `corner` canvas pixels wide, 48 texels
// of the 128 each, and the rest of the picture stretched between them.
void Card(DrawList& list, TextureId card, Rect r, Color c, float corner) {
    const float xs[4] = {r.x, r.x + corner, r.xMax() - corner, r.xMax()};
    const float ys[4] = {r.y, r.y + corner, r.yMax() - corner, r.yMax()};
    const float uv[4] = {0, 48.f / 128, 80.f / 128, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Vector2 corners[4] = {
                {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}, {xs[i], ys[j]}};
            const Vector2 uvs[4] = {
                {uv[i], uv[j + 1]}, {uv[i + 1], uv[j + 1]}, {uv[i + 1], uv[j]}, {uv[i], uv[j]}};
            list.AddQuad(card, corners, uvs, c, nullptr);
        }
}

// A backdrop, a picture that zooms a little each step, a sliver of it stretched over a band
// (drawn scaled, past the file's pixels) and a small marker that moves across the band.
// Under them, a tinted see-through card that grows, and an opaque one that stays.
void Scene(DrawList& list, TextureId flag, TextureId card, int step) {
    list.Clear();
    list.clearColor = {0.2f, 0.3f, 0.4f, 1};
    Quad(list, 0, {0, 0, 1080, 1920}, {0.9f, 0.9f, 0.9f, 1});
    const float grow = 10.f * static_cast<float>(step);
    Card(list, card, {60 - grow, 1000 - grow, 700 + 2 * grow, 900 + 2 * grow}, {0.3f, 0.6f, 0.9f, 0.6f}, 96);
    Card(list, card, {700, 1200, 300, 600}, {1, 1, 1, 1}, 70);
    Quad(list, flag, {140 - grow, 300, 800 + 2 * grow, 533}, {1, 1, 1, 1});
    Quad(list, flag, {0, 1300, 1080, 400}, {1, 1, 1, 1}, 0.3f,
         0.3625f);  // 45 texels over the blue and white edge
    Quad(list, 0, {100 + 70.f * static_cast<float>(step), 1500, 90, 90}, {0.8f, 0.1f, 0.1f, 0.7f});
}

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Draws the scene through `steps` frames and writes the last one to `png`.
void Play(const std::filesystem::path& png, int steps) {
    auto b = Offscreen();
    ASSERT_TRUE(b->Ok()) << b->Error();
    int w = 0, h = 0;
    TextureId flag = b->LoadTexture(kFlag, w, h);
    ASSERT_NE(flag, 0u);
    TextureId card = b->LoadTexture(kCard, w, h);
    ASSERT_NE(card, 0u);
    DrawList list;
    for (int i = 0; i < steps; ++i) {
        Scene(list, flag, card, i);
        b->Present(list);
    }
    ASSERT_TRUE(b->CaptureScreen(png));
}

TEST(SdlBackend, RedrawingOnlyWhatChangedLeavesTheSamePixelsAsDrawingEverything) {
    const auto dir = std::filesystem::temp_directory_path();
    Play(dir / "mappora-partial.png", 12);
    setenv("MAPPORA_FULL_REDRAW", "1", 1);
    Play(dir / "mappora-whole.png", 12);
    unsetenv("MAPPORA_FULL_REDRAW");
    const std::string partial = Bytes(dir / "mappora-partial.png"), whole = Bytes(dir / "mappora-whole.png");
    ASSERT_FALSE(partial.empty());
    EXPECT_TRUE(partial == whole) << "the partly redrawn frame differs from the whole one";
}

TEST(SdlBackend, AFrameWhereOnlyASmallThingMovesRedrawsOnlyAroundIt) {
    auto b = Offscreen();
    ASSERT_TRUE(b->Ok()) << b->Error();
    DrawList list;
    auto frame = [&](float markerX) {
        list.Clear();
        Quad(list, 0, {0, 0, 1080, 1920}, {0.9f, 0.9f, 0.9f, 1});
        for (int i = 0; i < 6; ++i)
            Quad(list, 0, {60, 200 + 250.f * static_cast<float>(i), 960, 200}, {0.2f, 0.5f, 0.2f, 1});
        Quad(list, 0, {markerX, 40, 50, 50}, {1, 0, 0, 1});
        b->Present(list);
    };
    frame(100);
    EXPECT_EQ(b->LastDrawnArea(), 270L * 480L);  // the first frame is drawn whole
    frame(160);
    // The marker's old and new places: 12.5 window pixels square each, with a pixel of margin.
    EXPECT_GT(b->LastDrawnArea(), 2L * 12 * 12);
    EXPECT_LT(b->LastDrawnArea(), 2L * 17 * 17);
}

// The stretched parts of a card are drawn scaled; a thing moving over one must not make
// the frame redraw the whole card (nor the window).
TEST(SdlBackend, AMarkerMovingOverAStretchedCardRedrawsOnlyAroundIt) {
    auto b = Offscreen();
    ASSERT_TRUE(b->Ok()) << b->Error();
    int w = 0, h = 0;
    const TextureId card = b->LoadTexture(kCard, w, h);
    ASSERT_NE(card, 0u);
    DrawList list;
    auto frame = [&](float markerX) {
        list.Clear();
        Quad(list, 0, {0, 0, 1080, 1920}, {0.9f, 0.9f, 0.9f, 1});
        Card(list, card, {40, 200, 1000, 1400}, {0.95f, 0.9f, 0.8f, 1}, 96);
        Quad(list, 0, {markerX, 800, 50, 50}, {1, 0, 0, 1});
        b->Present(list);
    };
    frame(300);
    frame(300);  // the card decoded at the size it is drawn
    frame(360);
    EXPECT_GT(b->LastDrawnArea(), 2L * 12 * 12);
    EXPECT_LT(b->LastDrawnArea(), 2L * 17 * 17);
}

// Opaque rectangles are filled without blending; what is drawn after them (a see-through
// triangle, a see-through rectangle) must still blend with them.
TEST(SdlBackend, SeeThroughShapesDrawnAfterAnOpaqueFillBlendWithIt) {
    auto b = Offscreen();
    ASSERT_TRUE(b->Ok()) << b->Error();
    DrawList list;
    list.clearColor = {0, 0, 0, 1};
    Quad(list, 0, {0, 0, 1080, 1920}, {1, 1, 1, 1});
    const auto first = static_cast<std::uint32_t>(list.vertices.size());
    for (Vector2 p : {Vector2{0, 0}, Vector2{1080, 0}, Vector2{0, 960}})
        list.vertices.push_back({p.x, p.y, 0, 0, {1, 0, 0, 0.5f}});
    list.AddFan(0, first, 3, nullptr);
    Quad(list, 0, {0, 1200, 1080, 400}, {0, 0, 1, 0.5f});
    b->Present(list);
    const auto png = std::filesystem::temp_directory_path() / "mappora-blend.png";
    ASSERT_TRUE(b->CaptureScreen(png));
    std::string error;
    SDL_Surface* s = DecodePng(png.string(), 270, 480, error);
    ASSERT_NE(s, nullptr) << error;
    auto at = [&](int x, int y) {  // B, G, R of the pixel
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto pink = at(20, 20), lightBlue = at(135, 350);
    SDL_FreeSurface(s);
    EXPECT_NEAR(pink[0], 127, 2);
    EXPECT_NEAR(pink[1], 127, 2);
    EXPECT_NEAR(pink[2], 255, 3);
    EXPECT_NEAR(lightBlue[0], 255, 3);
    EXPECT_NEAR(lightBlue[1], 127, 2);
    EXPECT_NEAR(lightBlue[2], 127, 2);
}

TEST(SdlBackend, ACaptureOfAnAreaHoldsOnlyThatAreaAtTheWindowsResolution) {
    auto b = Offscreen();
    ASSERT_TRUE(b->Ok()) << b->Error();
    DrawList list;
    list.clearColor = {0, 0, 0, 1};
    Quad(list, 0, {0, 0, 1080, 1920}, {1, 1, 1, 1});
    Quad(list, 0, {540, 960, 540, 960}, {1, 0, 0, 1});  // the lower right quarter red
    b->Present(list);
    const auto png = std::filesystem::temp_directory_path() / "mappora-area.png";
    const Rect area{540, 960, 540, 960};
    ASSERT_TRUE(b->CaptureScreen(png, &area));
    std::string error;
    SDL_Surface* s = DecodePng(png.string(), 270, 480, error);
    ASSERT_NE(s, nullptr) << error;
    const int w = s->w, h = s->h;
    bool allRed = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            allRed = allRed && p[2] > 250 && p[1] < 5 && p[0] < 5;
        }
    SDL_FreeSurface(s);
    EXPECT_EQ(w, 135);  // a quarter of the canvas in a window a quarter of its size
    EXPECT_EQ(h, 240);
    EXPECT_TRUE(allRed) << "the picture holds more than the area";
    const Rect outside{2000, 0, 100, 100};
    EXPECT_FALSE(b->CaptureScreen(png, &outside));
}

TEST(SdlBackend, PicturesDecodeWhenFirstDrawnAtTheSizeDrawnAndAgainWhenDrawnBigger) {
    auto b = Offscreen();
    ASSERT_TRUE(b->Ok()) << b->Error();
    int w = 0, h = 0;
    TextureId flag = b->LoadTexture(kFlag, w, h);
    ASSERT_GT(w, 400);
    EXPECT_EQ(b->PictureBytes(), 0u) << "loading reads only the header";
    DrawList list;
    auto draw = [&](float width) {
        list.Clear();
        Quad(list, flag, {0, 0, width, width * static_cast<float>(h) / static_cast<float>(w)}, {1, 1, 1, 1});
        b->Present(list);
    };
    // Drawn 1500 canvas pixels wide at a quarter: 375 window pixels, under the file's width.
    draw(1500);
    const auto at375 =
        static_cast<std::size_t>(375) * static_cast<std::size_t>(std::lround(375.0 * h / w)) * 4;
    EXPECT_EQ(b->PictureBytes(), at375);
    // Smaller: the texture it has will do.
    draw(1000);
    EXPECT_EQ(b->PictureBytes(), at375);
    // Bigger, once the size has held for a few frames: decoded again at the new size (the
    // texture of the size before is kept, for an animation that goes back to it).
    draw(1800);
    EXPECT_EQ(b->PictureBytes(), at375);
    draw(1800);
    draw(1800);
    const auto at450 =
        static_cast<std::size_t>(450) * static_cast<std::size_t>(std::lround(450.0 * h / w)) * 4;
    EXPECT_EQ(b->PictureBytes(), at375 + at450);
    // Back and forth between kept sizes: nothing more is held.
    for (float width : {1500.f, 1800.f, 1500.f})
        for (int i = 0; i < 3; ++i) draw(width);
    EXPECT_EQ(b->PictureBytes(), at375 + at450);
    b->DropPictures();
    EXPECT_EQ(b->PictureBytes(), 0u);
}

TEST(SdlBackend, APictureThatStopsGrowingIsDecodedAtItsSizeWithoutAnythingElseMoving) {
    auto b = Offscreen();
    ASSERT_TRUE(b->Ok()) << b->Error();
    int w = 0, h = 0;
    TextureId flag = b->LoadTexture(kFlag, w, h);
    DrawList list;
    Quad(list, flag, {0, 0, 1500, 1500.f * static_cast<float>(h) / static_cast<float>(w)}, {1, 1, 1, 1});
    b->Present(list);  // first seen small, as a card flying in
    const std::size_t small = b->PictureBytes();
    list.Clear();
    Quad(list, flag, {0, 0, 1800, 1800.f * static_cast<float>(h) / static_cast<float>(w)}, {1, 1, 1, 1});
    b->Present(list);  // the card has landed; the screen is still from here on
    // The engine draws again only when the list changes or the backend asks for it.
    for (int i = 0; i < 10 && b->NeedsRedraw(); ++i) b->Present(list);
    EXPECT_GT(b->PictureBytes(), small) << "the landed picture stays at the size it flew in at";
    EXPECT_FALSE(b->NeedsRedraw()) << "still asking for frames once the picture is sharp";
}

// A backdrop that hides the whole canvas lets the drawing skip what lies under it; anything
// less than that must still show what is beneath: the frame with a red layer under it differs
// from the frame with a blue one, or, for a true cover, matches it.
TEST(SdlBackend, OnlyAnOpaqueCopyOverTheWholeCanvasHidesWhatLiesUnderIt) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto data = std::filesystem::path(MAPPORA_BUILD_DATA_DIR);
    struct Case {
        const char* what;
        const char* picture;
        Rect rect;
        float alpha;
        bool hides;
    } cases[] = {
        {"an opaque picture over all", "ui/art/background.png", {0, 0, 1080, 1920}, 1, true},
        {"the same, see-through", "ui/art/background.png", {0, 0, 1080, 1920}, 0.5f, false},
        {"the same, a band short", "ui/art/background.png", {0, 0, 1080, 1900}, 1, false},
        {"a picture with clear corners", "ui/rounded.png", {0, 0, 1080, 1920}, 1, false},
    };
    for (const Case& c : cases) {
        std::string shots[2];
        for (int under = 0; under < 2; ++under) {
            auto b = Offscreen();
            ASSERT_TRUE(b->Ok()) << b->Error();
            int w = 0, h = 0;
            const TextureId top = b->LoadTexture(data / c.picture, w, h);
            ASSERT_NE(top, 0u) << c.picture;
            DrawList list;
            for (int frame = 0; frame < 2; ++frame) {  // the second frame has the picture decoded
                list.Clear();
                Quad(list, 0, {0, 0, 1080, 1920}, under ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1});
                Quad(list, top, c.rect, {1, 1, 1, c.alpha});
                Quad(list, 0, {100, 100, 90, 90}, {0.1f, 0.8f, 0.1f, static_cast<float>(frame)});
                b->Present(list);
            }
            const auto png = dir / ("mappora-cover-" + std::to_string(under) + ".png");
            ASSERT_TRUE(b->CaptureScreen(png));
            shots[under] = Bytes(png);
        }
        ASSERT_FALSE(shots[0].empty());
        EXPECT_EQ(shots[0] == shots[1], c.hides) << c.what;
    }
}

// A backdrop picture with a tint over the whole canvas is composited once and copied from
// there: redrawn in parts while a marker moves, after the tint changes and after the picture
// is decoded again at another size, the last frame matches the same frame drawn by a window
// that never drew anything before it.
TEST(SdlBackend, ATintedBackdropRedrawnInPartsMatchesAFreshDrawing) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto backdrop = std::filesystem::path(MAPPORA_BUILD_DATA_DIR) / "ui/art/background.png";
    auto play = [&](int from, int last, const char* name) {
        auto b = Offscreen();
        EXPECT_TRUE(b->Ok()) << b->Error();
        int w = 0, h = 0;
        const TextureId picture = b->LoadTexture(backdrop, w, h);
        EXPECT_NE(picture, 0u);
        DrawList list;
        std::vector<long> drawn;
        for (int step = from; step <= last + 1; ++step) {
            const int at = std::min(step, last);  // the last frame twice: its picture decoded
            list.Clear();
            const float tint = at < 6 ? 0.2f : 0.5f;
            const float width = at < 9 ? 1080 : 1200;  // drawn bigger: decoded again
            Quad(list, picture, {0, 0, width, 1920}, {1, 1, 1, 1});
            Quad(list, 0, {0, 0, 1080, 1920}, {1, 0.7f, 0, tint});
            Quad(list, 0, {100 + 50.f * static_cast<float>(at), 1500, 90, 90}, {0.8f, 0.1f, 0.1f, 0.7f});
            b->Present(list);
            drawn.push_back(b->LastDrawnArea());
        }
        EXPECT_TRUE(b->CaptureScreen(dir / name));
        return drawn;
    };
    for (int last : {7, 13}) {  // after the tint changed; after the picture was decoded again
        const std::vector<long> partial = play(0, last, "mappora-backdrop-partial.png");
        play(last, last, "mappora-backdrop-fresh.png");
        EXPECT_LT(partial[3], 270L * 480L / 20) << "only around the marker";
        const std::string a = Bytes(dir / "mappora-backdrop-partial.png"),
                          b = Bytes(dir / "mappora-backdrop-fresh.png");
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "frame " << last << " redrawn in parts differs from a fresh one";
    }
}

// A picture with a copy at half its size beside it (NAME.half.png) decodes from the copy
// when drawn no bigger than that, and from its own file when drawn bigger or when pictures
// are kept at their files' size. The copy here is another colour, to tell which was read.
TEST(SdlBackend, APictureDrawnSmallDecodesItsHalfSizeCopy) {
    const auto dir = std::filesystem::temp_directory_path() / "mappora-half";
    std::filesystem::create_directories(dir);
    auto write = [&](const std::filesystem::path& file, int w, int h, Uint32 abgr) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, abgr);
        ASSERT_TRUE(WritePng(file, s));
        SDL_FreeSurface(s);
    };
    write(dir / "flag.png", 800, 400, 0xff0000ffu);       // red
    write(dir / "flag.half.png", 400, 200, 0xffff0000u);  // blue
    struct Case {
        const char* what;
        float width;  // canvas pixels; a quarter of that in the window
        bool filePictures;
        bool blue;
    } cases[] = {
        {"drawn at 100 pixels", 400, false, true},
        {"drawn at 400 pixels, the copy's size", 1600, false, true},
        {"drawn at 600 pixels", 2400, false, false},
        {"drawn at 100 pixels, pictures at their files' size", 400, true, false},
    };
    for (const Case& c : cases) {
        if (c.filePictures) setenv("MAPPORA_FILE_PICTURES", "1", 1);
        auto b = Offscreen();
        ASSERT_TRUE(b->Ok()) << b->Error();
        int w = 0, h = 0;
        const TextureId flag = b->LoadTexture(dir / "flag.png", w, h);
        EXPECT_EQ(w, 800) << "the size is the file's";
        DrawList list;
        Quad(list, flag, {0, 0, c.width, c.width / 2}, {1, 1, 1, 1});
        b->Present(list);
        b->Present(list);
        unsetenv("MAPPORA_FILE_PICTURES");
        const auto png = dir / "shot.png";
        ASSERT_TRUE(b->CaptureScreen(png));
        std::string error;
        SDL_Surface* s = DecodePng(png.string(), 270, 480, error);
        ASSERT_NE(s, nullptr) << error;
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + 10 * s->pitch + 10 * 4;  // B, G, R
        EXPECT_EQ(p[0] > 200 && p[2] < 50, c.blue) << c.what;
        EXPECT_EQ(p[2] > 200 && p[0] < 50, !c.blue) << c.what;
        SDL_FreeSurface(s);
    }
    std::filesystem::remove_all(dir);
}

// Text at many sizes shares a few faces: a size asked for again after many others measures
// and draws as it did the first time.
TEST(SdlBackend, TextAtManySizesMeasuresAndDrawsAlike) {
    const auto font = std::filesystem::path(MAPPORA_SOURCE_DATA_DIR) / "fonts/NotoSans-Regular.ttf";
    auto shot = [&](bool manySizesFirst, const char* name, float& width, float& lineHeight) {
        auto b = Offscreen();
        ASSERT_TRUE(b->Ok()) << b->Error();
        const FontId id = b->LoadFont(font);
        ASSERT_NE(id, 0u);
        int w = 0, h = 0;
        if (manySizesFirst)
            for (int px = 20; px < 120; px += 7) {
                b->MeasureText(id, px, "Sizes");
                b->TextLine(id, px, "Sizes", w, h);
            }
        width = b->MeasureText(id, 64, "Kyrgyzstan");
        lineHeight = b->Metrics(id, 64).lineHeight;
        const TextureId line = b->TextLine(id, 64, "Kyrgyzstan", w, h);
        ASSERT_NE(line, 0u);
        DrawList list;
        Quad(list, line, {40, 200, static_cast<float>(w), static_cast<float>(h)}, {0.1f, 0.1f, 0.3f, 1});
        list.clearColor = {1, 1, 1, 1};
        b->Present(list);
        ASSERT_TRUE(b->CaptureScreen(std::filesystem::temp_directory_path() / name));
    };
    float w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    shot(false, "mappora-text-fresh.png", w1, h1);
    shot(true, "mappora-text-after.png", w2, h2);
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2);
    const auto dir = std::filesystem::temp_directory_path();
    const std::string a = Bytes(dir / "mappora-text-fresh.png"), b = Bytes(dir / "mappora-text-after.png");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the text drawn after many sizes differs";
}

// Sounds: nothing is loaded until one plays; then the device and the mixer open (SDL's dummy
// driver here) and the clip decodes, or streams when it is music. A file that does not
// decode plays as silence.
TEST(SdlBackend, SoundsDecodeWhenFirstPlayed) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlBackend::Options o;
    o.width = 270;
    o.height = 480;
    o.software = true;
    o.hidden = true;
    SdlBackend b(o);
    ASSERT_TRUE(b.Ok()) << b.Error();
    const auto data = std::filesystem::path(MAPPORA_SOURCE_DATA_DIR);
    const AudioClipId click = b.LoadAudio(data / "sounds/click.ogg");
    const AudioClipId broken = b.LoadAudio(data / "fonts/NotoSans-Regular.ttf");
    ASSERT_NE(click, 0u);
    ASSERT_NE(broken, 0u);
    EXPECT_FALSE(b.IsAudioPlaying(3));
    b.PlayAudio(3, broken, 1, false);
    EXPECT_FALSE(b.IsAudioPlaying(3));
    b.PlayAudio(3, click, 1, true);
    EXPECT_TRUE(b.IsAudioPlaying(3));
    b.StopAudio(3);
    EXPECT_FALSE(b.IsAudioPlaying(3));

    // Music streams from its file; a second piece at the same time plays from memory.
    const AudioClipId menu = b.LoadAudio(data / "sounds/music_menu.ogg");
    const AudioClipId level = b.LoadAudio(data / "sounds/music_gameplay.ogg");
    b.PlayAudio(1, menu, 0.5f, true);
    b.PlayAudio(2, level, 0.5f, true);
    EXPECT_TRUE(b.IsAudioPlaying(1));
    EXPECT_TRUE(b.IsAudioPlaying(2));
    b.SetAudioVolume(1, 0.2f);
    b.StopAudio(1);
    EXPECT_FALSE(b.IsAudioPlaying(1));
    EXPECT_TRUE(b.IsAudioPlaying(2));
    b.PlayAudio(1, click, 1, false);  // the channel that streamed plays a plain sound again
    EXPECT_TRUE(b.IsAudioPlaying(1));
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
#endif
