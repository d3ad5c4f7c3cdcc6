#pragma once
// The collision world: every solid box of the loaded stretch of level in one
// list sorted by left edge. It resolves the heroine's move once a frame (the
// sweep) and answers the geometric queries of hazards and pickups.
#include <vector>
#include "level/physicsBody.h"

namespace physicsManager {

struct Vec2 {
    double x = 0, y = 0;
};

struct SweepResult {
    int collideX = 0;   // -1, 0 or 1
    int collideY = 0;
    PhysicsBody* body = nullptr;  // the last body hit
    Vec2 move;
};

void init();
void reset();
void addBody(PhysicsBody* body);
void removeBody(PhysicsBody* body);

// The bounds form of a box given by its centre and size.
Bounds& getBounds(Bounds& out, double x, double y, double width, double height);
Bounds& getBounds(Bounds& out, const PhysicsBody& body);
// Fills and returns the module's scratch record (overwritten by the next call).
Bounds& getBounds(double x, double y, double width, double height);

// The heroine's move for one frame: box is her terrain box, move the wanted
// displacement (corrected in place). Answers whether any body was hit.
bool checkBoxSweep(const Bounds& box, Vec2& move, bool upsideDown, SweepResult** result = nullptr);
const SweepResult& sweepResult();

// Point and segment against the terrain. Both look only at the bodies whose
// x-range can meet the query's (a binary search by the list's sort, then a
// walk that skips runs of bodies ending before it), so bodies far away cost
// nothing. A caller that changes a body's size after adding it refreshes the
// bounds through getBounds(body.bounds, body), which the queries notice.
bool checkPointCollision(double x, double y);
struct LineHit {
    bool hit = false;
    double fraction = 1;
};
LineHit checkLineCollision(double x1, double y1, double x2, double y2);
// The same answers from a walk of the whole list (tests and benchmarks
// compare the two).
bool checkPointCollisionUnbounded(double x, double y);
LineHit checkLineCollisionUnbounded(double x1, double y1, double x2, double y2);
LineHit checkLineBoxCollision(double x1, double y1, double x2, double y2, const Bounds& box);
bool checkLineLineCollision(const Vec2& start1, const Vec2& end1, const Vec2& start2, const Vec2& end2);
bool checkCirclePoint(double cx, double cy, double r, double px, double py);
bool checkCircleBox(double cx, double cy, double r, const Bounds& box);
bool checkBoxBoxCollision(const Bounds& a, const Bounds& b);

// Introspection for tests and the debug counters.
const std::vector<PhysicsBody*>& bodies();
int sweepCursor();  // 1-based, as the sweep sees it
// Puts the sweep back where it was (a tool that rewinds the heroine).
void setSweepCursor(int oneBased);

}  // namespace physicsManager
