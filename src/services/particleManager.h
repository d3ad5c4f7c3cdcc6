#pragma once
// particleManager: the level's smoke, fire and explosion effects. Emitter
// effects (seven particle types, twelve named emitters, drawn in screen
// space above the level) through the particle library, and the game's own
// burst of pooled squares, blobs and a flash for the heroine's death and for
// bombs. Lives for one level: init at its start, clean at its end.
#include <string>
#include "engine/Particles.h"

namespace particleManager {

void init(const std::string& modeName = {});
// The game's particle type of that name ("SmokeParticles", "Smoke", "Fire", ...),
// as every level init defines it; a default type for an unknown name.
eng::particles::ParticleType particleType(const std::string& name);
// Every unpaused level frame: one library step, one step of the own burst.
void update(double dt);
void reset();
void pause();
void unpause();
void clean();

// Emitters take screen positions.
void startEmitter(const std::string& name, double x, double y);
void stopEmitter(const std::string& name);
eng::particles::EmitterPtr getEmitter(const std::string& name);
void startExplosion(double x, double y, double scale = 1);
void startMediumExplosion(double x, double y, double scale = 1);
void startLargeExplosion(int n, double x, double y, double scale = 1);
void startLargeSmoke(int n, double x, double y, double scale = 1);
void startExploding(double x, double y, bool vertical = false);
void stopExploding();

// The own burst at a level position: squares and blobs (unless flashOnly)
// and a flash (at most 3 live). Unless levelSpace, x is turned into a screen
// x by the level's scroll and the pieces go into fixed layer 2; with it they
// stay in the level, in scrolling layer 5.
void explosion(double x, double y, const std::string& polarity, bool flashOnly = false, bool levelSpace = false);

// ---- inspection (tests) ----
size_t numDebris();
size_t numFlashes();

}  // namespace particleManager
