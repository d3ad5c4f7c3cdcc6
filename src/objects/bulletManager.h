#pragma once
// STAND-IN for the bullet pool: the level drives it through these calls; it
// holds no bullets yet. Replaced, not extended, by the real pool.
namespace bulletManager {
void init();
void update(double dt);
void reset();
void clean();
}  // namespace bulletManager
