#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <vector>

#include "level/physicsManager.h"

namespace pm = physicsManager;

namespace {

// Bodies made from a top-left corner, as terrain records give them.
struct World {
    std::deque<PhysicsBody> store;
    World() { pm::reset(); }
    ~World() { pm::reset(); }
    PhysicsBody* block(double left, double top, double w, double h) {
        store.push_back(PhysicsBody{});
        PhysicsBody& b = store.back();
        b.x = left + w / 2;
        b.y = top + h / 2;
        b.width = w;
        b.height = h;
        pm::addBody(&b);
        return &b;
    }
};

// Her 50x52 terrain box given by its bottom-centre.
Bounds box(double cx, double bottom) {
    Bounds b;
    return pm::getBounds(b, cx, bottom - 26, 50, 52);
}

}  // namespace

TEST(PhysicsManager, EqualLeftEdgesKeepInsertionOrder) {
    World w;
    PhysicsBody* a = w.block(0, 200, 64, 10);
    PhysicsBody* b = w.block(0, 100, 64, 10);
    PhysicsBody* c = w.block(-50, 0, 10, 10);
    PhysicsBody* d = w.block(0, 0, 64, 10);
    ASSERT_EQ(pm::bodies().size(), 4u);
    EXPECT_EQ(pm::bodies()[0], c);
    EXPECT_EQ(pm::bodies()[1], a);
    EXPECT_EQ(pm::bodies()[2], b);
    EXPECT_EQ(pm::bodies()[3], d);
}

TEST(PhysicsManager, CursorStaysOnLongBodyUntilPassed) {
    World w;
    w.block(0, 240, 10000, 80);  // A
    w.block(100, 100, 100, 20);  // B
    pm::Vec2 move{5, 0};
    pm::checkBoxSweep(box(5000, 240), move, false);
    EXPECT_EQ(pm::sweepCursor(), 1);
    move = {5, 0};
    pm::checkBoxSweep(box(10030, 240), move, false);  // left edge 10005 > 10000
    EXPECT_EQ(pm::sweepCursor(), 2);
    // One step per sweep at most.
    move = {5, 0};
    pm::checkBoxSweep(box(20000, 240), move, false);
    EXPECT_EQ(pm::sweepCursor(), 3);
}

TEST(PhysicsManager, RemovalStepsCursorBackNotBelowOne) {
    World w;
    PhysicsBody* a = w.block(0, 240, 100, 80);
    PhysicsBody* b = w.block(200, 240, 100, 80);
    pm::Vec2 move{0, 0};
    pm::checkBoxSweep(box(180, 240), move, false);
    EXPECT_EQ(pm::sweepCursor(), 2);
    pm::removeBody(a);
    EXPECT_EQ(pm::sweepCursor(), 1);
    pm::removeBody(a);  // not in the list: nothing changes
    EXPECT_EQ(pm::bodies().size(), 1u);
    pm::removeBody(b);
    EXPECT_EQ(pm::sweepCursor(), 1);
}

TEST(PhysicsManager, LandingToleranceAndSideFallback) {
    struct Case {
        double bottomBefore;  // her feet before the move, block top at 240
        double dy, dx;
        bool hit;
        int collideX, collideY;
        double finalBottom;   // where her feet end
    };
    // The block spans x 100..300; she is well inside it horizontally.
    const Case cases[] = {
        {235, 10, 0, true, 0, 1, 240},    // plain landing
        {250, 5, 0, true, 0, 1, 240},     // 10 below the top before the move: lifted (within 15)
        {260, 5, 0, false, 0, 0, 265},    // 20 below: not lifted, passes on
    };
    for (const Case& c : cases) {
        World w;
        w.block(100, 240, 200, 80);
        Bounds b = box(200, c.bottomBefore);
        pm::Vec2 move{c.dx, c.dy};
        bool hit = pm::checkBoxSweep(b, move, false);
        EXPECT_EQ(hit, c.hit) << c.bottomBefore;
        EXPECT_EQ(pm::sweepResult().collideY, c.collideY) << c.bottomBefore;
        EXPECT_DOUBLE_EQ(b.yMax + move.y, c.finalBottom) << c.bottomBefore;
    }
}

TEST(PhysicsManager, TooDeepForLandingIsStoppedAtTheSide) {
    World w;
    w.block(100, 240, 200, 80);
    // Her right side 20 past the left face (within 30), feet 20 below the top.
    Bounds b = box(95, 260);
    pm::Vec2 move{5, 5};
    EXPECT_TRUE(pm::checkBoxSweep(b, move, false));
    EXPECT_EQ(pm::sweepResult().collideX, 1);
    EXPECT_EQ(pm::sweepResult().collideY, 0);
    EXPECT_DOUBLE_EQ(b.xMax + move.x, 100);
}

