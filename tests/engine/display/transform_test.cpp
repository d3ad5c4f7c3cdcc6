// Nested transforms, reference points and bounds.
#include <cmath>
#include "display_fixture.h"

using namespace eng;
using displaytest::DisplayTest;

namespace {
void expectPoint(Point p, double x, double y, double eps = 1e-9) {
    EXPECT_NEAR(p.x, x, eps);
    EXPECT_NEAR(p.y, y, eps);
}
void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1, double eps = 1e-9) {
    EXPECT_NEAR(b.xMin, x0, eps);
    EXPECT_NEAR(b.yMin, y0, eps);
    EXPECT_NEAR(b.xMax, x1, eps);
    EXPECT_NEAR(b.yMax, y1, eps);
}
}  // namespace

TEST_F(DisplayTest, RotatedMirroredGroupWithScaledChildMapsBothWays) {
    auto g = display::newGroup();
    g->x = 100;
    g->y = 50;
    g->rotation = 90;   // clockwise: local +x points down the screen
    g->xScale = -1;     // mirrored
    auto r = display::newRect(g, 0, -5, 20, 10);  // centre (10, 0)
    r->xScale = 2;
    r->yScale = 0.5;
    // (5,2) in the rect: scaled (10,1), placed (20,1), mirrored (-20,1),
    // turned (-1,-20), moved (99,30).
    expectPoint(r->localToContent(5, 2), 99, 30);
    expectPoint(r->contentToLocal(99, 30), 5, 2);
    // Screen box: 40x5 about (10,0) in the group, x -10..30; mirrored
    // -30..10; turned (x' = -y, y' = x); moved.
    expectBounds(r->contentBounds(), 97.5, 20, 102.5, 60);

    // Round trips at odd angles and through a pivoted group.
    g->rotation = 33;
    g->setReferenceOffset(7, -3);
    r->rotation = -71;
    for (auto [px, py] : {std::pair{0.0, 0.0}, {3.5, -4.25}, {-10.0, 5.0}}) {
        Point c = r->localToContent(px, py);
        expectPoint(r->contentToLocal(c.x, c.y), px, py, 1e-9);
    }
}

TEST_F(DisplayTest, ChangingTheReferencePointKeepsTheScreenPlace) {
    auto g = display::newGroup();
    g->x = 30;
    g->rotation = 20;
    auto r = display::newRect(g, 10, 20, 40, 30);
    EXPECT_DOUBLE_EQ(r->x, 30);  // the centre
    EXPECT_DOUBLE_EQ(r->y, 35);
    r->rotation = 40;
    r->xScale = -1.5;
    r->yScale = 0.75;
    const RefPoint all[] = {RefPoint::TopLeft,    RefPoint::TopCenter, RefPoint::TopRight,
                            RefPoint::CenterLeft, RefPoint::Center,    RefPoint::CenterRight,
                            RefPoint::BottomLeft, RefPoint::BottomCenter, RefPoint::BottomRight};
    Point corner = r->localToContent(-20, -15);
    Bounds before = r->contentBounds();
    for (RefPoint p : all) {
        r->setReferencePoint(p);
        Bounds b = r->contentBounds();
        expectBounds(b, before.xMin, before.yMin, before.xMax, before.yMax, 1e-9);
    }
    r->setReferenceOffset(5, -8);
    Bounds b = r->contentBounds();
    expectBounds(b, before.xMin, before.yMin, before.xMax, before.yMax, 1e-9);
    // The same local point still lands at the same screen point.
    expectPoint(r->localToContent(-20, -15), corner.x, corner.y, 1e-9);

    // Unrotated: x,y then read the named point.
    auto plain = display::newRect(nullptr, 10, 20, 40, 30);
    plain->setReferencePoint(RefPoint::TopLeft);
    EXPECT_DOUBLE_EQ(plain->x, 10);
    EXPECT_DOUBLE_EQ(plain->y, 20);
    plain->setReferencePoint(RefPoint::BottomRight);
    EXPECT_DOUBLE_EQ(plain->x, 50);
    EXPECT_DOUBLE_EQ(plain->y, 50);
}

