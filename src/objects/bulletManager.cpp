/*
 * Moves bullets from a fixed pool and decides what they hit. The idle and live lists hold indices
 * into parallel arrays of bullets and sprites: SpawnBullet moves an index from idle to live,
 * removeAt moves it back, and between calls on a ready pool an index is in one list or the other.
 * Bullet data leads and the sprite follows, which lets restore() rebuild the picture from saved
 * bullets. init() must come before shots, as an uninitialised pool has no idle bullets and drops
 * them.
 */
#include "objects/bulletManager.h"

#include <array>
#include <cmath>

#include "engine/Display.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelAudio.h"
#include "level/physicsManager.h"
#include "services/debugStats.h"
#include "services/spriteManager.h"

namespace bulletManager {
namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180;
constexpr double kDoubleDrop = 8;

struct Pool {
    bool ready = false;
    std::array<Bullet, POOL_SIZE> bullets;
    std::array<eng::SpritePtr, POOL_SIZE> sprites;  // empty when the level has no "bullet" set
    // live runs from oldest to newest. init() fills idle upwards, so the first shot takes index
    // 299.
    std::vector<int> idle, live;                    // both used from the end
    eng::GroupPtr holding;
    BulletOptions options;
};
Pool& pool() {
    static Pool p;
    return p;
}

void park(int i) {
    Pool& p = pool();
    if (const eng::SpritePtr& s = p.sprites[i]) {
        s->isVisible = false;
        if (p.holding) p.holding->insert(s);
    }
}

void show(int i) {
    Pool& p = pool();
    const eng::SpritePtr& s = p.sprites[i];
    if (!s) return;
    const Bullet& b = p.bullets[i];
    s->isVisible = true;
    s->x = b.x;
    s->y = b.y;
    s->rotation = b.rotation;
    s->xScale = s->yScale = b.scale;
    s->setCurrentFrame(b.frame);
    if (b.scroll)
        level::addObject(s, 2);
    else
        level::addObjectNoScroll(s, 2);
}

// Takes the bullet at position k of the live list back to the idle list.
void removeAt(size_t k) {
    Pool& p = pool();
    const int i = p.live[k];
    p.bullets[i].collide = false;
    park(i);
    p.idle.push_back(i);
    // Erasing keeps the order by age. Entries after k move down one, which is why update() walks
    // from the end: those it has already dealt with.
    p.live.erase(p.live.begin() + static_cast<long>(k));
}

}  // namespace

Colour colourOf(const std::string& polarity) {
    if (polarity == "red") return Colour::Red;
    if (polarity == "blue") return Colour::Blue;
    if (polarity == "both") return Colour::Both;
    return Colour::None;
}

const char* colourName(Colour c) {
    switch (c) {
        case Colour::Red: return "red";
        case Colour::Blue: return "blue";
        case Colour::Both: return "both";
        case Colour::None: break;
    }
    return "";
}

void init() {
    Pool& p = pool();
    if (p.ready) clean();
    p.ready = true;
    p.holding = eng::display::newGroup();
    p.holding->isVisible = false;
    eng::SpriteSetPtr set = spriteManager::getSpriteSet("bullet");
    p.idle.clear();
    p.live.clear();
    p.idle.reserve(POOL_SIZE);
    p.live.reserve(POOL_SIZE);
    for (int i = 0; i < POOL_SIZE; ++i) {
        p.bullets[i] = Bullet{};
        // Without the set the bullets still fly and hit, just unseen.
        p.sprites[i] = set ? eng::display::newSprite(p.holding, set) : nullptr;
        if (p.sprites[i]) {
            p.sprites[i]->xScale = p.sprites[i]->yScale = 0.5;
            p.sprites[i]->isVisible = false;
        }
        p.idle.push_back(i);
    }
}

BulletOptions& GetDefaultOptions() {
    // It is the same record each time, so a reference kept from an earlier call sees these
    // defaults and whatever is filled in next.
    pool().options = BulletOptions{};
    return pool().options;
}

