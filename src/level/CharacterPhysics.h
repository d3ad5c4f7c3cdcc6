#pragma once
// The heroine's velocity integrator: explicit steps per frame, gravity
// towards her down direction while airborne.
#include <optional>

class Character;

class CharacterPhysics {
public:
    struct Vec {
        double x = 0, y = 0;
    };
    explicit CharacterPhysics(Character* character) : character(character) {}

    Vec velocity;                    // units per second
    Character* character;
    double disableGravityTime = 0;   // seconds
    double disableGravityScale = 1;

    void reset() { velocity = {0, 0}; }
    void update(double dt);
    void disableGravity(double scale, double time) {
        disableGravityScale = scale;
        disableGravityTime = time;
    }
    void stop() { velocity = {0, 0}; }
    void stopX() { velocity.x = 0; }
    void stopY() { velocity.y = 0; }
    // Halves her speed while she moves against her gravity.
    void stopJump();
    void jump(double vy) { velocity.y = vy; }
    void AddForceX(double force, std::optional<double> limit = std::nullopt);
    void setForceX(double vx) { velocity.x = vx; }

    static constexpr double GRAVITY = 1500;
};
