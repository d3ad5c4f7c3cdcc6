#pragma once
// A cubic Bezier curve through four control points. Used both as a flight
// path (x and y) and as an easing (x only, with x control values 0, ., ., 1).
#include "engine/Display.h"

class BezierCurve {
public:
    eng::Point point0, point1, point2, point3;

    BezierCurve() = default;
    BezierCurve(eng::Point p0, eng::Point p1, eng::Point p2, eng::Point p3)
        : point0(p0), point1(p1), point2(p2), point3(p3) {}

    // The point at t; t is not clamped (callers pass 0..1).
    eng::Point calculate(double t) const {
        double u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        return {a * point0.x + b * point1.x + c * point2.x + d * point3.x,
                a * point0.y + b * point1.y + c * point2.y + d * point3.y};
    }
};
