#pragma once
// The solid boxes of the collision world and the one bounds form that the
// world, the heroine's boxes and every box query share.
#include <string>

struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double x = 0, y = 0;  // centre
    struct {
        double x = 0, y = 0;  // half width, half height
    } extents;
};

// What a body's owner can be asked through the body (a spring box throws).
class PhysicsBodyOwner {
public:
    virtual ~PhysicsBodyOwner() = default;
    virtual void spring() {}
};

struct PhysicsBody {
    double x = 0, y = 0;           // centre, level units
    double width = 0, height = 0;
    Bounds bounds;                 // filled by addBody
    bool isSensor = false;         // ignored by the sweep and every query
    std::string type;              // "", "Conveyor", "SpringBox", "SwitchBox"
    std::string polarity;          // "", "red", "blue"
    std::string direction;         // conveyors: "right" or "left"
    PhysicsBodyOwner* parentObject = nullptr;
};
