// The door and the prop: where the door bursts on each screen width, that it
// never holds her up, how its broken half flies; a prop drawn from its pool
// standing on its record's bottom edge, and one that names a pool the level
// has not declared.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "objects/Door.h"
#include "objects/Prop.h"
#include "support/objectWorld.h"

namespace {
using testworld::rec;
using testworld::World;
}  // namespace

TEST(Door, BurstsAtItsShiftedEdgeAndNeverHoldsHerUp) {
    for (double aspect : {1.5, 16.0 / 9.0, 4.0 / 3.0}) {
        SCOPED_TRACE(aspect);
        // Her run with no door, frame by frame, to compare with.
        std::vector<double> free;
        {
            World w("modeStory", 1);
            global::initFor(aspect);
            w.floor(0, 3000);
            for (int i = 0; i < 200; ++i) {
                w.frame();
                free.push_back(w.hero->body.x);
            }
        }
        World w("modeStory", 1);
        global::initFor(aspect);
        w.floor(0, 3000);
        Door* d = w.add<Door>(rec("Door", 1000, 110, 16, 130));
        ASSERT_TRUE(d && d->door && d->broken);
        const double edge = 1000 + global::FAR_LEFT;
        EXPECT_DOUBLE_EQ(d->group->x, edge);  // x + width/2 + FAR_LEFT - 8
        EXPECT_DOUBLE_EQ(d->group->y, 240);
        int bursts = 0;
        eng::trace::setSink([&](const nlohmann::json& l) { bursts += l.value("ev", "") == "door"; });
        int burstFrame = -1;
        double xMaxBefore = 0;
        for (int i = 0; i < 200; ++i) {
            xMaxBefore = w.hero->getCollisionBox().xMax;
            w.frame();
            if (burstFrame < 0 && d->state == "broken") {
                burstFrame = i;
                // The first update that finds her small box's right edge at the edge.
                EXPECT_LT(xMaxBefore, edge);
                EXPECT_GE(w.hero->getCollisionBox().xMax, edge);
                EXPECT_FALSE(d->door->isVisible);
                EXPECT_TRUE(d->broken->isVisible);
            }
            ASSERT_DOUBLE_EQ(w.hero->body.x, free[i]) << "frame " << i;
        }
        eng::trace::setSink(nullptr);
        EXPECT_GE(burstFrame, 0);
        EXPECT_EQ(bursts, 1);
    }
}

TEST(Door, BrokenHalfFliesForwardAndFallsFasterEachFrame) {
    World w("modeStory", 1);
    w.floor(0, 3000);
    Door* d = w.add<Door>(rec("Door", 200, 110, 16, 130));
    for (int i = 0; i < 120 && d->state != "broken"; ++i) w.frame();
    ASSERT_EQ(d->state, "broken");
    const double x0 = d->broken->x, y0 = d->broken->y;
    w.frames(30);
    // The speed grows before each move: 25 + 50 + ... + 750 sixtieths of a unit.
    EXPECT_NEAR(d->broken->x - x0, 200, 1e-6);
    EXPECT_NEAR(d->broken->y - y0, 193.75, 1e-6);
    EXPECT_EQ(d->state, "broken");  // never closed again
}

TEST(Prop, DrawnFromItsPoolOnTheRecordsBottomEdgeOrRefusedWithOneLine) {
    {
        World w("modeStory", 21);  // the vat's levels
        eng::log::startCapture();
        Prop* p = w.add<Prop>(rec("Prop", 256, -5, 347, 245, {{"sprite", std::string("vat")}}));
        EXPECT_TRUE(eng::log::stopCapture().empty());
        ASSERT_TRUE(p && p->image);
        EXPECT_DOUBLE_EQ(p->group->x, 256 + 347 / 2.0);
        EXPECT_DOUBLE_EQ(p->group->y, 240);
        const eng::Point foot = p->group->localToContent(0, 0);
        const eng::Bounds b = p->image->contentBounds();
        EXPECT_NEAR(b.centerX(), foot.x, 1e-6);
        EXPECT_NEAR(b.yMax, foot.y, 1e-6);
        EXPECT_NEAR(b.width(), 347, 1e-6);
        EXPECT_NEAR(b.height(), 245, 1e-6);
        p->hide(true);
        EXPECT_FALSE(p->group->isVisible);
    }
    // Story level 1 declares no vat: the prop draws nothing, says so once, and
    // hides and cleans like any other.
    World w("modeStory", 1);
    eng::log::startCapture();
    Prop* p = w.add<Prop>(rec("Prop", 256, -5, 347, 245, {{"sprite", std::string("vat")}}));
    w.frames(5);
    p->hide(true);
    p->hide(false);
    p->clean();
    std::vector<std::string> lines = eng::log::stopCapture();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->image);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("ERROR: ", 0) == 0; }),
              1);
}
