/*
 * Spawns a level's ships and bosses, updates them and takes them off the list when they are done.
 * One Manager owns them all, while the pools and the active list only point to them. init fills
 * the pools; a spawn moves a ship from its pool to the active list, and update or reset moves it
 * back, so a ship is in one of the two at a time. Bosses stay in their slots and are merely listed
 * while in play. save and restore name ships by their index in the ship list, which stays fixed
 * until clean.
 */
#include "objects/enemyManager.h"

#include <algorithm>
#include <array>
#include <map>

#include "bosses/Boss.h"
#include "engine/Log.h"
#include "level/levelAudio.h"
#include "objects/Ship.h"

namespace enemyManager {
namespace {

// Ship types and how many of each can be alive at once.
constexpr std::array<std::pair<const char*, int>, 5> kPools = {{{"A", 3}, {"B", 3}, {"C", 3}, {"D", 3}, {"E", 10}}};

struct Entry {
    Ship* ship = nullptr;
    Boss* boss = nullptr;
};

struct Manager {
    bool on = false;
    // Filled in kPools order and not reordered, so an index means the same ship until clean: A is
    // 0 to 2, B 3 to 5, C 6 to 8, D 9 to 11 and E 12 to 21.
    std::vector<std::unique_ptr<Ship>> ships;      // every pooled ship of the level
    std::map<std::string, std::vector<Ship*>> pools;  // free ships, used from the end
    std::vector<Entry> active;
    std::array<std::unique_ptr<Boss>, NUM_BOSSES> bosses;
    bool firingSound = false;
    // No ship has flown yet in this level: every rewind point looks the same.
    bool untouched = true;
    // The snapshot shared by the saves made while untouched holds; restore knows it by its address
    // and then has nothing to copy.
    std::shared_ptr<const struct State> untouchedState;
};
Manager& m() {
    static Manager s;
    return s;
}
std::array<BossFactory, NUM_BOSSES>& factories() {
    static std::array<BossFactory, NUM_BOSSES> f;
    return f;
}

bool validKind(int kind) { return kind >= 1 && kind <= NUM_BOSSES; }

// b must not be null: ship entries carry a null boss, so a null b would match the first of them.
bool onList(const Boss* b) {
    for (const Entry& e : m().active)
        if (e.boss == b) return true;
    return false;
}

// The boss of the kind, built now when this level has none yet.
Boss* bossFor(int kind, const char* caller) {
    if (!m().on) {
        eng::log::print(std::string("ERROR: enemyManager.") + caller + ": no enemies in this mode");
        return nullptr;
    }
    if (!validKind(kind)) return nullptr;
    auto& slot = m().bosses[static_cast<size_t>(kind - 1)];
    if (!slot) {
        const BossFactory& make = factories()[static_cast<size_t>(kind - 1)];
        // An empty factory is skipped, since calling an empty std::function throws; the slot then
        // stays null and the error below is printed.
        if (make) slot = make();
        if (!slot) {
            eng::log::print(std::string("ERROR: enemyManager.") + caller + ": no boss " + std::to_string(kind));
            return nullptr;
        }
    }
    return slot.get();
}

// A boss goes on the list only once, so it is never updated twice in a frame.
void activate(Boss* b) {
    if (!onList(b)) m().active.push_back({nullptr, b});
}

// Goes to the end of the pool, where SpawnEnemy takes from, so the ship returned last is the next
// to fly.
void returnShip(Ship* s) { m().pools[s->enemyType].push_back(s); }

}  // namespace

// A kind outside 1 to 4 is dropped without a message. A new factory does not touch a boss already
// built in this level.
void registerBoss(int kind, BossFactory factory) {
    if (validKind(kind)) factories()[static_cast<size_t>(kind - 1)] = std::move(factory);
}

bool hasBossFactory(int kind) { return validKind(kind) && factories()[static_cast<size_t>(kind - 1)] != nullptr; }

void init(const std::string& modeName) {
    // Comes ahead of the tutorial check, so entering the tutorial from another mode still clears
    // the old level and leaves the manager off.
    if (m().on) clean();
    if (modeName == "modeTutorial") return;
    Manager& s = m();
    s.on = true;
    s.pools.clear();
    s.ships.clear();
    for (const auto& [type, count] : kPools) {
        auto& pool = s.pools[type];
        for (int i = 0; i < count; ++i) {
            s.ships.push_back(std::make_unique<Ship>(type));
            pool.push_back(s.ships.back().get());
        }
    }
    s.active.clear();
    for (auto& b : s.bosses) b.reset();
    s.firingSound = false;
    s.untouched = true;
    s.untouchedState.reset();
}

void update(double dt) {
    Manager& s = m();
    if (!s.on) return;
    bool fired = false;
    // Walks from the end because a finished entry is erased on the way: erasing index 2 of 5
    // shifts 3 and 4, which have had their update, and leaves 1 and 0 in place.
    for (size_t i = s.active.size(); i-- > 0;) {
        const Entry e = s.active[i];
        std::string state;
        if (e.ship) {
            e.ship->update(dt);
            if (!fired) fired = e.ship->isFiring();
            state = e.ship->state;
        } else {
            e.boss->update(dt);
            if (!fired) fired = e.boss->isFiring();
            state = e.boss->state();
        }
        if (state == "done") {
            s.active.erase(s.active.begin() + static_cast<long>(i));
            if (e.ship) returnShip(e.ship);
        }
    }
    s.firingSound = fired;
    if (fired)
        levelAudio::playSound("flier_lasershots");
    else
        levelAudio::stopSound("flier_lasershots");
}

// Empties the active list but keeps ships and bosses built for the next try. Bosses that are built
// but not listed are stopped as well.
void reset() {
    Manager& s = m();
    if (!s.on) return;
    while (!s.active.empty()) {
        const Entry e = s.active.back();
        s.active.pop_back();
        if (e.ship) {
            e.ship->remove();
            returnShip(e.ship);
        } else {
            e.boss->remove();
        }
    }
    for (auto& b : s.bosses)
        if (b) b->stop();
}

void restartLevel() {
    if (!m().on) return;
    for (auto& b : m().bosses)
        if (b) b->restartLevel();
}

// reset comes first, so that whatever is still listed gets its remove before its clean. The pools
// point into ships and must be emptied along with it. The registered factories stay.
void clean() {
    Manager& s = m();
    if (!s.on) return;
    reset();
    for (auto& ship : s.ships) ship->clean();
    s.ships.clear();
    s.pools.clear();
    s.active.clear();
    for (auto& b : s.bosses) {
        if (b) b->clean();
        b.reset();
    }
    levelAudio::stopSound("flier_lasershots");
    s.firingSound = false;
    s.on = false;
}

bool isOn() { return m().on; }

void SpawnEnemy(const std::string& type, const MapRecord& record) {
    Manager& s = m();
    if (!s.on) {
        eng::log::print("ERROR: enemyManager.SpawnEnemy: no enemies in this mode");
        return;
    }
    auto it = s.pools.find(type);
    if (it == s.pools.end()) {
        eng::log::print("ERROR: enemyManager.SpawnEnemy: unknown ship type " + type);
        return;
    }
    if (it->second.empty()) {
        eng::log::print("ERROR: enemyManager.SpawnEnemy: no free ship of type " + type);
        return;
    }
    Ship* ship = it->second.back();
    it->second.pop_back();
    // From here on save takes a new snapshot each time instead of the shared one.
    s.untouched = false;
    ship->reset(record);
    s.active.push_back({ship, nullptr});
}

// A boss already listed is reset in place and keeps its position. untouched stays as it was,
// because a snapshot holds no bosses.
void SpawnBoss(int kind, const MapRecord& record) {
    Boss* b = bossFor(kind, "SpawnBoss");
    if (!b) return;
    b->reset(record);
    activate(b);
}

void SpawnBossB(int kind, const MapRecord& record) {
    Boss* b = bossFor(kind, "SpawnBossB");
    if (!b) return;
    b->reset(record);
    b->setInitState("wait");
    activate(b);
}

void SpawnBoss1(const MapRecord& r) { SpawnBoss(1, r); }
void SpawnBoss2(const MapRecord& r) { SpawnBoss(2, r); }
void SpawnBoss3(const MapRecord& r) { SpawnBoss(3, r); }
void SpawnBoss4(const MapRecord& r) { SpawnBoss(4, r); }
void SpawnBoss1B(const MapRecord& r) { SpawnBossB(1, r); }
void SpawnBoss2B(const MapRecord& r) { SpawnBossB(2, r); }
void SpawnBoss3B(const MapRecord& r) { SpawnBossB(3, r); }
void SpawnBoss4B(const MapRecord& r) { SpawnBossB(4, r); }

void triggerBomb(double targetY, const std::string& polarity) {
    for (const Entry& e : m().active)
        if (e.ship && e.ship->enemyType == "C") e.ship->triggerBomb(targetY, polarity);
}

void endBomb() {
    for (const Entry& e : m().active)
        if (e.ship && e.ship->enemyType == "C") e.ship->endBomb();
}

void trackPlayer() {
    for (const Entry& e : m().active)
        if (e.ship && e.ship->enemyType == "D") e.ship->trackPlayer();
}

void trackPlayerEnd() {
    for (const Entry& e : m().active)
        if (e.ship && e.ship->enemyType == "D") e.ship->trackPlayerEnd();
}

Boss* getBoss(int kind) { return validKind(kind) ? m().bosses[static_cast<size_t>(kind - 1)].get() : nullptr; }

int activeCount() { return static_cast<int>(m().active.size()); }

std::vector<Ship*> activeShips() {
    std::vector<Ship*> out;
    for (const Entry& e : m().active)
        if (e.ship) out.push_back(e.ship);
    return out;
}

int freeShips(const std::string& type) {
    // Uses find, as the index operator would add an empty pool for an unknown type, and SpawnEnemy
    // would then report no free ship instead of an unknown type.
    auto it = m().pools.find(type);
    return it == m().pools.end() ? 0 : static_cast<int>(it->second.size());
}

bool firingSoundOn() { return m().firingSound; }

// ---- rewinding ----

struct ShipState {
    std::string state;
    double currentTime, currentFrame, spawnTime, xVelocity, yVelocity, xOffset, yOffset, angle;
    double spawnRate, fireTime;
    std::optional<std::string> polarity;
    std::optional<double> scale, angleOffset;
    bool alternate, noCollide, firing;
    double x, y, rotation, xScale, yScale;
    bool visible;
};

// For a fresh level pools reads 3, 0, 1, 2, then 3, 3, 4, 5 and so on: 27 numbers for 22 ships and
// 5 types. After one A has spawned, its run is 2, 0, 1 and active holds 2.
struct State {
    std::vector<ShipState> ships;
    std::vector<int> pools;   // the free ships of each type in kPools order, each run led by its length
    std::vector<int> active;  // ship indices; bosses are left where they are
};

namespace {
int indexOf(const Ship* ship) {
    const auto& ships = m().ships;
    for (size_t i = 0; i < ships.size(); ++i)
        if (ships[i].get() == ship) return static_cast<int>(i);
    return -1;
}
}  // namespace

std::shared_ptr<const State> save() {
    Manager& s = m();
    if (s.untouched && s.untouchedState) return s.untouchedState;
    auto out = std::make_shared<State>();
    out->ships.reserve(s.ships.size());
    for (const auto& p : s.ships) {
        const Ship& sh = *p;
        // Filled by position: the values must stand in the order ShipState declares them, and
        // restore must copy each one back. Two doubles swapped here would still compile.
        out->ships.push_back({sh.state, sh.currentTime, sh.currentFrame, sh.spawnTime, sh.xVelocity, sh.yVelocity,
                              sh.xOffset, sh.yOffset, sh.angle, sh.spawnRate, sh.fireTime, sh.polarity, sh.scale,
                              sh.angleOffset, sh.alternate, sh.noCollide, sh.firing, sh.body->x, sh.body->y,
                              sh.body->rotation, sh.body->xScale, sh.body->yScale, sh.body->isVisible});
    }
    out->pools.reserve(s.ships.size() + kPools.size());
    for (const auto& [type, count] : kPools) {
        auto it = s.pools.find(type);
        const std::vector<Ship*>* pool = it == s.pools.end() ? nullptr : &it->second;
        out->pools.push_back(pool ? static_cast<int>(pool->size()) : 0);
        if (pool)
            for (const Ship* sh : *pool) out->pools.push_back(indexOf(sh));
    }
    for (const Entry& e : s.active)
        if (e.ship) out->active.push_back(indexOf(e.ship));
    if (s.untouched) s.untouchedState = out;
    return out;
}

void restore(const State& st) {
    Manager& s = m();
    // Indices only fit a ship list of the same size; 22 saved ships against none after clean, for
    // instance, restores nothing.
    if (st.ships.size() != s.ships.size()) return;
    if (s.untouched && &st == s.untouchedState.get()) return;
    for (size_t i = 0; i < s.ships.size(); ++i) {
        Ship& sh = *s.ships[i];
        const ShipState& v = st.ships[i];
        sh.state = v.state;
        sh.currentTime = v.currentTime;
        sh.currentFrame = v.currentFrame;
        sh.spawnTime = v.spawnTime;
        sh.xVelocity = v.xVelocity;
        sh.yVelocity = v.yVelocity;
        sh.xOffset = v.xOffset;
        sh.yOffset = v.yOffset;
        sh.angle = v.angle;
        sh.spawnRate = v.spawnRate;
        sh.fireTime = v.fireTime;
        sh.polarity = v.polarity;
        sh.scale = v.scale;
        sh.angleOffset = v.angleOffset;
        sh.alternate = v.alternate;
        sh.noCollide = v.noCollide;
        sh.firing = v.firing;
        sh.body->x = v.x;
        sh.body->y = v.y;
        sh.body->rotation = v.rotation;
        sh.body->xScale = v.xScale;
        sh.body->yScale = v.yScale;
        sh.body->isVisible = v.visible;
    }
    size_t at = 0;
    // Reads the runs back in the order save wrote them: a length, then that many indices. The
    // order inside a pool matters, as it decides which ship spawns next.
    for (const auto& [type, count] : kPools) {
        auto& pool = s.pools[type];
        pool.clear();
        if (at >= st.pools.size()) continue;
        const int n = st.pools[at++];
        for (int k = 0; k < n && at < st.pools.size(); ++k) pool.push_back(s.ships[static_cast<size_t>(st.pools[at++])].get());
    }
    // Bosses listed now are kept but go behind the restored ships: with a saved list of 2, 12, the
    // list boss, ship 2 becomes ship 2, ship 12, boss. As update walks from the end, the bosses
    // then go first.
    std::vector<Entry> bosses;
    for (const Entry& e : s.active)
        if (e.boss) bosses.push_back(e);
    s.active.clear();
    for (int i : st.active) s.active.push_back({s.ships[static_cast<size_t>(i)].get(), nullptr});
    for (const Entry& e : bosses) s.active.push_back(e);
}

}  // namespace enemyManager