TEST_F(DisplayTest, NamedPointsOfLeavesFollowSizeChanges) {
    // A cover anchored at its right edge shrinks from the left.
    auto cover = display::newRect(nullptr, 100, 0, 200, 20);
    cover->setReferencePoint(RefPoint::CenterRight);
    EXPECT_DOUBLE_EQ(cover->x, 300);
    cover->setWidth(50);
    expectBounds(cover->contentBounds(), 250, 0, 300, 20);
    cover->setWidth(0);
    expectBounds(cover->contentBounds(), 300, 0, 300, 20);

    // A text anchored at its left edge keeps that edge as it grows.
    auto t = display::newText(nullptr, "ab", 50, 50, "EurostileBold", 12);
    t->setReferencePoint(RefPoint::CenterLeft);
    double left = t->contentBounds().xMin;
    t->setText("abcdefgh");
    EXPECT_NEAR(t->contentBounds().xMin, left, 1e-9);
    EXPECT_GT(t->contentBounds().width(), 0);

    // Mirrored: the anchor is still the object's own right edge.
    auto bar = display::newRect(nullptr, 0, 100, 300, 10);
    bar->setReferencePoint(RefPoint::CenterRight);
    bar->xScale = -1;  // about the right edge: now extends to the right of x
    double x = bar->x;
    expectBounds(bar->contentBounds(), x, 100, x + 300, 110);
    bar->setWidth(100);
    expectBounds(bar->contentBounds(), x, 100, x + 100, 110);
}

TEST_F(DisplayTest, GroupReferencePointIsFrozenAtTheContentOfTheTime) {
    auto strip = display::newGroup();
    auto a = display::newRect(strip, 10, 10, 20, 20);
    display::newRect(strip, 40, 30, 20, 20);
    strip->setReferencePoint(RefPoint::TopLeft);
    expectPoint(strip->pivot(), 10, 10);
    EXPECT_DOUBLE_EQ(strip->x, 10);  // not moved on screen
    EXPECT_DOUBLE_EQ(strip->y, 10);
    // Later shifts move the tiles inside the strip, not the strip.
    a->x -= 100;
    expectPoint(strip->pivot(), 10, 10);
    EXPECT_DOUBLE_EQ(strip->x, 10);
    // Scaling acts about the frozen point.
    strip->xScale = 2;
    expectPoint(strip->localToContent(10, 10), 10, 10);
    expectPoint(strip->localToContent(20, 10), 30, 10);

    // A group's explicit pivot is a point in its own coordinates.
    auto arm = display::newGroup();
    display::newRect(arm, 0, 0, 100, 20);
    arm->setReferenceOffset(42, -7);
    EXPECT_DOUBLE_EQ(arm->x, 42);
    EXPECT_DOUBLE_EQ(arm->y, -7);
    arm->rotation = 180;
    expectPoint(arm->localToContent(42, -7), 42, -7);
    expectPoint(arm->localToContent(52, -7), 32, -7);
}

TEST_F(DisplayTest, GroupBoundsTakeInHiddenChildren) {
    auto g = display::newGroup();
    g->x = 100;
    display::newRect(g, 0, 0, 10, 10);
    auto hidden = display::newRect(g, 50, 20, 10, 10);
    hidden->isVisible = false;
    expectBounds(g->contentBounds(), 100, 0, 160, 30);
    EXPECT_DOUBLE_EQ(g->width(), 60);
    EXPECT_DOUBLE_EQ(g->height(), 30);
    // Nested and rotated: exact, not the box of a box.
    auto inner = display::newGroup(g);
    inner->x = 200;
    inner->rotation = 45;
    auto sq = display::newRect(inner, -5, -5, 10, 10);
    double h = 5 * std::sqrt(2.0);
    expectBounds(sq->contentBounds(), 300 - h, -h, 300 + h, h, 1e-9);
    expectBounds(g->contentBounds(), 100, -h, 300 + h, 30, 1e-9);
    // A hidden rectangle still has screen bounds.
    expectBounds(hidden->contentBounds(), 150, 20, 160, 30);
    // An empty group: a point at its origin.
    auto empty = display::newGroup(g);
    empty->x = 5;
    empty->y = 6;
    expectBounds(empty->contentBounds(), 105, 6, 105, 6);
}
