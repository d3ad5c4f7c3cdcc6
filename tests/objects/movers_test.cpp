// The colour movers: the same piece of level played in both colours gives
// opposite outcomes, and the pieces are drawn where the level places them.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "objects/Boost.h"
#include "objects/Conveyor.h"
#include "objects/Gravity.h"
#include "objects/SpringBox.h"
#include "objects/SwitchBlock.h"
#include "support/objectWorld.h"

namespace {
using testworld::rec;
using testworld::World;
}  // namespace

// Runs every piece twice, once per heroine colour, each time in a new World so that nothing
// carries over from one run to the next. The assertions then compare the two outcomes of the same
// layout, so a mover that ignored colour, or never acted at all, would fail one side of its pair.
TEST(Movers, EachActsOnlyOnAHeroineOfItsColour) {
    struct Outcome {
        double x, minY, speed;
        bool flipped, dead;
    };
    // One piece of level per mover (all red), played by a red and a blue heroine.
    auto play = [](const std::string& mover, const std::string& colour) {
        World w;
        // Set before any piece is added, because a piece can take its first state from her colour:
        // a red switch block added with a blue heroine starts off.
        w.hero->polarity = colour;
        if (mover == "Conveyor") {
            // The floor stops where the piece starts and resumes where it ends (400 + 1024 =
            // 1424), so she has to cross the piece itself. The spring box and switch block layouts
            // are closed up the same way, at 656 and 640.
            w.floor(0, 400);
            w.add(rec("Conveyor", 400, 240, 1024, 80, {{"polarity", std::string("red")}, {"direction", std::string("right")}}));
            w.floor(1424, 3000);
        } else if (mover == "SpringBox") {
            w.floor(0, 400);
            w.add(rec("SpringBox", 400, 240, 256, 80, {{"polarity", std::string("red")}}));
            w.floor(656, 3000);
        } else if (mover == "SwitchBlock") {
            w.floor(0, 384);
            w.add(rec("SwitchBlock", 384, 240, 256, 16, {{"polarity", std::string("red")}}));
            w.floor(640, 3000);
        } else if (mover == "Gravity") {
            // The zone and the hoop are no ground to stand on, so here the floor runs through
            // beneath them.
            w.floor(0, 3000);
            w.add(rec("Body", 0, -100, 3000, 40));  // a ceiling to run on
            w.add(rec("Gravity", 400, 64, 600, 176, {{"polarity", std::string("red")}}));
        } else if (mover == "Boost") {
            w.floor(0, 3000);
            w.add(rec("Boost", 400, 150, 32, 64, {{"polarity", std::string("red")}, {"angle", 45.0}}));
        }
        // y grows downwards, so the highest point is the smallest y; starting at 1e9 lets the
        // first frame replace it.
        Outcome o{0, 1e9, 0, false, false};
        for (int i = 0; i < 110; ++i) {
            w.frame();
            o.minY = std::min(o.minY, w.hero->body.y);
            o.flipped = o.flipped || w.hero->getDownDirection() < 0;
            // Latched like the flip, so a later change of state can't hide it. A drop below 350,
            // well under the ground at 240, counts as a death even if isDead() is still false.
            o.dead = o.dead || w.hero->isDead() || w.hero->body.y > 350;
        }
        o.x = w.hero->body.x;
        o.speed = w.hero->physics.velocity.x;
        return o;
    };
    const Outcome cr = play("Conveyor", "red"), cb = play("Conveyor", "blue");
    EXPECT_GT(cr.x, cb.x + 20);  // pushed forwards only in its colour
    const Outcome sr = play("SpringBox", "red"), sb = play("SpringBox", "blue");
    // The red run must rise above 150 while the blue one never gets above 200; the space between
    // the limits keeps a slight bob from passing as a throw.
    EXPECT_LT(sr.minY, 150);  // thrown high
    EXPECT_GT(sb.minY, 200);
    const Outcome wr = play("SwitchBlock", "red"), wb = play("SwitchBlock", "blue");
    EXPECT_FALSE(wr.dead);  // carried across
    EXPECT_TRUE(wb.dead);   // falls through
    const Outcome gr = play("Gravity", "red"), gb = play("Gravity", "blue");
    EXPECT_TRUE(gr.flipped);
    EXPECT_FALSE(gb.flipped);
    const Outcome hr = play("Boost", "red"), hb = play("Boost", "blue");
    EXPECT_LT(hr.minY, 150);  // launched
    EXPECT_GT(hb.minY, 200);
}

