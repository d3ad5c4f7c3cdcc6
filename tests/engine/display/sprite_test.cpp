// Sprite sheets by grid and by frame list, sets, sequences, frame clamping.
#include <cmath>
#include "display_fixture.h"
#include "engine/Sprite.h"

using namespace eng;
using displaytest::DisplayTest;

namespace {
// Records the quads a sprite draws.
struct Recorder : RenderContext {
    struct Quad {
        double sx, sy, sw, sh, x0, y0, x1, y1;
    };
    std::vector<Quad> quads;
    int placeholders = 0;
    void drawImage(const TextureRef&, double sx, double sy, double sw, double sh, const Matrix&, double x0,
                   double y0, double x1, double y1, Color, double, BlendMode) override {
        quads.push_back({sx, sy, sw, sh, x0, y0, x1, y1});
    }
    void drawTriangles(const std::vector<Point>&, const Matrix&, Color, double, BlendMode) override {
        ++placeholders;
    }
};
}  // namespace

TEST_F(DisplayTest, GridSheetFramesAndVariantSampling) {
    png("sprites/grid.png", 64, 32);       // 4 x 2 frames of 16
    png("sprites/grid@2.png", 128, 64);
    textures::setContentScale(1);
    auto sheet = SpriteSheet::fromGrid("sprites/grid.png", 16, 16);
    ASSERT_EQ(sheet->frameCount(), 8);
    EXPECT_EQ(sheet->frame(1).x, 0);
    EXPECT_EQ(sheet->frame(4).x, 48);
    EXPECT_EQ(sheet->frame(6).x, 16);  // left to right, then top to bottom
    EXPECT_EQ(sheet->frame(6).y, 16);
    EXPECT_EQ(sheet->frame(99).x, sheet->frame(8).x);  // clamped

    // The @2 sheet cuts the same frames (base pixels) and samples twice as far.
    textures::setContentScale(2);
    auto sheet2 = SpriteSheet::fromGrid("sprites/grid.png", 16, 16);
    ASSERT_EQ(sheet2->frameCount(), 8);
    auto set = std::make_shared<SpriteSet>(sheet2, 1, 8);
    auto sp = display::newSprite(nullptr, set);
    sp->setCurrentFrame(6);
    EXPECT_DOUBLE_EQ(sp->width(), 16);
    Recorder rec;
    sp->draw(rec, sp->contentMatrix(), 1);
    ASSERT_EQ(rec.quads.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.quads[0].sx, 32);
    EXPECT_DOUBLE_EQ(rec.quads[0].sy, 32);
    EXPECT_DOUBLE_EQ(rec.quads[0].sw, 32);
    EXPECT_DOUBLE_EQ(rec.quads[0].x0, -8);
    EXPECT_DOUBLE_EQ(rec.quads[0].x1, 8);
}

TEST_F(DisplayTest, TrimmedFramesDrawInTheirSourceBox) {
    png("sprites/packed.png", 256, 512);
    std::vector<SheetFrame> frames(2);
    // A trimmed frame: 103x115 stored pixels at (26,31) of a 175x175 frame.
    frames[0] = {2, 359, 103, 115, 26, 31, 103, 115, 175, 175, true, false, "blu_.001.png"};
    // Untrimmed: the texture rect is the frame; the colour rect is not used.
    frames[1] = {0, 32, 112, 32, 400, 0, 112, 32, 112, 32, false, false, "0.png"};
    auto sheet = SpriteSheet::fromFrames("sprites/packed.png", frames);
    auto set = std::make_shared<SpriteSet>(sheet, 1, 2);
    auto sp = display::newSprite(nullptr, set);
    EXPECT_DOUBLE_EQ(sp->width(), 175);  // frames do not jump between sizes
    EXPECT_DOUBLE_EQ(sp->height(), 175);
    Recorder rec;
    sp->draw(rec, sp->contentMatrix(), 1);
    ASSERT_EQ(rec.quads.size(), 1u);
    auto q = rec.quads[0];
    EXPECT_DOUBLE_EQ(q.sx, 2);  // only the base file exists: factor 1
    EXPECT_DOUBLE_EQ(q.x0, -87.5 + 26);
    EXPECT_DOUBLE_EQ(q.y0, -87.5 + 31);
    EXPECT_DOUBLE_EQ(q.x1, -87.5 + 26 + 103);
    EXPECT_DOUBLE_EQ(q.y1, -87.5 + 31 + 115);

    sp->setCurrentFrame(2);
    EXPECT_DOUBLE_EQ(sp->width(), 112);
    rec.quads.clear();
    sp->draw(rec, sp->contentMatrix(), 1);
    ASSERT_EQ(rec.quads.size(), 1u);
    EXPECT_DOUBLE_EQ(rec.quads[0].x0, -56);
    EXPECT_DOUBLE_EQ(rec.quads[0].sy, 32);

    // The reference point "8 units above the frame's centre" holds across frames.
    sp->setCurrentFrame(1);
    sp->setReferenceOffset(0, -8);
    sp->xScale = 0.48;
    EXPECT_NEAR(sp->localToContent(0, -8).y, sp->y, 1e-12);
}

