// The generated pictures read back pixel by pixel where a fault shows as a
// number: a hole in a sky, a glow cut at a picture's edge, a lit piece that
// does not meet its plain neighbour, a mark drawn outside its frame.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "../../tools/artgen/artInventory.h"

namespace {

struct Pixels {
    std::shared_ptr<SDL_Surface> s;
    int w = 0, h = 0;
    const uint8_t* at(int x, int y) const {
        return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    }
    int alpha(int x, int y) const { return at(x, y)[3]; }
    // brightest channel: near black is a low number whatever the hue
    int value(int x, int y) const { return std::max({at(x, y)[0], at(x, y)[1], at(x, y)[2]}); }
};

Pixels load(const std::string& path, int scale) {
    std::string file = std::string(KIVEXE_RESOURCE_DIR) + "/" + artinv::variantPath(path.c_str(), scale);
    Pixels p;
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) return p;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) return p;
    p.s.reset(rgba, SDL_FreeSurface);
    p.w = rgba->w;
    p.h = rgba->h;
    return p;
}

}  // namespace

TEST(ArtPixels, TheEndingsDawnSkyShowsBehindEveryGapOfItsSkylines) {
    // Both skylines stand on the street at 0.8 of the height; above it every
    // pixel is pale sky or a pale building, never a dark slit.
    for (int scale : artinv::kScales) {
        Pixels p = load("sprites/story/5-06.jpg", scale);
        ASSERT_TRUE(p.s) << scale;
        int darkest = 255, atX = -1, atY = -1;
        for (int y = 0; y < static_cast<int>(p.h * 0.8) - 2 * scale; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.value(x, y) < darkest) {
                    darkest = p.value(x, y);
                    atX = x;
                    atY = y;
                }
        EXPECT_GT(darkest, 120) << "scale " << scale << ": a dark pixel at " << atX << "," << atY;
    }
}

TEST(ArtPixels, ALitCloudMeetsThePlainCloudAtBothSides) {
    // During a flash one piece shows its lit image while its neighbour stays
    // plain: at its sides the lit image is the plain cloud, lit only inside.
    for (const char* layer : {"2", "3"}) {
        for (int scale : artinv::kScales) {
            SCOPED_TRACE(std::string("cloud ") + layer + " scale " + std::to_string(scale));
            Pixels plain = load(std::string("sprites/bg/forest/cloud_") + layer + ".png", scale);
            Pixels lit = load(std::string("sprites/bg/forest/lightning_") + layer + ".png", scale);
            ASSERT_TRUE(plain.s && lit.s);
            ASSERT_EQ(plain.w, lit.w);
            ASSERT_EQ(plain.h, lit.h);
            int worst = 0;
            for (int x : {0, lit.w - 1})
                for (int y = 0; y < lit.h; ++y)
                    for (int ch = 0; ch < 4; ++ch)
                        worst = std::max(worst, std::abs(lit.at(x, y)[ch] - plain.at(x, y)[ch]));
            EXPECT_LE(worst, 3) << "the lit piece's edge columns differ from the plain cloud's";
            // and the flash is there: the middle of the band is brighter
            int mid = lit.w / 2, y = lit.h / 8;
            EXPECT_GT(lit.value(mid, y), plain.value(mid, y) + 60);
        }
    }
}

TEST(ArtPixels, TheTitleArtFadesOutInsideItsEdgesAndDrawsNoFloor) {
    // The title art stands over the menu's sky and floor: its side columns
    // and its bottom rows are bare, so no edge of it shows at any aspect.
    for (int scale : artinv::kScales) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Pixels p = load("sprites/UI/Main Menu/kivexe.png", scale);
        ASSERT_TRUE(p.s);
        int sides = 0, bottom = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x : {0, 1, p.w - 2, p.w - 1}) sides = std::max(sides, p.alpha(x, y));
        for (int y = static_cast<int>(p.h * 0.95); y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) bottom = std::max(bottom, p.alpha(x, y));
        EXPECT_LE(sides, 2);
        EXPECT_LE(bottom, 2);
    }
}

TEST(ArtPixels, CommWindowFramesDrawNothingBeyondTheirBevelledCorners) {
    for (const char* path : {"sprites/UI/Story Mode/comm_window_red.png", "sprites/UI/Story Mode/comm_window_blue.png"}) {
        for (int scale : artinv::kScales) {
            SCOPED_TRACE(std::string(path) + " scale " + std::to_string(scale));
            Pixels p = load(path, scale);
            ASSERT_TRUE(p.s);
            // the frame is inset 2 units, its corners cut by 0.18 of its height
            double H = static_cast<double>(p.h) / scale, cut = 2 + H * 0.18;
            int strongest = 0;
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x) {
                    double ux = (x + 0.5) / scale, uy = (y + 0.5) / scale;
                    double fromLeft = std::min(ux, p.w / double(scale) - ux);
                    double fromTop = std::min(uy, H - uy);
                    if (fromLeft + fromTop < cut - 1.5) strongest = std::max(strongest, p.alpha(x, y));
                }
            EXPECT_EQ(strongest, 0);
        }
    }
}