TEST(PhysicsManager, WallPassedByMoreThanToleranceIsNotPushedBack) {
    World w;
    w.block(100, 100, 100, 200);
    Bounds b = box(106, 250);  // right side at 131: 31 past the face
    pm::Vec2 move{5, 0};
    EXPECT_FALSE(pm::checkBoxSweep(b, move, false));
    EXPECT_DOUBLE_EQ(move.x, 5);
}

TEST(PhysicsManager, LandingThenWallOfNextBody) {
    World w;
    w.block(0, 240, 300, 80);
    PhysicsBody* wall = w.block(310, 100, 100, 220);
    Bounds b = box(280, 238);  // right side 305, feet 2 above the floor
    pm::Vec2 move{10, 5};
    EXPECT_TRUE(pm::checkBoxSweep(b, move, false));
    EXPECT_EQ(pm::sweepResult().collideY, 1);
    EXPECT_EQ(pm::sweepResult().collideX, 1);
    EXPECT_EQ(pm::sweepResult().body, wall);
    EXPECT_DOUBLE_EQ(b.yMax + move.y, 240);
    EXPECT_DOUBLE_EQ(b.xMax + move.x, 310);
}

TEST(PhysicsManager, UpsideDownLandsOnTheBottomFace) {
    World w;
    w.block(0, 0, 400, 40);  // ceiling, bottom face at 40
    Bounds b;
    pm::getBounds(b, 200, 68, 50, 52);  // top at 42
    pm::Vec2 move{0, -6};
    EXPECT_TRUE(pm::checkBoxSweep(b, move, true));
    EXPECT_EQ(pm::sweepResult().collideY, -1);
    EXPECT_DOUBLE_EQ(b.yMin + move.y, 40);
}

TEST(PhysicsManager, SensorsAreIgnoredEverywhere) {
    World w;
    PhysicsBody* s = w.block(100, 240, 200, 80);
    s->isSensor = true;
    Bounds b = box(200, 235);
    pm::Vec2 move{0, 10};
    EXPECT_FALSE(pm::checkBoxSweep(b, move, false));
    EXPECT_FALSE(pm::checkPointCollision(200, 260));
    EXPECT_FALSE(pm::checkLineCollision(0, 260, 400, 260).hit);
}

