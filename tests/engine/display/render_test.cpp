// Drawing through the software renderer: colours at known points, no golden
// images. 960x640 pixels, 2 pixels per unit.
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "display_fixture.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using namespace eng;

namespace {

struct Rgb {
    int r, g, b;
};

class RenderTest : public displaytest::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // The output handed over: the renderer blits plain copies itself.
        ASSERT_TRUE(render::init(renderer_, render::makeView(960, 640, render::visibleAreaFor(1.5)), surface_));
    }
    void TearDown() override {
        display::clearStage();
        render::shutdown();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        DisplayTest::TearDown();
    }
    // The colour at a content point after drawing the stage.
    Rgb at(double cx, double cy) {
        const auto& v = render::view();
        SDL_Rect px{int(std::floor(cx * v.ppu + v.offsetX)), int(std::floor(cy * v.ppu + v.offsetY)), 1, 1};
        uint32_t p = 0;
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &px, SDL_PIXELFORMAT_ARGB8888, &p, 4), 0);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    static void expectNear(Rgb got, Rgb want, int tol, const char* what) {
        EXPECT_NEAR(got.r, want.r, tol) << what;
        EXPECT_NEAR(got.g, want.g, tol) << what;
        EXPECT_NEAR(got.b, want.b, tol) << what;
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

TEST_F(RenderTest, RotatedRectMirroredImageAdditiveBlendAndGroupAlpha) {
    // A square turned 45 degrees is a diamond.
    auto sq = display::newRect(nullptr, 80, 80, 40, 40);
    sq->setFillColor(255, 0, 0);
    sq->rotation = 45;
    // A mirrored image: red left half, blue right half in the file.
    png("sprites/halves.png", 20, 10, {{0, 0, 10, 10, 255, 0, 0}, {10, 0, 10, 10, 0, 0, 255}});
    auto img = display::newImage(nullptr, "sprites/halves.png", 40, 20);
    img->x = 300;
    img->y = 100;
    img->xScale = -1;
    // Additive: green over red makes yellow.
    auto red = display::newRect(nullptr, 180, 230, 40, 40);
    red->setFillColor(255, 0, 0);
    auto green = display::newRect(nullptr, 190, 240, 40, 40);
    green->setFillColor(0, 255, 0);
    green->blendMode = BlendMode::Additive;
    // Alpha multiplies down the tree.
    auto faded = display::newGroup();
    faded->alpha = 0.5;
    auto white = display::newRect(faded, 400, 250, 20, 20);
    white->alpha = 0.5;

    render::drawStage();
    expectNear(at(100, 100), {255, 0, 0}, 0, "centre of the diamond");
    expectNear(at(124, 100), {255, 0, 0}, 0, "diamond tip beyond the square's edge");
    expectNear(at(117, 117), {0, 0, 0}, 0, "square corner outside the diamond");
    expectNear(at(290, 100), {0, 0, 255}, 2, "mirrored: blue on the left");
    expectNear(at(310, 100), {255, 0, 0}, 2, "mirrored: red on the right");
    expectNear(at(200, 260), {255, 255, 0}, 1, "additive overlap");
    expectNear(at(225, 265), {0, 255, 0}, 1, "additive over black");
    expectNear(at(185, 235), {255, 0, 0}, 1, "normal red");
    expectNear(at(410, 260), {64, 64, 64}, 2, "alpha 0.5 x 0.5");
}

TEST_F(RenderTest, LetterboxClipsToTheVisibleAreaAndDrawsBeyondTheLogicalScreen) {
    // A 4:3 visible area on a 3:2 output: black bars left and right.
    render::View v = render::makeView(960, 640, render::visibleAreaFor(4.0 / 3.0));
    EXPECT_NEAR(v.ppu, 640.0 / 360.0, 1e-12);
    render::setView(v);
    auto all = display::newRect(nullptr, -1000, -1000, 3000, 3000);
    all->setFillColor(255, 255, 255);
    render::drawStage();
    expectNear(at(240, 160), {255, 255, 255}, 0, "centre");
    expectNear(at(240, -15), {255, 255, 255}, 0, "above the logical screen, inside the visible area");
    const auto& view = render::view();
    auto pixel = [&](int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        uint32_t p = 0;
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(view.clip.x - 2, 320), 0u);
    EXPECT_EQ(pixel(view.clip.x + view.clip.w + 1, 320), 0u);
    EXPECT_EQ(pixel(view.clip.x + 1, 320), 0xFFFFFFu);

    // The geometry of the usual outputs.
    struct Case {
        int w, h;
        double aspect, ppu, xMin;
    };
    const Case cases[] = {{960, 640, 1.5, 2, 0}, {1136, 640, 1136.0 / 640, 2, -44}, {1024, 768, 4.0 / 3, 768.0 / 360, 0}};
    for (auto c : cases) {
        Bounds vis = render::visibleAreaFor(c.aspect);
        EXPECT_NEAR(vis.xMin, c.xMin, 1e-9);
        render::View cv = render::makeView(c.w, c.h, vis);
        EXPECT_NEAR(cv.ppu, c.ppu, 1e-9) << c.w;
        EXPECT_EQ(cv.clip.w, c.w);
        EXPECT_EQ(cv.clip.h, c.h);
        // Content (240,160) lands at the middle of the output.
        EXPECT_NEAR(240 * cv.ppu + cv.offsetX, c.w / 2.0, 1e-9);
        EXPECT_NEAR(160 * cv.ppu + cv.offsetY, c.h / 2.0, 1e-9);
    }
    // Wider than 16:9 is clamped and padded with black.
    Bounds wide = render::visibleAreaFor(2.5);
    EXPECT_NEAR(wide.width(), 320 * 16.0 / 9.0, 1e-9);
    render::View wv = render::makeView(1600, 640, wide);
    EXPECT_NEAR(wv.ppu, 2, 1e-12);
    EXPECT_LT(wv.clip.w, 1600);
}

TEST_F(RenderTest, TextsAndSpritesDrawAndCaptureWritesPngAndJpeg) {
    auto t = display::newText(nullptr, "HELLO", 240, 160, "Insane Hours 2", 40);
    t->setTextColor(255, 255, 0);
    // Cut inside the euro sign: drawn without the broken tail.
    std::string euro = "A\xE2\x82\xAC";
    auto cut = display::newText(nullptr, euro.substr(0, 3), 100, 40, "EurostileBold", 20);
    EXPECT_EQ(fonts::safeUtf8(cut->text()), "A");
    png("sprites/cells.png", 20, 10, {{0, 0, 10, 10, 0, 255, 0}, {10, 0, 10, 10, 0, 0, 255}});
    auto set = std::make_shared<SpriteSet>(SpriteSheet::fromGrid("sprites/cells.png", 10, 10), 1, 2);
    auto sp = display::newSprite(nullptr, set);
    sp->x = 400;
    sp->y = 40;
    sp->xScale = sp->yScale = 2;
    sp->setCurrentFrame(2);
    render::drawStage();
    // Some yellow pixels inside the text's box.
    Bounds b = t->contentBounds();
    int yellow = 0;
    for (double yy = b.yMin; yy < b.yMax; yy += 1)
        for (double xx = b.xMin; xx < b.xMax; xx += 1) {
            Rgb c = at(xx, yy);
            if (c.r > 200 && c.g > 200 && c.b < 60) ++yellow;
        }
    EXPECT_GT(yellow, 50);
    expectNear(at(400, 40), {0, 0, 255}, 2, "sprite frame 2");
    EXPECT_GT(textures::memoryUsed(), 0u);

    std::string pngPath = res_ + "/shot.png", jpgPath = res_ + "/shot.jpg";
    ASSERT_TRUE(render::capture(pngPath));
    ASSERT_TRUE(render::capture(jpgPath));
    for (const auto& p : {pngPath, jpgPath}) {
        SDL_Surface* s = IMG_Load(p.c_str());
        ASSERT_NE(s, nullptr) << p;
        EXPECT_EQ(s->w, 960);
        EXPECT_EQ(s->h, 640);
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        const uint8_t* px = static_cast<const uint8_t*>(rgb->pixels) + 80 * rgb->pitch + 800 * 3;  // content (400,40)
        EXPECT_NEAR(px[0], 0, 12) << p;
        EXPECT_NEAR(px[1], 0, 12) << p;
        EXPECT_NEAR(px[2], 255, 12) << p;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(s);
    }
}

TEST_F(RenderTest, TexturesMadeWithoutARendererAreUploadedOnFirstDraw) {
    render::shutdown();
    png("sprites/late.png", 4, 4, {{0, 0, 4, 4, 0, 255, 255}});
    auto img = display::newImage(nullptr, "sprites/late.png", 20, 20);
    img->x = 50;
    img->y = 50;
    ASSERT_TRUE(render::init(renderer_, render::makeView(960, 640, render::visibleAreaFor(1.5))));
    render::drawStage();
    expectNear(at(50, 50), {0, 255, 255}, 1, "uploaded late");
}

TEST(RenderSessions, TextsSurviveEngineRestarts) {
    // Fonts opened before and during one engine run stay usable after the
    // app shuts the font library down and a new run starts.
    display::clearStage();
    auto before = display::newText(nullptr, "before", 0, 0, "Arial", 12);
    double w = before->width();
    before->removeSelf();
    for (int run = 0; run < 2; ++run) {
        test::Harness h;
        auto t = display::newText(nullptr, "RUN", 240, 160, "Insane Hours 2", 40);
        t->setTextColor(255, 255, 255);
        h.frames(2);
        std::string shot = h.documents() + "/t.png";
        ASSERT_TRUE(h.capture(shot));
        SDL_Surface* s = IMG_Load(shot.c_str());
        ASSERT_NE(s, nullptr);
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        int lit = 0;
        for (int y = 0; y < rgb->h; ++y)
            for (int x = 0; x < rgb->w; ++x)
                if (static_cast<const uint8_t*>(rgb->pixels)[y * rgb->pitch + x * 3] > 128) ++lit;
        EXPECT_GT(lit, 200) << "run " << run;
        SDL_FreeSurface(rgb);
        SDL_FreeSurface(s);
    }
    EXPECT_DOUBLE_EQ(display::newText(nullptr, "before", 0, 0, "Arial", 12)->width(), w);
}

TEST_F(RenderTest, WildPositionsAreSkippedNotDrawn) {
    auto ok = display::newRect(nullptr, 10, 10, 20, 20);
    ok->setFillColor(0, 0, 255);
    auto nan = display::newRect(nullptr, 0, 0, 50, 50);
    nan->x = std::nan("");
    auto huge = display::newRect(nullptr, 0, 0, 50, 50);
    huge->xScale = 1e12;
    auto inf = display::newCircle(nullptr, 100, 100, 10);
    inf->yScale = INFINITY;
    render::drawStage();
    expectNear(at(20, 20), {0, 0, 255}, 0, "the sane rect");
    expectNear(at(200, 200), {0, 0, 0}, 0, "nothing else");
}

namespace {
std::vector<uint8_t> drawnPixels(SDL_Renderer* r, bool plain) {
    render::setPlainDrawing(plain);
    render::drawStage();
    render::setPlainDrawing(false);
    std::vector<uint8_t> px(960 * 640 * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 960 * 4);
    return px;
}
}  // namespace

TEST_F(RenderTest, OpaqueImagesAreCopiedCoveredRowsLeftOutAndABackdropScaledOnceAllAsThePlainDraw) {
    // A backdrop of its own size 300 x 200 pixels, drawn over the whole
    // screen: scaled once to 960 x 640 and copied from then on.
    png("sprites/sky.png", 300, 200,
        {{0, 0, 300, 200, 20, 40, 90}, {0, 0, 150, 100, 200, 120, 40}, {100, 60, 120, 90, 10, 200, 160}});
    auto sky = display::newImage(nullptr, "sprites/sky.png", 480, 320);
    sky->x = 240;
    sky->y = 160;
    ASSERT_TRUE(sky->scaleOnce());
    EXPECT_EQ(sky->texture().width(), 960);
    EXPECT_EQ(sky->texture().height(), 640);
    // Ground of two opaque tiles side by side over its lower 40 units (and
    // on below the screen), each 240 units of 480 pixels: the sky's rows
    // under them are left out.
    png("sprites/tile.png", 480, 100, {{0, 0, 480, 100, 90, 60, 30}, {0, 0, 480, 6, 250, 250, 250}});
    for (double left : {0.0, 240.0}) {
        auto t = display::newImage(nullptr, "sprites/tile.png", 240, 50);
        t->setReferencePoint(RefPoint::TopLeft);
        t->x = left;
        t->y = 280;
    }
    // A half-transparent cloud (one pixel is enough) is still blended.
    png("sprites/cloud.png", 200, 80, {{0, 0, 200, 80, 255, 255, 255, 128}, {0, 0, 199, 80, 255, 255, 255}});
    auto cloud = display::newImage(nullptr, "sprites/cloud.png", 150, 50);  // scaled: 300 x 100 pixels
    cloud->x = 200;
    cloud->y = 100;
    ASSERT_TRUE(cloud->scaleOnce());
    // An opaque rectangle low on the right is a cover too, but covers no
    // full rows on its own.
    auto box = display::newRect(nullptr, 400, 200, 60, 60);
    box->setFillColor(0, 0, 0);

    const auto fast = drawnPixels(renderer_, false);
    const auto& stats = render::lastDrawStats();
    EXPECT_EQ(stats.copies, 3);  // the sky and the two tiles; not the cloud
    EXPECT_EQ(stats.rowsLeftOut, 80);
    const auto plain = drawnPixels(renderer_, true);
    EXPECT_EQ(render::lastDrawStats().copies, 0);
    EXPECT_EQ(render::lastDrawStats().rowsLeftOut, 0);
    size_t differ = 0;
    for (size_t i = 0; i < fast.size(); i += 4)
        differ += fast[i] != plain[i] || fast[i + 1] != plain[i + 1] || fast[i + 2] != plain[i + 2];
    EXPECT_EQ(differ, 0u);
    expectNear(at(100, 20), Rgb{200, 120, 40}, 12, "the sky's corner");
    expectNear(at(10, 300), Rgb{90, 60, 30}, 2, "the ground");
}

TEST_F(RenderTest, AnImageDrawnAtAnotherSizeThanItWasScaledToIsDrawnFromItsFile) {
    png("sprites/sky.png", 300, 200, {{0, 0, 300, 200, 20, 40, 90}, {0, 0, 150, 100, 200, 120, 40}});
    auto sky = display::newImage(nullptr, "sprites/sky.png", 480, 320);
    sky->x = 240;
    sky->y = 160;
    ASSERT_TRUE(sky->scaleOnce());
    const auto once = drawnPixels(renderer_, false);
    sky->xScale = 0.5;  // no longer the size it was scaled to
    const auto fast = drawnPixels(renderer_, false), plain = drawnPixels(renderer_, true);
    EXPECT_EQ(fast, plain);
    EXPECT_NE(fast, once);
    expectNear(at(200, 10), Rgb{200, 120, 40}, 12, "the sky's corner, drawn half as wide");
    expectNear(at(10, 10), Rgb{0, 0, 0}, 0, "left of it");
}

TEST_F(RenderTest, AnImageScaledOnceLetsGoOfItsPixelsAtItsOwnSizeWhileAPreloadStillHoldsThem) {
    // The loading screen's preload holds the backdrop at its own size until
    // the screen is built; once the backdrop is scaled, those pixels are not
    // kept beside the copy, and an image drawing them at that size still
    // draws them (read from the file again).
    png("sprites/sky.png", 300, 200, {{0, 0, 300, 200, 20, 40, 90}, {0, 0, 150, 100, 200, 120, 40}});
    auto preload = display::newImage(nullptr, "sprites/sky.png", 1, 1);
    preload->isVisible = false;
    ASSERT_NE(preload->texture().tex->sdl, nullptr);
    auto sky = display::newImage(nullptr, "sprites/sky.png", 480, 320);
    sky->x = 240;
    sky->y = 160;
    ASSERT_TRUE(sky->scaleOnce());
    EXPECT_EQ(preload->texture().tex->sdl, nullptr);
    EXPECT_NE(sky->texture().tex->sdl, nullptr);
    const auto before = eng::textures::decodedCount();
    sky->removeSelf();
    auto own = display::newImage(nullptr, "sprites/sky.png", 150, 100);  // 300 x 200 pixels
    own->setReferencePoint(RefPoint::TopLeft);
    own->x = own->y = 0;
    drawnPixels(renderer_, false);
    EXPECT_EQ(eng::textures::decodedCount(), before + 1);
    expectNear(at(30, 20), Rgb{200, 120, 40}, 0, "the image at its own size");
    expectNear(at(120, 80), Rgb{20, 40, 90}, 0, "its other colour");
}

TEST_F(RenderTest, ImagesBlittedHereGiveSdlsPixelsAlsoWhereSdlScalesThemByAPixel) {
    // An opaque backdrop (copied), a JPEG wall (copied, no alpha channel) and
    // panes of glass 1229 x 401 pixels drawn at their own size, 614.5 x 200.5
    // units, across each edge of the screen at fractions of a pixel: the cut
    // of their corners toward zero makes SDL scale some of them by a pixel,
    // through a scratch image of the whole pane.
    png("sprites/back.png", 960, 640, {{0, 0, 960, 640, 30, 60, 90}, {100, 50, 500, 300, 220, 180, 20}});
    auto back = display::newImage(nullptr, "sprites/back.png", 480, 320);
    back->x = 240;
    back->y = 160;
    {
        SDL_Surface* wall = SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(wall, nullptr);
        SDL_FillRect(wall, nullptr, SDL_MapRGB(wall->format, 120, 30, 200));
        SDL_Rect band{0, 40, 200, 30};
        SDL_FillRect(wall, &band, SDL_MapRGB(wall->format, 250, 250, 10));
        ASSERT_EQ(IMG_SaveJPG(wall, (res_ + "/sprites/wall.jpg").c_str(), 90), 0);
        SDL_FreeSurface(wall);
    }
    // Every column and every third row of its own colour, so that a texel
    // taken from the wrong column or row shows.
    std::vector<displaytest::Fill> bands;
    const uint8_t alphas[] = {0, 1, 127, 254, 255, 60, 200};
    for (int x = 0; x < 1229; ++x)
        bands.push_back({x, 0, 1, 401, uint8_t(x * 37), uint8_t(255 - x), uint8_t(x / 5), alphas[x / 3 % 7]});
    for (int y = 0; y < 401; y += 3) bands.push_back({0, y, 1229, 1, uint8_t(y), uint8_t(y * 3), 255, alphas[y % 7]});
    png("sprites/glass.png", 1229, 401, bands);
    const double places[][2] = {{-50.13, 120.4}, {-33.71, 30.29}, {330.37, 200.61}, {400.11, 99.93}, {240.0, -60.37}};
    for (const auto& p : places) {
        auto pane = display::newImage(nullptr, "sprites/glass.png", 614.5, 200.5);
        pane->setReferencePoint(RefPoint::TopLeft);
        pane->x = p[0];
        pane->y = p[1];
    }
    // Small panes within the screen, a fifth of a pixel short of their own
    // size: SDL scales them by a pixel as it blends them.
    std::vector<displaytest::Fill> small;
    for (int x = 0; x < 301; ++x)
        small.push_back({x, 0, 1, 201, uint8_t(255 - x), uint8_t(x * 11), uint8_t(x), alphas[x % 7]});
    for (int y = 0; y < 201; y += 2) small.push_back({0, y, 301, 1, uint8_t(y * 5), 30, uint8_t(y), alphas[y / 2 % 7]});
    png("sprites/pane.png", 301, 201, small);
    for (const auto& p : {std::pair{20.3, 40.7}, std::pair{250.61, 180.12}, std::pair{100.5, 210.25}}) {
        auto pane = display::newImage(nullptr, "sprites/pane.png", 150.4, 100.3);
        pane->setReferencePoint(RefPoint::TopLeft);
        pane->x = p.first;
        pane->y = p.second;
    }
    auto wall = display::newImage(nullptr, "sprites/wall.jpg", 100, 60);
    wall->x = 400.25;
    wall->y = 250.75;

    const auto fast = drawnPixels(renderer_, false);
    const auto stats = render::lastDrawStats();
    EXPECT_EQ(stats.ownBlits, 10);
    EXPECT_GE(stats.ownScaled, 3);
    const auto plain = drawnPixels(renderer_, true);
    EXPECT_EQ(render::lastDrawStats().ownBlits, 0);
    size_t differ = 0;
    for (size_t i = 0; i < fast.size(); ++i) differ += fast[i] != plain[i];
    EXPECT_EQ(differ, 0u) << "bytes of the output";
    expectNear(at(380, 230), Rgb{120, 30, 200}, 8, "the wall");
    expectNear(at(380, 251), Rgb{250, 250, 10}, 8, "the band across the wall");
}

namespace {
uint32_t crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}
void be32(std::vector<unsigned char>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}
// A PNG of a few dozen bytes: a valid header declaring w x h pixels, then its end.
std::vector<unsigned char> pngDeclaring(uint32_t w, uint32_t h) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    auto chunk = [&](const char* type, std::vector<unsigned char> data) {
        be32(out, uint32_t(data.size()));
        std::vector<unsigned char> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, crc32(body.data(), body.size()));
    };
    std::vector<unsigned char> ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IEND", {});
    return out;
}
}  // namespace

