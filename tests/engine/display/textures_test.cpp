// Image variants, the texture cache and its reference counts, placeholders.
#include <algorithm>
#include <cstdio>
#include "display_fixture.h"
#include "engine/TextureCache.h"

using namespace eng;
using displaytest::DisplayTest;

// The suffix steps at 2 and 4 without rounding: 1.99 still gives none and 3.99 still gives "@2",
// while 6 stays at "@4", the largest variant.
TEST(Textures, VariantSuffixAndPath) {
    const std::pair<double, const char*> table[] = {{1, ""}, {1.5, ""}, {1.99, ""}, {2, "@2"},
                                                    {3, "@2"}, {3.99, "@2"}, {4, "@4"}, {6, "@4"}};
    for (auto [scale, suffix] : table) EXPECT_EQ(textures::variantSuffix(scale), suffix) << scale;
    // The suffix goes before the last dot of the file name only. "a.b.png" keeps its first dot,
    // and the dot in the folder "dir.v2" is not taken for an extension, so "noext" gets the suffix
    // at its end.
    EXPECT_EQ(textures::variantPath("Loading_screen.jpg", "@2"), "Loading_screen@2.jpg");
    EXPECT_EQ(textures::variantPath("sprites/UI/Pause Menu/a.b.png", "@4"), "sprites/UI/Pause Menu/a.b@4.png");
    EXPECT_EQ(textures::variantPath("dir.v2/noext", "@2"), "dir.v2/noext@2");
    EXPECT_EQ(textures::variantPath("x.png", ""), "x.png");
}

// When the wanted variant has no file, the choice falls to a smaller one, not a larger. At scale 4
// "v.png" has no @4 and takes @2; at scale 3 "four.png" wants @2, has none and takes the base
// image although an @4 exists.
TEST_F(DisplayTest, VariantChosenByContentScaleWithFallback) {
    png("sprites/v.png", 10, 6);
    png("sprites/v@2.png", 20, 12);
    png("sprites/only.png", 7, 5);
    png("sprites/four@4.png", 40, 24);
    png("sprites/four.png", 10, 6);
    // factor is how many file pixels stand for one base pixel along a side, and pixelsW is the
    // width of the file that was loaded.
    struct Case {
        double scale;
        const char* path;
        double factor;
        int pixelsW;
    };
    const Case cases[] = {
        {1, "sprites/v.png", 1, 10},     {2, "sprites/v.png", 2, 20},     {4, "sprites/v.png", 2, 20},
        {4, "sprites/only.png", 1, 7},   {2, "sprites/four.png", 1, 10},  {4, "sprites/four.png", 4, 40},
        {3, "sprites/four.png", 1, 10},
    };
    for (const auto& c : cases) {
        // The scale has to be set before the image is made, because the variant is chosen at
        // loading.
        textures::setContentScale(c.scale);
        auto img = display::newImage(nullptr, c.path);
        EXPECT_EQ(img->texture().factor(), c.factor) << c.path << " @" << c.scale;
        EXPECT_EQ(img->texture().width(), c.pixelsW) << c.path << " @" << c.scale;
        // Own size: base pixels whatever variant was loaded.
        double baseW = std::string(c.path) == "sprites/only.png" ? 7 : 10;
        // The width is the file's pixels divided by the factor: 20 / 2 and 40 / 4 both give 10, so
        // a layout does not shift when another variant is loaded.
        EXPECT_DOUBLE_EQ(img->width(), baseW) << c.path << " @" << c.scale;
        // Removing the image lets go of its texture, so the next row does not start with this one
        // still held.
        img->removeSelf();
    }
    // At a given size the box is that size.
    textures::setContentScale(2);
    auto sized = display::newImage(nullptr, "sprites/v.png", 33, 44);
    EXPECT_DOUBLE_EQ(sized->width(), 33);
    EXPECT_DOUBLE_EQ(sized->height(), 44);
    EXPECT_EQ(sized->contentBounds().width(), 33);
}

TEST_F(DisplayTest, TexturesAreSharedAndFreedWithTheLastHolder) {
    png("sprites/shared.png", 16, 8);
    png("sprites/other.png", 4, 4);
    // The counts are compared with what was live before the test, so textures held elsewhere do
    // not upset them.
    size_t base = textures::memoryUsed();
    size_t baseCount = textures::liveCount();
    // The two images ask for different sizes on purpose: the drawn size plays no part in whether a
    // texture is shared.
    auto a = display::newImage(nullptr, "sprites/shared.png", 10, 10);
    auto b = display::newImage(nullptr, "sprites/shared.png", 20, 20);
    b->isVisible = false;  // hidden objects hold their textures too
    auto c = display::newImage(nullptr, "sprites/other.png");
    EXPECT_EQ(a->texture().tex, b->texture().tex);
    EXPECT_EQ(textures::liveCount(), baseCount + 2);
    // Memory is counted at four bytes a pixel and once per texture, not per image: 16 * 8 * 4 =
    // 512 and 4 * 4 * 4 = 64, so 576 above the base for three images.
    EXPECT_EQ(textures::memoryUsed(), base + 16 * 8 * 4 + 4 * 4 * 4);
    a->removeSelf();
    EXPECT_EQ(textures::memoryUsed(), base + 16 * 8 * 4 + 4 * 4 * 4);
    b->removeSelf();  // the last holder, though hidden
    EXPECT_EQ(textures::memoryUsed(), base + 4 * 4 * 4);
    c->removeSelf();
    EXPECT_EQ(textures::liveCount(), baseCount);
    // Loading again after the free makes a fresh texture.
    auto again = display::newImage(nullptr, "sprites/shared.png");
    EXPECT_EQ(textures::liveCount(), baseCount + 1);
    EXPECT_EQ(again->texture().width(), 16);
    // While it lives, further images share it without reading the file.
    std::remove((res_ + "/sprites/shared.png").c_str());
    auto more = display::newImage(nullptr, "sprites/shared.png", 5, 5);
    EXPECT_EQ(more->texture().tex, again->texture().tex);
    more->removeSelf();
    again->removeSelf();
    // Both holders are gone and so is the texture; the file has to be read once more, which fails
    // and gives a placeholder.
    EXPECT_TRUE(display::newImage(nullptr, "sprites/shared.png")->isPlaceholder());
}