TEST(ArtPixels, TheCrawlersShellGlowsFadeOutInsideTheirImages) {
    // A glow cut by its image's edge shows as a straight line over the
    // crawler's base and the hall behind it: every border pixel is bare.
    for (const char* path : {"sprites/boss/boss3/boss3_redshell.png", "sprites/boss/boss3/boss3_blueshell.png"}) {
        for (int scale : artinv::kScales) {
            SCOPED_TRACE(std::string(path) + " scale " + std::to_string(scale));
            Pixels p = load(path, scale);
            ASSERT_TRUE(p.s);
            int top = 0, bottom = 0, sides = 0;
            for (int x = 0; x < p.w; ++x) {
                top = std::max(top, p.alpha(x, 0));
                bottom = std::max(bottom, p.alpha(x, p.h - 1));
            }
            for (int y = 0; y < p.h; ++y) sides = std::max({sides, p.alpha(0, y), p.alpha(p.w - 1, y)});
            EXPECT_EQ(top, 0);
            EXPECT_EQ(bottom, 0);
            EXPECT_EQ(sides, 0);
        }
    }
}

TEST(ArtPixels, TheStoryPagesUpArrowShowsWholeBelowItsHeader) {
    // The arrows image stands in the story page's rows group, under the
    // header, centred at y SCREEN_HEIGHT / 2 - 25; the header is 117 interface
    // units tall from the screen's top (y 0 at 3:2 and wider). Every pixel of
    // the up arrow's circle sits below the header, so none is cut off by it.
    const double header = 117 * artinv::UI;
    for (int scale : artinv::kScales) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        Pixels p = load("sprites/UI/updown_arrows.png", scale);
        ASSERT_TRUE(p.s);
        const double top = 135 - p.h / (2.0 * scale);  // the image's top edge on the screen
        int first = -1;
        for (int y = 0; y < p.h && first < 0; ++y)
            for (int x = 0; x < p.w; ++x)
                if (p.alpha(x, y) > 0) {
                    first = y;
                    break;
                }
        ASSERT_GE(first, 0);
        EXPECT_GE(top + first / double(scale), header) << "the arrow's first row at y " << top + first / double(scale);
    }
}

TEST(ArtPixels, TheCloseUpOfHerEyesHasNoStraightCutAcrossHerHair) {
    // Scene 2's strip of her eyes opening in the dark: the top of her head
    // goes up out of the picture or fades into the dark. A band drawn across
    // it shows as a straight cut: between two neighbouring rows (inside the
    // border) the brightness jumps along much of the width.
    for (int scale : artinv::kScales) {
        Pixels p = load("sprites/story/1-05b.jpg", scale);
        ASSERT_TRUE(p.s) << scale;
        int widest = 0, atY = -1;
        for (int y = static_cast<int>(p.h * 0.05); y < static_cast<int>(p.h * 0.3); ++y) {
            int n = 0;
            for (int x = 0; x < p.w; ++x) n += std::abs(p.value(x, y + 1) - p.value(x, y)) > 48;
            if (n > widest) widest = n, atY = y;
        }
        EXPECT_LT(widest, p.w / 10) << "scale " << scale << ": a straight edge at row " << atY;
    }
}

TEST(ArtPixels, TheOuterIndustrialSkylinePiecesEndBelowTheirTopEdge) {
    // Each piece stands on its baseline with open sky above its top edge, so
    // a chimney, a lamp or a plume of smoke reaching that edge shows as a
    // straight cut across the sky: the top row of every piece is bare.
    for (const char* path : {"sprites/bg/industrial/OI_sec1.png", "sprites/bg/industrial/OI_sec2.png",
                             "sprites/bg/industrial/OI_sec3.png", "sprites/bg/industrial/OI_sec4.png"}) {
        for (int scale : artinv::kScales) {
            SCOPED_TRACE(std::string(path) + " scale " + std::to_string(scale));
            Pixels p = load(path, scale);
            ASSERT_TRUE(p.s);
            int top = 0, atX = -1;
            for (int x = 0; x < p.w; ++x)
                if (p.alpha(x, 0) > top) {
                    top = p.alpha(x, 0);
                    atX = x;
                }
            EXPECT_EQ(top, 0) << "at x " << atX;
        }
    }
}

TEST(ArtPixels, TheRimLightsOfTheStoryCutoutsFadeOutInsideTheirImages) {
    // A cutout lies over another picture, so a rim light cut by the cutout's
    // edge shows as a straight line beside the figure (scene 3's red glow):
    // every border pixel of a figure cutout is bare.
    for (const char* name : {"1-02_kiv", "1-09_kiv", "1-10_kiv", "2-01a", "2-01d", "2-04_dorran", "2-04_teoni", "4-01d"}) {
        const std::string path = std::string("sprites/story/") + name + ".png";
        for (int scale : artinv::kScales) {
            SCOPED_TRACE(path + " scale " + std::to_string(scale));
            Pixels p = load(path, scale);
            ASSERT_TRUE(p.s);
            int border = 0;
            for (int x = 0; x < p.w; ++x) border = std::max({border, p.alpha(x, 0), p.alpha(x, p.h - 1)});
            for (int y = 0; y < p.h; ++y) border = std::max({border, p.alpha(0, y), p.alpha(p.w - 1, y)});
            EXPECT_EQ(border, 0);
        }
    }
}
