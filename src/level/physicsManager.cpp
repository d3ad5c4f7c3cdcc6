#include "level/physicsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "services/debugStats.h"

namespace physicsManager {
namespace {

constexpr double SIDE_TOLERANCE = 30;
constexpr double VERTICAL_TOLERANCE = 15;
constexpr double PARALLEL_LIMIT = 0.0001;

std::vector<PhysicsBody*> bodyList;
size_t cursor = 0;  // 0-based index of the sweep's first body
SweepResult result;
Bounds scratch;

// The point and segment queries only look at bodies whose x-range can meet
// theirs. Two tables over the list, rebuilt on the first query after the list
// (or a body's bounds, through getBounds) changed:
//   firstLeft[i]: the smallest left edge from body i to the end; it never
//                 falls, so a binary search finds where bodies start beyond
//                 the query's right end (the list's own sort, kept exact even
//                 for a body whose left edge moved);
//   rightTree:    a max tree of the right edges, so that the walk skips every
//                 run of bodies that ends before the query's left end (a long
//                 ground strip far to the left costs one leaf, not a walk).
bool indexStale = true;
std::vector<double> firstLeft;
std::vector<double> rightTree;  // 1-based heap layout over `leaves` leaves
size_t leaves = 0;

void rebuildIndex() {
    const size_t n = bodyList.size();
    firstLeft.resize(n);
    double lowest = std::numeric_limits<double>::infinity();
    for (size_t i = n; i-- > 0;) {
        lowest = std::min(lowest, bodyList[i]->bounds.xMin);
        firstLeft[i] = lowest;
    }
    leaves = 1;
    while (leaves < n) leaves *= 2;
    rightTree.assign(2 * leaves, -std::numeric_limits<double>::infinity());
    for (size_t i = 0; i < n; ++i) rightTree[leaves + i] = bodyList[i]->bounds.xMax;
    for (size_t i = leaves; i-- > 1;) rightTree[i] = std::max(rightTree[2 * i], rightTree[2 * i + 1]);
    indexStale = false;
}

// Calls visit(body) in list order for every body among the first `end` whose
// right edge is at least `left`, until visit answers true; answers whether it did.
template <class Visit>
bool walkTree(size_t node, size_t lo, size_t hi, size_t end, double left, Visit& visit) {
    if (lo >= end || !(rightTree[node] >= left)) return false;
    if (hi - lo == 1) return visit(bodyList[lo]);
    const size_t mid = (lo + hi) / 2;
    return walkTree(2 * node, lo, mid, end, left, visit) || walkTree(2 * node + 1, mid, hi, end, left, visit);
}

// The bodies that can meet the x-range [left, right], in list order; every
// other body lies wholly left or right of it.
template <class Visit>
bool forBodiesMeeting(double left, double right, Visit visit) {
    if (!(left <= right)) {
        // Not a range (a NaN coordinate): every body, as an unbounded walk would.
        for (PhysicsBody* b : bodyList)
            if (visit(b)) return true;
        return false;
    }
    if (bodyList.empty()) return false;
    if (indexStale) rebuildIndex();
    const size_t end =
        static_cast<size_t>(std::upper_bound(firstLeft.begin(), firstLeft.end(), right) - firstLeft.begin());
    return walkTree(1, 0, leaves, end, left, visit);
}

double leftEdge(const PhysicsBody* b) { return b->x - b->width / 2; }

bool overlapsX(double px, const Bounds& box, const Bounds& b) {
    return px - box.extents.x < b.xMax && px + box.extents.x > b.xMin;
}
bool overlapsY(double py, const Bounds& box, const Bounds& b) {
    return py - box.extents.y < b.yMax && py + box.extents.y > b.yMin;
}

// Feet-first face while upright: the top face of b.
bool landOnTop(Vec2& p, const Vec2& m, const Bounds& box, const Bounds& b) {
    if (m.y > 0 && overlapsX(p.x, box, b) && p.y - m.y + box.extents.y <= b.yMin + VERTICAL_TOLERANCE &&
        p.y + box.extents.y > b.yMin) {
        p.y = b.yMin - box.extents.y;
        result.collideY = 1;
        return true;
    }
    return false;
}

bool hitBottom(Vec2& p, const Vec2& m, const Bounds& box, const Bounds& b) {
    if (m.y < 0 && overlapsX(p.x, box, b) && p.y - m.y - box.extents.y >= b.yMax - VERTICAL_TOLERANCE &&
        p.y - box.extents.y < b.yMax) {
        p.y = b.yMax + box.extents.y;
        result.collideY = -1;
        return true;
    }
    return false;
}

bool hitSides(Vec2& p, const Vec2& m, const Bounds& box, const Bounds& b) {
    if (m.x > 0 && overlapsY(p.y, box, b)) {
        if (p.x - m.x + box.extents.x <= b.xMin + SIDE_TOLERANCE && p.x + box.extents.x > b.xMin) {
            p.x = b.xMin - box.extents.x;
            result.collideX = 1;
            return true;
        }
    } else if (m.x < 0 && overlapsY(p.y, box, b)) {
        if (p.x - m.x - box.extents.x >= b.xMax - SIDE_TOLERANCE && p.x - box.extents.x < b.xMax) {
            p.x = b.xMax + box.extents.x;
            result.collideX = -1;
            return true;
        }
    }
    return false;
}

// One body against the moving box; the face in her falling direction first,
// so that a landing has lifted the box before the side tests run.
bool checkBoxBoxSweep(const Bounds& box, const Vec2& m, const Bounds& b, bool upsideDown) {
    Vec2 p{box.x + m.x, box.y + m.y};
    bool hit = false;
    if (!upsideDown) {
        hit |= landOnTop(p, m, box, b);
        hit |= hitSides(p, m, box, b);
        hit |= hitBottom(p, m, box, b);
    } else {
        hit |= hitBottom(p, m, box, b);
        hit |= hitSides(p, m, box, b);
        hit |= landOnTop(p, m, box, b);
    }
    result.move = {p.x - box.x, p.y - box.y};
    return hit;
}

// Entry and exit fractions of one axis of the slab test.
bool slab(double a1, double a2, double lo, double hi, double& t0, double& t1) {
    if (a1 < a2) {
        if (hi < a1 || a2 < lo) return false;
        t0 = a1 < lo ? (lo - a1) / (a2 - a1) : 0;
        t1 = hi < a2 ? (hi - a1) / (a2 - a1) : 1;
    } else {
        if (hi < a2 || a1 < lo) return false;
        t0 = hi < a1 ? (hi - a1) / (a2 - a1) : 0;
        t1 = a2 < lo ? (lo - a1) / (a2 - a1) : 1;
    }
    return true;
}

bool pointInBody(const PhysicsBody* b, double x, double y) {
    if (b->isSensor) return false;
    const Bounds& r = b->bounds;
    return r.xMin <= x && x <= r.xMax && r.yMin <= y && y <= r.yMax;
}

}  // namespace

// One body's part in the segment query: the smallest entry fraction so far.
static void lineAgainstBody(const PhysicsBody* b, double x1, double y1, double x2, double y2, LineHit& best) {
    if (b->isSensor) return;
    LineHit h = checkLineBoxCollision(x1, y1, x2, y2, b->bounds);
    if (h.hit) {
        best.hit = true;
        best.fraction = std::min(best.fraction, h.fraction);
    }
}

void init() {}

void reset() {
    bodyList.clear();
    cursor = 0;
    result = SweepResult{};
    scratch = Bounds{};
    indexStale = true;
}

Bounds& getBounds(Bounds& out, double x, double y, double width, double height) {
    out.xMin = x - width / 2;
    out.yMin = y - height / 2;
    out.xMax = x + width / 2;
    out.yMax = y + height / 2;
    out.x = x;
    out.y = y;
    out.extents.x = width / 2;
    out.extents.y = height / 2;
    return out;
}

Bounds& getBounds(Bounds& out, const PhysicsBody& body) {
    // A body refreshing its own bounds (a ground strip growing) changes what
    // the queries' tables hold.
    if (&out == &body.bounds) indexStale = true;
    return getBounds(out, body.x, body.y, body.width, body.height);
}

Bounds& getBounds(double x, double y, double width, double height) { return getBounds(scratch, x, y, width, height); }

void addBody(PhysicsBody* body) {
    if (!body) return;
    getBounds(body->bounds, *body);
    const double left = leftEdge(body);
    // Behind the last body whose left edge is not greater (equal edges keep their order).
    size_t i = bodyList.size();
    while (i > 0 && left < leftEdge(bodyList[i - 1])) --i;
    bodyList.insert(bodyList.begin() + static_cast<long>(i), body);
    indexStale = true;
    debugStats::setCounter("physicsBodies", double(bodyList.size()));
}

void removeBody(PhysicsBody* body) {
    auto it = std::find(bodyList.begin(), bodyList.end(), body);
    if (it == bodyList.end()) return;
    bodyList.erase(it);
    indexStale = true;
    if (cursor > 0) --cursor;
    debugStats::setCounter("physicsBodies", double(bodyList.size()));
}

bool checkBoxSweep(const Bounds& box, Vec2& move, bool upsideDown, SweepResult** out) {
    result.collideX = 0;
    result.collideY = 0;
    result.body = nullptr;
    if (cursor < bodyList.size() && box.xMin > bodyList[cursor]->bounds.xMax) ++cursor;
    bool any = false;
    for (size_t i = cursor; i < bodyList.size(); ++i) {
        PhysicsBody* b = bodyList[i];
        if (b->bounds.xMin > box.xMax + move.x) break;
        if (b->isSensor) continue;
        if (checkBoxBoxSweep(box, move, b->bounds, upsideDown)) {
            any = true;
            result.body = b;
            move = result.move;
        }
    }
    if (out) *out = &result;
    return any;
}

const SweepResult& sweepResult() { return result; }

bool checkPointCollision(double x, double y) {
    return forBodiesMeeting(x, x, [x, y](const PhysicsBody* b) { return pointInBody(b, x, y); });
}

bool checkPointCollisionUnbounded(double x, double y) {
    for (const PhysicsBody* b : bodyList)
        if (pointInBody(b, x, y)) return true;
    return false;
}

LineHit checkLineBoxCollision(double x1, double y1, double x2, double y2, const Bounds& box) {
    double tx0, tx1, ty0, ty1;
    if (!slab(x1, x2, box.xMin, box.xMax, tx0, tx1)) return {};
    if (!slab(y1, y2, box.yMin, box.yMax, ty0, ty1)) return {};
    const double t0 = std::max(tx0, ty0);
    const double t1 = std::min(tx1, ty1);
    if (t1 < t0) return {};
    return {true, t0};
}

LineHit checkLineCollision(double x1, double y1, double x2, double y2) {
    LineHit best;
    // The slab test misses every body wholly left or right of the segment.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const bool range = !std::isnan(x1) && !std::isnan(x2);
    forBodiesMeeting(range ? std::min(x1, x2) : nan, range ? std::max(x1, x2) : nan, [&](const PhysicsBody* b) {
        lineAgainstBody(b, x1, y1, x2, y2, best);
        return false;
    });
    return best;
}

LineHit checkLineCollisionUnbounded(double x1, double y1, double x2, double y2) {
    LineHit best;
    for (const PhysicsBody* b : bodyList) lineAgainstBody(b, x1, y1, x2, y2, best);
    return best;
}

bool checkLineLineCollision(const Vec2& start1, const Vec2& end1, const Vec2& start2, const Vec2& end2) {
    const Vec2 r{end1.x - start1.x, end1.y - start1.y};
    const Vec2 s{end2.x - start2.x, end2.y - start2.y};
    const double d = r.x * s.y - r.y * s.x;
    if (std::fabs(d) < PARALLEL_LIMIT) return false;
    const Vec2 q{start1.x - start2.x, start1.y - start2.y};
    const double t = (s.x * q.y - s.y * q.x) / d;
    const double u = (r.x * q.y - r.y * q.x) / d;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

bool checkCirclePoint(double cx, double cy, double r, double px, double py) {
    return (cx - px) * (cx - px) + (cy - py) * (cy - py) <= r * r;
}

bool checkCircleBox(double cx, double cy, double r, const Bounds& box) {
    return checkCirclePoint(cx, cy, r, box.xMin, box.yMin) || checkCirclePoint(cx, cy, r, box.xMax, box.yMin) ||
           checkCirclePoint(cx, cy, r, box.xMin, box.yMax) || checkCirclePoint(cx, cy, r, box.xMax, box.yMax);
}

bool checkBoxBoxCollision(const Bounds& a, const Bounds& b) {
    return a.xMax >= b.xMin && a.xMin <= b.xMax && a.yMax >= b.yMin && a.yMin <= b.yMax;
}

const std::vector<PhysicsBody*>& bodies() { return bodyList; }
int sweepCursor() { return static_cast<int>(cursor) + 1; }
void setSweepCursor(int oneBased) { cursor = oneBased > 1 ? static_cast<size_t>(oneBased - 1) : 0; }

}  // namespace physicsManager
