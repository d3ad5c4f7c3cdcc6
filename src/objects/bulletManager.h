#pragma once
// bulletManager: the level's one pool of bullets. Every shooter (turrets,
// fountains, fireworks, enemy ships, the bosses' cannons and turret streams)
// takes the shared option record from GetDefaultOptions, fills in what it
// needs and hands it straight to SpawnBullet. All 300 bullets are made when
// the level starts; a shot finds no free bullet only when all 300 fly, and is
// then dropped without a word.
//
// A bullet of the heroine's colour is absorbed ("bullet_pelt"), one of the
// other colour, or a two-coloured one, kills her; either way it is gone.
#include <optional>
#include <string>
#include <vector>

namespace bulletManager {

constexpr int POOL_SIZE = 300;
constexpr double GRAVITY = 100;          // units per second squared
constexpr double DEFAULT_LIFETIME = 5;   // seconds
constexpr double JITTER_WIDTH = 5;       // degrees, centred on the angle
constexpr double HEAD_START = 1.0 / 30;  // a new bullet starts this far along its path (seconds)

// The one option record of the pool; every field is absent after GetDefaultOptions.
struct BulletOptions {
    bool addRandomness = false;         // +-2.5 degrees of jitter
    bool noScroll = false;              // screen coordinates, fixed layer 2
    std::optional<double> velocityX;    // added to the bullet's velocity
    std::optional<double> velocityY;
    std::optional<double> offsetTime;   // pre-age: as if it had flown that long
    std::optional<double> lifetime;     // seconds; DEFAULT_LIFETIME when absent
    bool collide = false;               // removed on level geometry
    bool circle = false;                // circular look
    bool gravity = false;               // falls with GRAVITY
    bool isDouble = false;              // the "double" look, drawn 8 units lower
    bool alternate = false;             // with isDouble: two-coloured, kills in either colour
};

enum class Colour : unsigned char { Red, Blue, Both, None };
Colour colourOf(const std::string& polarity);
const char* colourName(Colour c);

// One bullet as the pool moves it (its sprite follows).
struct Bullet {
    double x = 0, y = 0;  // level units in a scroll layer, screen units in a fixed layer
    double rotation = 0;
    double velocityX = 0, velocityY = 0;
    double currentTime = 0;  // age, seconds
    double lifetime = 0;
    bool collide = false;
    bool gravity = false;
    bool scroll = false;
    Colour polarity = Colour::Red;
    int frame = 1;  // of the sprite set "bullet"
    double scale = 0.5;
};

// Level start: the holding group and the 300 idle bullets.
void init();
// Clears every field of the shared record and answers it.
BulletOptions& GetDefaultOptions();
// One bullet from (x, y) along angle (degrees: 0 straight down, 90 to the
// right) at speed units per second; SpawnBullet only reads the options.
void SpawnBullet(double x, double y, double angle, double speed, const std::string& polarity,
                 const BulletOptions& options);
// One frame of every live bullet, newest first.
void update(double dt);
// Every live bullet back to the idle list.
void reset();
// reset, then the bullets and the holding group are removed.
void clean();

// ---- inspection (tests, benchmarks, the debug counter) ----
int liveCount();
// The live bullets, oldest first.
std::vector<const Bullet*> live();
bool isInitialised();

// The pool's whole state, for tools that rewind a level (the prover).
struct State {
    std::vector<std::pair<int, Bullet>> live;  // oldest first
};
State save();
void restore(const State& state);

}  // namespace bulletManager