TEST(Movers, ArrowsShowOnOnlyWhileHerColourMatchesAndChangeOnce) {
    World w;
    w.floor(0, 3000);
    w.hero->polarity = "blue";
    auto* c = w.add<Conveyor>(rec("Conveyor", 300, 240, 512, 80, {{"polarity", std::string("red")}}));
    ASSERT_TRUE(c->arrowEnd);
    // The arrows start lit although she is blue; her colour first counts in the update that
    // follows.
    EXPECT_EQ(c->arrowEnd->sequence(), "redOn");
    w.frame();
    EXPECT_EQ(c->arrowEnd->sequence(), "redOff");
    EXPECT_FALSE(c->ioOn);
    w.hero->switchPolarity();
    w.frame();
    EXPECT_EQ(c->arrowEnd->sequence(), "redOn");
    // Defaults: left-running and red; only whole tiles are solid.
    EXPECT_EQ(c->direction, "left");
    auto* d = w.add<Conveyor>(rec("Conveyor", 900, 240, 200, 80));
    EXPECT_EQ(d->polarity, "red");
    // The 8 units left over from 200 are dropped here, whereas the spring box below keeps its full
    // width.
    EXPECT_DOUBLE_EQ(d->body.width, 192);
    auto* s = w.add<SpringBox>(rec("SpringBox", 1200, 240, 200, 80));
    EXPECT_DOUBLE_EQ(s->body.width, 200);
}

TEST(Movers, SpringBoxBouncesItsTopSixteenUnitsAndSettles) {
    World w;
    auto* s = w.add<SpringBox>(rec("SpringBox", 1000, 240, 512, 80, {{"polarity", std::string("red")}}));
    s->spring();
    // Updated by hand in chosen steps: the rise takes 0.1 s and the recoil 0.4 s, so half of
    // either leaves the sprites at half of 16, which is -8.
    s->update(0.05);
    EXPECT_NEAR(s->walls.sprites->y, -8, 1e-9);
    s->update(0.05);
    EXPECT_EQ(s->state, "recoil");
    s->update(0.2);
    EXPECT_NEAR(s->walls.sprites->y, -8, 1e-9);
    s->update(0.2);
    EXPECT_EQ(s->state, "rest");
    // EXPECT_DOUBLE_EQ allows almost no error around zero, so the box must settle at exactly 0,
    // with no rounding left over from the recoil.
    EXPECT_DOUBLE_EQ(s->walls.sprites->y, 0);
}

TEST(Movers, LowRecordsTakeTheirCeilingFlagFromTheRecord) {
    // 16 high: no block is drawn, and a record above the screen still hangs.
    World w;
    // Spans y -16 to 0, just above the screen's top edge, while the conveyor at y 100 is the
    // counterpart that must not hang.
    auto* up = w.add<SpringBox>(rec("SpringBox", 300, -16, 256, 16, {{"polarity", std::string("red")}}));
    auto* down = w.add<Conveyor>(rec("Conveyor", 700, 100, 256, 16));
    EXPECT_FALSE(up->platform);
    EXPECT_TRUE(up->ceiling());
    EXPECT_DOUBLE_EQ(up->walls.wallTileObject->yScale, -1);  // the strip along its underside
    EXPECT_DOUBLE_EQ(up->springFeet[0]->yScale, -1);
    EXPECT_FALSE(down->ceiling());
    EXPECT_DOUBLE_EQ(down->walls.wallTileObject->yScale, 1);
}

TEST(Movers, AHoopWithoutAColourIsRefusedWithOneErrorLine) {
    World w;
    eng::log::startCapture();
    EXPECT_EQ(w.add(rec("Boost", 400, 150, 32, 64)), nullptr);
    auto lines = eng::log::stopCapture();
    // Has to be an ASSERT, since lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u);
    // Angle 90: a ring tilted about 59 degrees and a launch straight up.
    auto* h = w.add<Boost>(rec("Boost", 400, 150, 32, 64, {{"polarity", std::string("blue")}, {"angle", 90.0}}));
    EXPECT_NEAR(h->tilt, 59.04, 0.01);
}

TEST(Movers, SwitchBlockTurnsSolidInItsNextUpdateAndFadesItsBar) {
    World w;
    w.hero->polarity = "blue";
    auto* b = w.add<SwitchBlock>(rec("SwitchBlock", 300, 100, 16, 128, {{"polarity", std::string("red")}}));
    EXPECT_EQ(b->state, "off");
    EXPECT_TRUE(b->body.isSensor);
    EXPECT_DOUBLE_EQ(b->walls->alpha, 0.3);
    EXPECT_DOUBLE_EQ(b->walls->rotation, 90);  // taller than wide: a wall
    w.hero->polarity = "red";
    // Only the block is updated, and a single step of 1/60 s is enough to make it solid and bring
    // the bar from 0.3 to full alpha.
    b->update(1.0 / 60);
    EXPECT_EQ(b->state, "on");
    EXPECT_FALSE(b->body.isSensor);
    EXPECT_DOUBLE_EQ(b->walls->alpha, 1);
}
