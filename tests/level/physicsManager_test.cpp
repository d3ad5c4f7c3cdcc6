#include <gtest/gtest.h>

#include <deque>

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
