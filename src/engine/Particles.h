#pragma once
// The particle library: named particle types, named emitters (invisible
// points with a position, a direction and a scale), attachments of types to
// emitters with a rate, a duration and a delay, continuous and one-shot
// starts. Particles are plain pooled structs drawn in screen space (content
// units) by one custom node of the display list; they draw from their own
// random stream (rng::effects()), so their number never shifts the game's
// random sequence.
//
//   particles::init();                                  // the drawing node, on top of the stage
//   particles::defineType("Fire", fire);                // copied
//   particles::defineEmitter("Explosion", 0, 0, 0, false);
//   particles::attach("Explosion", "Fire", 3, 200, 0);
//   auto e = particles::emitter("Explosion"); e->x = 100; e->y = 80;
//   particles::start("Explosion", particles::Start::OneShot);
//   every frame: particles::step();                     // clock time since the last step, frozen time left out
//   particles::clear();                                 // types, emitters, particles and the node
//
// Directions are degrees, 0 pointing up, positive clockwise (y points down).
#include <memory>
#include <string>
#include <vector>
#include "engine/Display.h"

namespace eng::particles {

// a + a uniform extra in [0, b], drawn per particle.
struct Range {
    double base = 0, extra = 0;
};

enum class Area {
    Point,
    Line,  // a random point of a line through the emitter, 2r long, at right angles to its direction
    Disc,  // a random angle and a distance uniform in 0..r
};

struct ParticleType {
    std::string image;                 // resource path of the texture
    double width = 32, height = 32;    // drawn size in units at scale 1
    Range speed;                       // units/s along the emitter's direction
    Range alpha{1, 0};                 // start alpha
    double fadeInPerSec = 0;           // alpha/s until fadeOutDelayMs (from birth) ...
    double fadeOutPerSec = 0;          // ... then this; below 0 the particle is removed; never above 1
    double fadeOutDelayMs = 0;
    Range scale{1, 0};                 // start scale
    double scaleInPerSec = 0;          // scale/s until scaleOutDelayMs, then scaleOutPerSec
    double scaleOutPerSec = 0;
    double scaleOutDelayMs = 0;
    double spinDegPerSec = 0;
    bool rotateWithEmitter = false;    // the emitter's direction is added to the random start rotation
    double weight = 0;                 // vertical acceleration weight * 980 units/s^2, y down
    Area area = Area::Point;
    double areaRadius = 0;             // multiplied by the emitter's scale
    double lifetimeMs = 1000;          // removed at this age, visible or not
    double colorPerSec[3] = {0, 0, 0}; // tint drift from white, each channel kept in 0..255
    BlendMode blend = BlendMode::Normal;
};

// An emitter's handle: x, y, scale and direction may be set at any time.
struct Emitter {
    std::string name;
    double x = 0, y = 0;
    double direction = 0;   // degrees, 0 up, clockwise
    double scale = 1;       // multiplies the size, speed and area radius of particles born now
    bool looping = false;
    bool running() const { return running_; }

    // Library-internal state.
    struct Attachment {
        size_t type = 0;
        double rate = 0, durationMs = 0, delayMs = 0;
        double carry = 0;   // fraction of a particle accumulated
    };
    std::vector<Attachment> attachments;
    bool running_ = false;
    bool oneShotPending_ = false;
    double elapsedMs_ = 0;
};
using EmitterPtr = std::shared_ptr<Emitter>;

// One live particle (read-only outside the library).
struct Particle {
    size_t type = 0;
    double x = 0, y = 0, vx = 0, vy = 0;
    double ageMs = 0;
    double alpha = 1;
    double scale = 1;        // the type's scale, growing and shrinking
    double birthScale = 1;   // the emitter's scale at birth (size)
    double rotation = 0;
    double r = 255, g = 255, b = 255;
};

enum class Start { Continuous, OneShot };

// Creates the drawing node in parent (the top of the stage when none) and
// starts the step clock. Calling it again keeps types and emitters.
void init(Parent parent = {});
bool isInitialised();

// A type is copied when defined; defining a name again replaces it for
// particles born afterwards.
void defineType(const std::string& name, const ParticleType& type);
const ParticleType* type(const std::string& name);
// Defines (or redefines, dropping its attachments) an emitter; answers its handle.
EmitterPtr defineEmitter(const std::string& name, double x, double y, double direction, bool looping);
// Rate: particles per second, or the count of a one-shot start. Unknown names do nothing.
void attach(const std::string& emitterName, const std::string& typeName, double rate, double durationMs,
            double delayMs);
EmitterPtr emitter(const std::string& name);  // nothing for an unknown name

// Continuous: each attachment emits at its rate over [start + delay,
// start + delay + duration); when none is active any more a looping emitter
// starts over and another stops. One-shot: at the next step each attachment
// sends out its rate as a count, then the emitter stops. Starting a running
// emitter starts it over. Unknown names do nothing.
void start(const std::string& name, Start how = Start::Continuous);
// Ends emission; live particles finish their lives.
void stop(const std::string& name);
// Removes every live particle at once; emitters go on.
void removeLiveParticles();
// Frozen: particles stand still, nothing is emitted, the time does not count.
void freeze();
void resume();
bool frozen();
// One step: the engine clock's time since the previous step, less the time
// spent frozen.
void step();
// Removes every type, emitter and particle, and the drawing node.
void clear();

const std::vector<Particle>& live();
size_t liveCount();
size_t liveCount(const std::string& typeName);
// The node that draws the particles (nothing before init).
CustomNodePtr node();

}  // namespace eng::particles