TEST_F(DisplayTest, MissingImageGivesPlaceholderAndOneEngineWarning) {
    // The same missing path is loaded twice to show that the warning comes once for a path, not
    // once for each image.
    auto a = display::newImage(nullptr, "sprites/does_not_exist.png", 30, 20);
    auto b = display::newImage(nullptr, "sprites/does_not_exist.png", 30, 20);
    auto own = display::newImage(nullptr, "sprites/does_not_exist_either.png");
    EXPECT_TRUE(a->isPlaceholder());
    EXPECT_TRUE(b->isPlaceholder());
    EXPECT_DOUBLE_EQ(a->width(), 30);
    // With no size given and no file to take one from, the placeholder still gets a width above
    // zero.
    EXPECT_GT(own->width(), 0);
    const auto& warnings = log::capturedWarnings();
    // Counts the warnings that contain the text. The two paths do not disturb each other's count,
    // since ".png" follows "exist" directly in the first and "_either" in the second.
    auto mentions = [&](const std::string& what) {
        return std::count_if(warnings.begin(), warnings.end(),
                             [&](const std::string& w) { return w.find(what) != std::string::npos; });
    };
    EXPECT_EQ(mentions("sprites/does_not_exist.png"), 1);
    EXPECT_EQ(mentions("sprites/does_not_exist_either.png"), 1);
    // rfind with position 0 can match only at the start of the line, so a result of 0 means that
    // the line begins with "ERROR: ".
    for (const auto& line : log::captured()) EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
    for (const auto& w : warnings) EXPECT_NE(w.rfind("ERROR: ", 0), 0u) << w;

    // The placeholder is drawn: magenta shows where the image would be.
    struct Recorder : RenderContext {
        std::vector<Color> colours;
        // Image draws are ignored, so a placeholder drawn as an image would leave the colour list
        // empty and fail the check below.
        void drawImage(const TextureRef&, double, double, double, double, const Matrix&, double, double, double,
                       double, Color, double, BlendMode) override {}
        void drawTriangles(const std::vector<Point>& pts, const Matrix&, Color c, double, BlendMode) override {
            if (!pts.empty()) colours.push_back(c);
        }
    } rec;
    a->draw(rec, a->contentMatrix(), 1);
    ASSERT_FALSE(rec.colours.empty());
    EXPECT_EQ(rec.colours[0].r, 255);
    EXPECT_EQ(rec.colours[0].g, 0);
    EXPECT_EQ(rec.colours[0].b, 255);
}

TEST_F(DisplayTest, SizeIsKnownWithoutARendererForPngAndJpeg) {
    // No renderer: only the header is read, the layout is the same.
    png("sprites/p.png", 13, 9);
    // Only the 21 by 11 size of this surface matters; its pixels are not looked at.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 21, 11, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SaveJPG(s, (res_ + "/sprites/j.jpg").c_str(), 90), 0);
    SDL_FreeSurface(s);
    textures::setContentScale(1);
    EXPECT_DOUBLE_EQ(display::newImage(nullptr, "sprites/p.png")->width(), 13);
    auto j = display::newImage(nullptr, "sprites/j.jpg");
    EXPECT_DOUBLE_EQ(j->width(), 21);
    EXPECT_DOUBLE_EQ(j->height(), 11);
    // Case-tolerant lookup through the resource folder.
    EXPECT_FALSE(display::newImage(nullptr, "Sprites/P.png")->isPlaceholder());
}

TEST_F(DisplayTest, AnImageOnlyDrawnSmallerTakesTheVariantForThePixelsItIsDrawnAt) {
    png("sprites/sheet.png", 16, 8);
    png("sprites/sheet@2.png", 32, 16);
    png("sprites/sheet@4.png", 64, 32);
    struct Case {
        double contentScale, drawScale;
        int factor;
    };
    // The heroine's sheets are drawn at 0.48: at two pixels a unit that is
    // 0.96 pixels for each of the base image's, so the base image is kept.
    for (const Case& c : {Case{2, 0.48, 1}, Case{2, 0.5, 1}, Case{2, 0.55, 2}, Case{2, 1, 2}, Case{4, 0.48, 2},
                          Case{4, 0.5, 2}, Case{4, 0.6, 4}, Case{3, 0.48, 2}, Case{1, 0.48, 1}}) {
        textures::setContentScale(c.contentScale);
        // The scale to serve is content scale times draw scale, and in these rows the smallest
        // variant that reaches it is taken: 2 * 0.5 = 1 keeps the base image, 2 * 0.55 = 1.1 needs
        // @2, 4 * 0.5 = 2 is still served by @2 and 4 * 0.6 = 2.4 needs @4.
        EXPECT_EQ(textures::load("sprites/sheet.png", c.drawScale).factor(), c.factor)
            << "content scale " << c.contentScale << ", drawn at " << c.drawScale;
    }
}