void SpawnBullet(double x, double y, double angle, double speed, const std::string& polarity,
                 const BulletOptions& o) {
    Pool& p = pool();
    if (p.idle.empty()) return;  // every bullet is in flight: the shot is lost
    const int i = p.idle.back();
    p.idle.pop_back();
    Bullet& b = p.bullets[i];
    if (o.addRandomness) angle += eng::rng::random() * JITTER_WIDTH - JITTER_WIDTH / 2;
    b.rotation = -angle;
    const double rad = angle * kDegToRad;
    // y grows downwards: angle 30 at speed 200 gives 100 to the right and about 173 down.
    b.velocityX = std::sin(rad) * speed;
    b.velocityY = std::cos(rad) * speed;
    b.currentTime = HEAD_START;
    // At speed 300 the bullet starts 10 units along its aim; the extra velocity below comes later
    // and has no part in this.
    b.x = x + b.velocityX * HEAD_START;
    b.y = y + b.velocityY * HEAD_START;
    b.lifetime = o.lifetime.value_or(DEFAULT_LIFETIME);
    if (o.velocityX) b.velocityX += *o.velocityX;
    if (o.velocityY) b.velocityY += *o.velocityY;
    if (o.offsetTime) {
        const double t = *o.offsetTime;
        b.x += b.velocityX * t;
        b.y += b.velocityY * t;
        if (o.gravity) {
            // With t 2 the fall adds 200 units and 200 units per second, as if gravity had acted
            // all along.
            b.y += GRAVITY / 2 * t * t;
            b.velocityY += GRAVITY * t;
        }
        b.currentTime = t;
    }
    b.collide = o.collide;
    b.gravity = o.gravity;
    b.polarity = colourOf(polarity);
    b.scroll = !o.noScroll;
    const bool red = b.polarity == Colour::Red;
    // Tested before circle, so a shot with both options gets the double look. The 8 units are
    // added to the bullet itself, so its hit point drops as well.
    if (o.isDouble) {
        b.y += kDoubleDrop;
        b.scale = 1;
        b.rotation = 0;
        if (o.alternate) {
            b.frame = 7;
            // Both equals neither red nor blue, so update() takes it as the wrong colour for her.
            b.polarity = Colour::Both;
        } else {
            b.frame = red ? 6 : 5;
        }
    } else if (o.circle) {
        b.frame = red ? 4 : 3;
        b.scale = 1;
        b.rotation = 0;
    } else {
        b.frame = red ? 2 : 1;
        b.scale = 0.5;
    }
    show(i);
    p.live.push_back(i);
}

void update(double dt) {
    Pool& p = pool();
    if (!p.ready) return;
    // Read once for the frame.
    Character* hero = level::getPlayer();
    const bool vulnerable = hero && hero->canTakeDamage();
    const Bounds box = hero ? hero->getCollisionBox(true) : Bounds{};
    const Colour heroColour = hero ? colourOf(hero->polarity) : Colour::None;
    const double scroll = level::getScroll();
    debugStats::setCounter("# bullets", static_cast<double>(p.live.size()));

    for (size_t k = p.live.size(); k-- > 0;) {
        const int i = p.live[k];
        Bullet& b = p.bullets[i];
        if (b.gravity) b.velocityY += GRAVITY * dt;
        b.x += b.velocityX * dt;
        b.y += b.velocityY * dt;
        b.currentTime += dt;
        // Age is tested first, so a bullet that runs out in this frame hits nothing.
        if (b.currentTime > b.lifetime) {
            removeAt(k);
            continue;
        }
        // Fixed-layer bullets hold screen x while her box is in level units: x 100 with scroll
        // 2000 is tested at 2100.
        const double px = b.scroll ? b.x : b.x + scroll;
        // A bullet is a single point here, edges included. While she can't take damage it flies
        // through her unabsorbed.
        if (vulnerable && px >= box.xMin && px <= box.xMax && b.y >= box.yMin && b.y <= box.yMax) {
            if (b.polarity != heroColour) {
                hero->killPlayer();
            } else {
                levelAudio::playSound("bullet_pelt");
                hero->absorbDamage();
            }
            removeAt(k);
            continue;
        }
        if (b.collide && physicsManager::checkPointCollision(px, b.y)) {
            removeAt(k);
            continue;
        }
        if (const eng::SpritePtr& s = p.sprites[i]) {
            s->x = b.x;
            s->y = b.y;
        }
    }
}

void reset() {
    Pool& p = pool();
    while (!p.live.empty()) removeAt(p.live.size() - 1);
}

void clean() {
    Pool& p = pool();
    if (!p.ready) return;
    reset();
    for (auto& s : p.sprites) {
        if (s) s->removeSelf();
        s.reset();
    }
    if (p.holding) p.holding->removeSelf();
    p.holding.reset();
    p.idle.clear();
    p.ready = false;
}

int liveCount() { return static_cast<int>(pool().live.size()); }

std::vector<const Bullet*> live() {
    std::vector<const Bullet*> out;
    // These point into the pool: the values change with later updates, and a slot may be reused
    // once its bullet is gone.
    for (int i : pool().live) out.push_back(&pool().bullets[i]);
    return out;
}

bool isInitialised() { return pool().ready; }

State save() {
    const Pool& p = pool();
    State s;
    s.live.reserve(p.live.size());
    for (int i : p.live) s.live.emplace_back(i, p.bullets[i]);
    return s;
}

void restore(const State& s) {
    Pool& p = pool();
    if (!p.ready || (s.live.empty() && p.live.empty())) return;
    for (int i : p.live) park(i);
    // The idle list is rebuilt in index order: which free bullet a shot takes changes nothing it does.
    std::array<bool, POOL_SIZE> inFlight{};
    p.live.clear();
    for (const auto& [i, b] : s.live) {
        // Indices must lie in 0 to 299 without repeats, as save() yields them.
        p.bullets[i] = b;
        p.live.push_back(i);
        inFlight[i] = true;
    }
    p.idle.clear();
    // Filled downwards, so the next shot takes the lowest free index.
    for (int i = POOL_SIZE; i-- > 0;)
        if (!inFlight[i]) p.idle.push_back(i);
    for (int i : p.live) show(i);
}

}  // namespace bulletManager
