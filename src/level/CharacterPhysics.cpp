/*
 * Works on the heroine's target position and never on her body; the jump release and the pushes
 * only edit the velocity, which moves her at the following update.
 */
#include "level/CharacterPhysics.h"

#include <algorithm>

#include "level/Character.h"

void CharacterPhysics::update(double dt) {
    double g = GRAVITY;
    if (disableGravityTime > 0) {
        disableGravityTime = std::max(0.0, disableGravityTime - dt);
        g *= disableGravityScale;
    }
    // The move uses the velocity from before this frame's gravity.
    character->targetPosition.x += velocity.x * dt;
    character->targetPosition.y += velocity.y * dt;
    if (!character->isOnGround()) velocity.y += character->getDownDirection() * g * dt;
}

void CharacterPhysics::stopJump() {
    if (character->getDownDirection() * velocity.y < 0) velocity.y *= 0.5;
}

void CharacterPhysics::AddForceX(double force, std::optional<double> limit) {
    if (!limit) {
        velocity.x += force;
        return;
    }
    // With limit 330, a push of 20 at 320 gives 340, cut to 330; a speed already past the limit on
    // the push's side is cut back too.
    const double l = *limit;
    if (force < 0) {
        if (velocity.x > -l) velocity.x += force;
        if (velocity.x < -l) velocity.x = -l;
    } else {
        if (velocity.x < l) velocity.x += force;
        if (velocity.x > l) velocity.x = l;
    }
}