TEST_F(DisplayTest, SequencesAndFrameFloorAndClamp) {
    png("sprites/anim.png", 80, 10);  // 8 frames of 10
    auto sheet = SpriteSheet::fromGrid("sprites/anim.png", 10, 10);
    auto set = std::make_shared<SpriteSet>(sheet, 3, 5);  // sheet frames 3..7
    set->addSequence("open", 2, 3, 100, 1);               // set frames 2..4 = sheet 4..6
    auto sp = display::newSprite(nullptr, set);
    EXPECT_EQ(sp->numFrames(), 5);
    struct Case {
        double frame;
        int sheetFrame;
    };
    const Case whole[] = {{1, 3}, {0, 3}, {-4, 3}, {1.99, 3}, {2.5, 4}, {5, 7}, {5.9, 7}, {99, 7}, {NAN, 3}};
    for (auto c : whole) {
        sp->setCurrentFrame(c.frame);
        EXPECT_EQ(sp->sheetFrameIndex(), c.sheetFrame) << c.frame;
    }
    sp->prepare("open");
    EXPECT_EQ(sp->sequence(), "open");
    EXPECT_DOUBLE_EQ(sp->currentFrame(), 1);
    EXPECT_EQ(sp->numFrames(), 3);
    const Case seq[] = {{1, 4}, {0, 4}, {2.7, 5}, {3, 6}, {4, 6}};
    for (auto c : seq) {
        sp->setCurrentFrame(c.frame);
        EXPECT_EQ(sp->sheetFrameIndex(), c.sheetFrame) << c.frame;
    }
    ASSERT_NE(set->sequence("open"), nullptr);
    EXPECT_EQ(set->sequence("open")->loopCount, 1);
    EXPECT_DOUBLE_EQ(set->sequence("open")->durationMs, 100);
    // A sequence may reach past its set into the sheet (the standing frame
    // after a 113-frame set); the sheet's last frame bounds it.
    set->addSequence("stand", 6, 1);
    sp->prepare("stand");
    EXPECT_EQ(sp->sheetFrameIndex(), 8);
    set->addSequence("beyond", 9, 1);
    sp->prepare("beyond");
    EXPECT_EQ(sp->sheetFrameIndex(), 8);
    sp->prepare("unknown");  // falls back to the whole set
    EXPECT_EQ(sp->sequence(), "");
    EXPECT_EQ(sp->numFrames(), 5);
}

TEST_F(DisplayTest, SheetDisposeAndReleaseWithTheLastSprite) {
    png("sprites/gravity_own.png", 64, 500);
    size_t live = textures::liveCount();
    {
        auto set = std::make_shared<SpriteSet>(SpriteSheet::fromGrid("sprites/gravity_own.png", 32, 500), 1, 2);
        auto sp = display::newSprite(nullptr, set);
        set.reset();
        EXPECT_EQ(textures::liveCount(), live + 1);
        sp->removeSelf();  // the sheet was the sprite's own: released with it
        EXPECT_EQ(textures::liveCount(), live);
    }
    auto sheet = SpriteSheet::fromGrid("sprites/gravity_own.png", 32, 500);
    auto sp = display::newSprite(nullptr, std::make_shared<SpriteSet>(sheet, 1, 2));
    EXPECT_EQ(textures::liveCount(), live + 1);
    sheet->dispose();
    EXPECT_TRUE(sheet->disposed());
    EXPECT_EQ(textures::liveCount(), live);
    Recorder rec;
    sp->draw(rec, sp->contentMatrix(), 1);
    EXPECT_TRUE(rec.quads.empty());
    EXPECT_EQ(rec.placeholders, 0);
    EXPECT_DOUBLE_EQ(sp->width(), 32);  // layout keeps working
}
