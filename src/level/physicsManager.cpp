#include "level/physicsManager.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

void init() {}

void reset() {
    bodyList.clear();
    cursor = 0;
    result = SweepResult{};
    scratch = Bounds{};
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

Bounds& getBounds(Bounds& out, const PhysicsBody& body) { return getBounds(out, body.x, body.y, body.width, body.height); }

Bounds& getBounds(double x, double y, double width, double height) { return getBounds(scratch, x, y, width, height); }

void addBody(PhysicsBody* body) {
    if (!body) return;
    getBounds(body->bounds, *body);
    const double left = leftEdge(body);
    // Behind the last body whose left edge is not greater (equal edges keep their order).
    size_t i = bodyList.size();
    while (i > 0 && left < leftEdge(bodyList[i - 1])) --i;
    bodyList.insert(bodyList.begin() + static_cast<long>(i), body);
    debugStats::setCounter("physicsBodies", double(bodyList.size()));
}

void removeBody(PhysicsBody* body) {
    auto it = std::find(bodyList.begin(), bodyList.end(), body);
    if (it == bodyList.end()) return;
    bodyList.erase(it);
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
    for (const PhysicsBody* b : bodyList) {
        if (b->isSensor) continue;
        const Bounds& r = b->bounds;
        if (r.xMin <= x && x <= r.xMax && r.yMin <= y && y <= r.yMax) return true;
    }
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
    for (const PhysicsBody* b : bodyList) {
        if (b->isSensor) continue;
        LineHit h = checkLineBoxCollision(x1, y1, x2, y2, b->bounds);
        if (h.hit) {
            best.hit = true;
            best.fraction = std::min(best.fraction, h.fraction);
        }
    }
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
