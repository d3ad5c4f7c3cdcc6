#pragma once
// An enemy ship: it flies in along its type's curve, opens, fires its
// pattern or waits for the map's bomb and tracking orders, closes and flies
// away. Ships live in screen units in the level's fixed layer 2 and shoot
// through the bullet pool. Types "A" to "E" come from the map's spawns
// through the enemy manager; type "F" is the final boss's drone, which flies
// out of its dock, fires, and comes back.
#include <optional>
#include <string>

#include "engine/Display.h"
#include "engine/Sprite.h"
#include "frame/bezierCurve.h"
#include "level/mapRecord.h"

class Ship {
public:
    static constexpr double IN_TIME = 1.5;      // seconds of the in flight
    static constexpr double OPEN_RATE = 30;     // frames per second opening and closing
    static constexpr double TURN_RATE = 90;     // degrees per second while tracking
    static constexpr int FAN_COUNT = 11;        // -25 .. +25 in steps of 5
    static constexpr double BOMB_MOVE_X = 116;  // the dropped bomb glides this far right
    static constexpr double BOMB_MOVE_TIME = 0.2;

    // Builds the type's body hidden at (-50, -50) in fixed layer 2; state "init".
    explicit Ship(const std::string& type);
    ~Ship();
    Ship(const Ship&) = delete;
    Ship& operator=(const Ship&) = delete;

    // Starts a flight from a ship spawn record.
    void reset(const MapRecord& record);
    void update(double dt);
    void remove();
    void clean();

    // Orders of the map's triggers (any state).
    void triggerBomb(double targetY, const std::string& polarity);
    void endBomb();
    void trackPlayer();
    void trackPlayerEnd();

    void spawnBulletsA(double dt);  // the single stream (A, D, F)
    void spawnBulletsB(double dt);  // the fan (B)
    void spawnBulletsE(double dt);  // the alternating stream (E)

    bool isFiring() const { return firing; }
    // The white silhouette of a drone (F only).
    void flash();
    void unflash();
    // Drone set 1..5 for the way out, the leave path and the way back.
    void setPath(int n);

    std::string enemyType;
    // A sprite for A to E; for F a group holding `ship` and, above it, `white`.
    eng::DisplayObjectPtr body;
    eng::SpritePtr ship, white;
    int openFrames = 5;
    double spawnRate = 0.1, fireTime = 0;
    BezierCurve path, pathLeave, pathBack;
    double pathLeaveTime = 5, pathBackTime = 2;
    std::string state = "init";
    double currentTime = 0;
    double currentFrame = 0;
    double spawnTime = 0;
    double xVelocity = 0, yVelocity = 0;
    double xOffset = 0, yOffset = 0;
    std::optional<std::string> polarity;
    double angle = 0;
    std::optional<double> scale;
    std::optional<double> angleOffset;
    bool alternate = false;
    bool noCollide = false;
    bool firing = false;
    double startX = 0, startY = 0;  // a drone's dock inside its boss

    // The unscaled frame size of the body's art.
    double bodyWidth() const;
    double bodyHeight() const;
    // The centre of the body's screen bounds (where stream bullets start).
    eng::Point screenCentre() const;

private:
    eng::Sprite* sprite() const;  // the sprite that shows the frames
    void showFrame(double frame);
    void prepare(const std::string& sequence);
    void moveAlong(const BezierCurve& curve, bool trackVelocity, double dt);
    void flipColour();
    std::string colour() const { return polarity.value_or(""); }
};