TEST_F(RenderTest, AnImageDeclaringAHugeSizeIsRefusedUndecodedAndAFailedFileIsTriedOnce) {
    png("sprites/boss/core.png", 4, 4);  // the folder
    const auto bytes = pngDeclaring(9000, 9000);
    {
        FILE* f = std::fopen((res_ + "/sprites/boss/core.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    log::startCapture();
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(display::newImage(nullptr, "sprites/boss/core.png", 100, 100)->isPlaceholder());
    std::vector<std::string> lines;
    for (const auto& w : log::capturedWarnings())
        if (w.find("core.png") != std::string::npos) lines.push_back(w);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("too large (9000x9000 pixels)"), std::string::npos) << lines[0];
    // A file that failed is not read again in the run, even once mended.
    png("sprites/cut.png", 16, 16, {{0, 0, 16, 16, 255, 0, 0}});
    ASSERT_EQ(::truncate((res_ + "/sprites/cut.png").c_str(), 40), 0);
    EXPECT_TRUE(display::newImage(nullptr, "sprites/cut.png")->isPlaceholder());
    png("sprites/cut.png", 16, 16, {{0, 0, 16, 16, 255, 0, 0}});
    EXPECT_TRUE(display::newImage(nullptr, "sprites/cut.png")->isPlaceholder());
    // The largest shipped size is tried: this one is only a header, so it
    // cannot be decoded, but it is not refused.
    const auto shipped = pngDeclaring(4096, 5284);
    FILE* f = std::fopen((res_ + "/sprites/sheet.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(shipped.data(), 1, shipped.size(), f);
    std::fclose(f);
    EXPECT_TRUE(display::newImage(nullptr, "sprites/sheet.png")->isPlaceholder());
    const auto& warned = log::capturedWarnings();
    EXPECT_TRUE(std::any_of(warned.begin(), warned.end(), [](const std::string& w) {
        return w.find("sheet.png") != std::string::npos && w.find("cannot be decoded") != std::string::npos;
    }));
}

// An image file is decoded only as a PNG or a JPEG, the kinds the game
// ships, whatever else the image library could read: any other kind has no
// size the loader reads before decoding (70 bytes of BMP or 100 of SVG
// declare gigabytes), so none is decoded, and each says so on one line.
TEST_F(RenderTest, OnlyTheKindsOfImageTheGameShipsAreDecoded) {
    png("sprites/fine.png", 4, 4);
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16"/></svg>)";
    struct Case {
        const char* name;
        std::string bytes;  // "" for a BMP made here
    };
    const std::vector<Case> cases = {
        {"sprites/bmp.png", ""},
        {"sprites/svg.png", svg},
        // A JPEG's first two bytes, then an SVG: the library's JPEG check
        // fails and its SVG check finds the drawing further on.
        {"sprites/jpegThenSvg.jpg", "\xff\xd8" + svg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = res_ + "/" + c.name;
        if (c.bytes.empty()) {
            SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(bmp, nullptr);
            SDL_FillRect(bmp, nullptr, 0xffff0000);
            ASSERT_EQ(SDL_SaveBMP(bmp, path.c_str()), 0);
            SDL_FreeSurface(bmp);
        } else {
            FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        log::startCapture();
        EXPECT_TRUE(display::newImage(nullptr, c.name)->isPlaceholder());
        EXPECT_TRUE(display::newImage(nullptr, c.name, 100, 100)->isPlaceholder());
        std::vector<std::string> lines;
        for (const auto& w : log::capturedWarnings())
            if (w.find(c.name) != std::string::npos) lines.push_back(w);
        log::stopCapture();
        EXPECT_EQ(lines.size(), 1u);
        if (!lines.empty()) EXPECT_NE(lines[0].find("image cannot be decoded"), std::string::npos) << lines[0];
    }
    EXPECT_FALSE(display::newImage(nullptr, "sprites/fine.png")->isPlaceholder());
}

// A PNG whose chunk declares more bytes than the file holds: the image
// library's reader takes a read past the end for data and reads that chunk
// again and again, without end. It is not decoded (one line), and the load
// ends. A child process loads it, so a hang fails the test instead of stalling it.
TEST_F(RenderTest, APngWhoseChunkRunsPastItsEndIsNotDecodedAndTheLoadEnds) {
    std::vector<unsigned char> bytes = pngDeclaring(4, 4);
    bytes.resize(bytes.size() - 12);  // its end chunk goes
    be32(bytes, 5832710);             // a background chunk of 5.8 MB, then the file ends
    bytes.insert(bytes.end(), {'b', 'K', 'G', 'D', 0, 0, 0, 0, 0, 0});
    png("sprites/runsPast.png", 4, 4);  // the folder
    FILE* f = std::fopen((res_ + "/sprites/runsPast.png").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        log::startCapture();
        const bool placeholder = display::newImage(nullptr, "sprites/runsPast.png")->isPlaceholder();
        int lines = 0;
        for (const auto& w : log::capturedWarnings())
            lines += w.find("runsPast.png") != std::string::npos && w.find("cannot be decoded") != std::string::npos;
        std::_Exit(placeholder && lines == 1 ? 0 : 3);
    }
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 400 && !ended; ++i) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) ::usleep(50000);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the load did not end within 20 seconds";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a placeholder and one line";
}

// An unrotated image far larger than the screen (1543 x 1541 pixels at two
// pixels a unit) is cut to the screen as a rectangle, which SDL copies: cut
// into triangles, SDL's software rasteriser read a row past the texture's
// last and crashed. A child process draws it, so a crash fails the test.
TEST_F(RenderTest, AnUnrotatedImageFarLargerThanTheScreenIsCutAsARectangleAndDrawn) {
    png("sprites/vast.png", 1543, 1541, {{0, 0, 1543, 1541, 255, 0, 0}, {0, 1531, 1543, 10, 0, 0, 255}});
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto vast = display::newImage(nullptr, "sprites/vast.png");
        vast->x = 100, vast->y = 80;
        render::drawStage();
        const Rgb inside = at(300, 200);
        std::_Exit(inside.r == 255 && inside.g == 0 && inside.b == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the image drawn where it lies";
}

TEST_F(RenderTest, AnOutlinedTextDrawsItsRimAroundTheLettersAndKeepsItsSize) {
    // White letters on white: only the rim can show, in its own colour.
    auto paper = display::newRect(nullptr, 0, 0, 480, 320);
    paper->setFillColor(255, 255, 255);
    auto plain = display::newText(nullptr, "HELLO", 120, 160, "Insane Hours 2", 40);
    auto rimmed = display::newText(nullptr, "HELLO", 360, 160, "Insane Hours 2", 40);
    const double w = rimmed->width(), h = rimmed->height();
    rimmed->setOutline(1.5, 0, 0, 128);
    EXPECT_DOUBLE_EQ(rimmed->width(), w);
    EXPECT_DOUBLE_EQ(rimmed->height(), h);
    EXPECT_DOUBLE_EQ(plain->outlineWidth(), 0);
    render::drawStage();
    auto rimPixels = [&](const TextPtr& t) {
        Bounds b = t->contentBounds();
        int n = 0;
        for (double yy = b.yMin - 2; yy < b.yMax + 2; yy += 0.5)
            for (double xx = b.xMin - 2; xx < b.xMax + 2; xx += 0.5) {
                Rgb c = at(xx, yy);
                if (c.b > 90 && c.r < 60 && c.g < 60) ++n;
            }
        return n;
    };
    EXPECT_EQ(rimPixels(plain), 0);
    EXPECT_GT(rimPixels(rimmed), 200);
    rimmed->setOutline(0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(rimmed->outlineWidth(), 0);
}