TEST(PhysicsManager, Queries) {
    World w;
    w.block(100, 100, 100, 100);
    Bounds sq;
    pm::getBounds(sq, 150, 150, 100, 100);
    // Segment starting inside: entry fraction 0.
    auto in = pm::checkLineBoxCollision(150, 150, 400, 150, sq);
    EXPECT_TRUE(in.hit);
    EXPECT_DOUBLE_EQ(in.fraction, 0);
    // Ending exactly on the edge is a hit.
    EXPECT_TRUE(pm::checkLineBoxCollision(0, 150, 100, 150, sq).hit);
    auto line = pm::checkLineCollision(0, 150, 200, 150);
    EXPECT_TRUE(line.hit);
    EXPECT_DOUBLE_EQ(line.fraction, 0.5);
    EXPECT_FALSE(pm::checkLineBoxCollision(0, 50, 400, 50, sq).hit);
    // Overlapping collinear segments never cross.
    EXPECT_FALSE(pm::checkLineLineCollision({0, 0}, {10, 0}, {5, 0}, {15, 0}));
    EXPECT_TRUE(pm::checkLineLineCollision({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_TRUE(pm::checkLineLineCollision({0, 0}, {10, 0}, {10, 0}, {10, 5}));  // ends included
    // A small circle inside a big box touches no corner.
    EXPECT_FALSE(pm::checkCircleBox(150, 150, 5, sq));
    EXPECT_TRUE(pm::checkCircleBox(96, 96, 6, sq));
    EXPECT_TRUE(pm::checkPointCollision(100, 200));  // edges included
    Bounds touching;
    pm::getBounds(touching, 250, 150, 100, 100);
    EXPECT_TRUE(pm::checkBoxBoxCollision(sq, touching));
}

TEST(PhysicsManager, EmptyWorldAnswersNothing) {
    World w;
    EXPECT_FALSE(pm::checkPointCollision(0, 0));
    auto l = pm::checkLineCollision(0, 0, 10, 10);
    EXPECT_FALSE(l.hit);
    EXPECT_DOUBLE_EQ(l.fraction, 1);
}

namespace {

// Point and segment answers of the bounded queries against a walk of the
// whole list, for one query.
void expectSameAsFullWalk(double x1, double y1, double x2, double y2) {
    SCOPED_TRACE(testing::Message() << "(" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2 << ")");
    EXPECT_EQ(pm::checkPointCollision(x1, y1), pm::checkPointCollisionUnbounded(x1, y1));
    const auto bounded = pm::checkLineCollision(x1, y1, x2, y2);
    const auto full = pm::checkLineCollisionUnbounded(x1, y1, x2, y2);
    EXPECT_EQ(bounded.hit, full.hit);
    EXPECT_EQ(bounded.fraction, full.fraction);  // the same arithmetic, so the same bits
}

}  // namespace

// A random stretch of terrain (short blocks, long ground strips, sensors,
// bodies added and removed and grown) asked many random points and segments:
// the bounded queries answer exactly what the full walk answers.
TEST(PhysicsManager, BoundedQueriesAnswerAsTheFullWalk) {
    World w;
    uint32_t seed = 12345;
    auto rnd = [&seed](double lo, double hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * ((seed >> 8) / double(1u << 24));
    };
    std::vector<PhysicsBody*> bodies;
    for (int i = 0; i < 300; ++i) {
        const bool strip = i % 37 == 0;  // now and then one body that reaches far
        PhysicsBody* b = w.block(rnd(-500, 20000), rnd(-200, 300), strip ? rnd(3000, 12000) : rnd(0, 300), rnd(0, 120));
        b->isSensor = i % 11 == 0;
        bodies.push_back(b);
    }
    auto ask = [&](int n) {
        for (int q = 0; q < n; ++q) {
            const double x = rnd(-1000, 21000), y = rnd(-300, 450);
            const double a = rnd(-3.2, 3.2), len = q % 5 == 0 ? 0 : rnd(1, 900);
            expectSameAsFullWalk(x, y, x + std::sin(a) * len, y + std::cos(a) * len);
        }
        // Vertical and horizontal segments, and ones that run along an edge.
        for (PhysicsBody* b : bodies) {
            const Bounds& r = b->bounds;
            expectSameAsFullWalk(r.xMin, r.yMin - 50, r.xMin, r.yMax + 50);
            expectSameAsFullWalk(r.xMax, r.yMax, r.xMax + 300, r.yMax);
            expectSameAsFullWalk(r.xMax + 1e-9, r.y, r.xMax + 400, r.y);
        }
    };
    ask(2000);
    // Bodies leave and return, sensors switch, a strip grows to the right.
    for (int i = 0; i < 60; ++i) pm::removeBody(bodies[size_t(i) * 5]);
    for (int i = 0; i < 30; ++i) pm::addBody(bodies[size_t(i) * 10]);
    for (size_t i = 0; i < bodies.size(); i += 7) bodies[i]->isSensor = !bodies[i]->isSensor;
    PhysicsBody* grown = bodies[37];
    grown->width += 6000;
    grown->x += 3000;
    pm::getBounds(grown->bounds, *grown);
    ask(2000);
    // The grown strip is seen where only its new stretch lies.
    const double past = grown->bounds.xMax - 10;
    EXPECT_EQ(pm::checkPointCollision(past, grown->y), pm::checkPointCollisionUnbounded(past, grown->y));
    // A NaN coordinate is no range: every body is asked, as the full walk does.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double y : {0.0, 100.0, 250.0}) {
        const auto b = pm::checkLineCollision(100, y, nan, y + 10);
        const auto f = pm::checkLineCollisionUnbounded(100, y, nan, y + 10);
        EXPECT_EQ(b.hit, f.hit);
        EXPECT_EQ(b.fraction, f.fraction);
    }
}

// The queries look only where the query is: a far-away body is not asked.
// To show it, one far body is moved into the query's place behind the world's
// back (bounds written directly, not through getBounds): the bounded query
// does not see it, the full walk does.
TEST(PhysicsManager, BoundedQueriesSkipBodiesFarAway) {
    World w;
    w.block(-100000, 240, 99000, 80);  // a long strip far to the left
    for (int i = 0; i < 1000; ++i) w.block(i * 64.0, 240, 64, 80);
    ASSERT_TRUE(pm::checkPointCollision(100, 250));
    PhysicsBody* far = pm::bodies().back();
    far->bounds.xMin = -10;
    far->bounds.xMax = 10;
    far->bounds.yMin = -500;
    far->bounds.yMax = -400;
    EXPECT_FALSE(pm::checkPointCollision(0, -450));
    EXPECT_TRUE(pm::checkPointCollisionUnbounded(0, -450));
    EXPECT_FALSE(pm::checkLineCollision(-5, -450, 5, -450).hit);
    EXPECT_TRUE(pm::checkLineCollisionUnbounded(-5, -450, 5, -450).hit);
    // Told through getBounds, the world sees the body where it now is.
    far->x = 0;
    far->y = -450;
    far->width = 20;
    far->height = 100;
    pm::getBounds(far->bounds, *far);
    EXPECT_TRUE(pm::checkPointCollision(0, -450));
}
