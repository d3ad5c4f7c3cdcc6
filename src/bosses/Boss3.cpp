// The crawler boss: its four crawlers, the target they pass on, its phases.
#include "bosses/Boss3.h"

#include "engine/Random.h"
#include "frame/global.h"
#include "level/level.h"
#include "services/audioManager.h"
#include "services/particleManager.h"
#include "services/spriteManager.h"

namespace {

// Takes the shell from its sprite pool; when there is no pool or it yields no object, a plain
// rectangle stands in. That one is centred on the origin, as -24.25 + 48.5 / 2 = 0, and any key
// but "boss3red" makes it blue.
eng::DisplayObjectPtr shellPart(const std::string& key) {
    eng::DisplayObjectPtr o;
    if (spriteManager::getPool(key)) o = spriteManager::getObject(key);
    if (!o) {
        auto r = eng::display::newRect(nullptr, -24.25, -18, 48.5, 36);
        if (key == "boss3red")
            r->setFillColor(220, 60, 60);
        else
            r->setFillColor(60, 120, 230);
        o = r;
    }
    return o;
}

}  // namespace

Boss3::Boss3() : BossCommon("boss3") {
    BOMB_MOVE_TIME = 0.1;
    BULLET_SPEED = 130;
    WIDTH = 40;
    HEIGHT = 25;
    DAMAGE = 0.015625;
    noBombSound = true;
    bossGroup = eng::display::newGroup();
    level::addObjectNoScroll(bossGroup, 3);
    auto source = eng::display::newCircle(bossGroup, global::SCREEN_WIDTH * 1.4, global::SCREEN_HEIGHT * 0.5, 5);
    source->isVisible = false;
    // Bombs have no cannon here, so a hidden point beyond the right edge carries the "canon" name.
    addPart("canon", source).angle = 90;
    // Crawlers 1 and 2 hang at the top, mirrored; 3 and 4 stand at the bottom. Odd numbers start
    // beyond the right edge, even ones beyond the left.
    crawlers[0] = initBody(1, global::SCREEN_WIDTH + 200, 50, -1);
    crawlers[1] = initBody(2, -200, 50, -1);
    crawlers[2] = initBody(3, global::SCREEN_WIDTH + 200, global::SCREEN_HEIGHT - 66, 1);
    crawlers[3] = initBody(4, -200, global::SCREEN_HEIGHT - 66, 1);
    for (auto& l : lasers) l->turretToFront();
    finishInit();
    // `body` is the current target, not the whole boss; lastBoss keeps the address of the one to
    // restore at a reset.
    body = crawlers[0];
    lastBoss = body.get();
}

// Must be called with ids 1 to 4 in that order: lasers and the stream lists grow by one entry a
// call, and flash later finds a crawler's laser by id - 1.
eng::GroupPtr Boss3::initBody(int id, double x, double y, double flip) {
    eng::GroupPtr g = eng::display::newGroup(bossGroup);
    const size_t i = static_cast<size_t>(id - 1);
    reds[i] = shellPart("boss3red");
    blues[i] = shellPart("boss3blue");
    for (eng::DisplayObjectPtr* s : {&reds[i], &blues[i]}) {
        g->insert(*s);
        (*s)->x = 0;
        (*s)->y = -8 * flip;
        (*s)->yScale = flip;
        (*s)->isVisible = false;
    }
    bases[i] = flashablePart("boss3base", 49.5, 31);
    g->insert(bases[i]);
    bases[i]->x = bases[i]->y = 0;
    bases[i]->yScale = flip;
    Laser& l = addLaser(0, -8 * flip, -90, "red", g.get());
    turrets.push_back(TurretStream{});
    turretState.push_back("off");
    laserLength.push_back(0);
    g->x = x;
    g->y = y;
    addPart("body" + std::to_string(id), g).laser = &l;
    addPart("red" + std::to_string(id), reds[i]);
    addPart("blue" + std::to_string(id), blues[i]);
    return g;
}

// Gives 1 to 4, or 0 when the target is none of the crawlers, which flash takes as nothing to
// light.
int Boss3::target() const {
    for (size_t i = 0; i < 4; ++i)
        if (crawlers[i] == body) return static_cast<int>(i + 1);
    return 0;
}

// Expects a crawler number from 1 to 4.
bool Boss3::shows(int n) const { return crawlers[static_cast<size_t>(n - 1)]->isVisible; }

void Boss3::reset(const MapRecord&) {
    if (!beginReset()) return;
    setState("flyIn");
    for (size_t i = 0; i < 4; ++i) {
        crawlers[i]->x = i % 2 == 0 ? global::SCREEN_WIDTH + 200 : -200;
        // Shows the crawlers as the last checkpoint or restart stored them, so those already
        // beaten stay away after a death.
        crawlers[i]->isVisible = visible[i];
        reds[i]->isVisible = blues[i]->isVisible = false;
    }
    // Finds the owning pointer that matches the stored address and makes it the target again.
    for (auto& c : crawlers)
        if (c.get() == lastBoss) body = c;
    showEnergyBar();
}

void Boss3::show(std::initializer_list<int> shown) {
    for (auto& c : crawlers) c->isVisible = false;
    for (int n : shown) crawlers[static_cast<size_t>(n - 1)]->isVisible = true;
}

void Boss3::enqueue(const std::string& name) {
    const BossScripts& s = scripts();
    if (name == "flyIn") {
        enqueuePattern(s.pattern("crawlerEntry"));
    } else if (name == "wait") {
        // The limit of 0.25 is also the health at which phase 4 ends.
        enqueuePattern(s.pattern(health <= 0.25 ? "retreatRight" : "retreatBothSides"));
    } else if (name == "startPhase1") {
        oneOf("flatLinksRed", "flatLinksBlue");
        oneOf("crossSweepRed", "crossSweepBlue");
        oneOf("shortLinksRed", "shortLinksBlue");
        oneOf("splitSweepRed", "splitSweepBlue");
        enqueuePattern(s.pattern("redCorridor"));
        enqueuePattern(s.pattern("corridorBombs"));
    }
}

void Boss3::oneOf(const char* first, const char* second) {
    enqueuePattern(scripts().pattern(eng::rng::random() >= 0.5 ? first : second));
}

// The colours red, red, blue, blue shuffled pick one pattern of each table
// entry; those four are shuffled again and the first `count` queued.
void Boss3::linkDraw(size_t count) {
    // A draw of blue, red, red, blue takes table entries 1 and 4 in blue, 2 and 3 in red, so the
    // four names hold two of each colour.
    std::vector<std::string> colours = {"red", "red", "blue", "blue"};
    global::shuffle(colours);
    std::vector<std::string> picked;
    for (int k = 1; k <= 4; ++k) picked.push_back(sweepLinkIndex(k, colours[static_cast<size_t>(k - 1)]));
    // Without this second shuffle a count of 2 would always take entries 1 and 2.
    global::shuffle(picked);
    for (size_t i = 0; i < count && i < picked.size(); ++i) enqueuePattern(scripts().pattern(picked[i]));
    enqueuePattern(scripts().pattern("blueCage"));
    enqueuePattern(scripts().pattern("cageBombs"));
}

// The first round queues all four links; the later ones, from loopPhase, queue two.
void Boss3::startPhase2() {
    setState("phase2");
    enqueuePattern(scripts().pattern("crawlerEntry"));
    linkDraw(4);
}

void Boss3::startPhase3() {
    body = crawlers[1];
    setState("phase3");
    enqueuePattern(scripts().pattern("crawlerEntry"));
}

void Boss3::startPhase4() {
    setState("phase4");
    // Brings crawler 1 back although an earlier phase may have hidden it, and hides 2 and 3.
    show({1, 4});
    body = crawlers[0];
    enqueuePattern(scripts().pattern("pairEntry"));
}

void Boss3::startPhase5() {
    setState("phase5");
    show({1});
    body = crawlers[0];
    enqueuePattern(scripts().pattern("soloEntry"));
}

// True means another round was queued. Phase 1 gets false, so its patterns are not repeated.
bool Boss3::loopPhase(int phase) {
    switch (phase) {
        case 2:
            linkDraw(2);
            return true;
        case 3:
            oneOf("floorBeamSwingRed", "floorBeamSwingBlue");
            oneOf("tripleSwingBlue", "tripleSwingRed");
            enqueuePattern(scripts().pattern("bombRun"));
            return true;
        case 4:
            enqueuePattern(scripts().pattern("pincerSweep"));
            enqueuePattern(scripts().pattern("bombRun"));
            return true;
        case 5:
            oneOf("soloBeamBombsRed", "soloBeamBombsBlue");
            return true;
        default:
            return false;
    }
}

// Phases 2 to 4 end at their thresholds with the target exploding and
// crawler 3 taking its place.
bool Boss3::shouldEndPhase(int phase) {
    // Indexed by phase; the first two entries are fillers. DAMAGE is 1/64, which binary fractions
    // hold exactly, so 16 steps lead from 1 to precisely 0.75.
    static const double threshold[] = {0, 0, 0.75, 0.5, 0.25};
    if (phase < 2 || phase > 4 || health > threshold[phase]) return false;
    // Must come before the target changes, because the blast is placed at the current target.
    bossExplode();
    body->isVisible = false;
    body = crawlers[2];
    return true;
}

void Boss3::flash() {
    if (int t = target()) {
        setFlash(bases[static_cast<size_t>(t - 1)], true);
        lasers[static_cast<size_t>(t - 1)]->flashTurret();
    }
}

void Boss3::unflash() {
    // Clears all four, since the target may have changed after the flash began.
    for (auto& b : bases) setFlash(b, false);
    for (auto& l : lasers) l->unflashTurret();
}

// A small blast for one crawler. It sets neither state nor timer, because shouldEndPhase also
// calls it when the fight goes on.
void Boss3::bossExplode() {
    body->isVisible = false;
    particleManager::startMediumExplosion(body->x, body->y, 2);
    audioManager::playSound("quick_major_pop");
}

std::optional<BombOffsets> Boss3::getBombOffsets() const {
    const bool late = state_ == "phase3" || state_ == "phase4" || state_ == "phase5";
    // Only these three state names give -15; during "wait", for example, the angle is -20 again.
    return BombOffsets{1.3, late ? -15.0 : -20.0, 0.1};
}

// Stores health, visible crawlers and target together, so that a reset brings back one matching
// moment.
void Boss3::checkPoint() {
    startHealth = health;
    for (size_t i = 0; i < 4; ++i) visible[i] = crawlers[i]->isVisible;
    lastBoss = body.get();
}

// Overwrites what checkPoint stored with the values of a fresh fight; the "init" state lets the
// next reset act.
void Boss3::restartLevel() {
    startHealth = 1;
    setState("init");
    visible = {true, true, true, true};
    body = crawlers[0];
    lastBoss = body.get();
}

// Hides the crawlers without freeing them; "done" is a state from which reset may start again.
void Boss3::remove() {
    setState("done");
    for (auto& c : crawlers) c->isVisible = false;
    hideEnergyBar();
}

void Boss3::clean() {
    cleanEnergyBar();
    // Shells, bases and lasers are given up before the group that holds them is removed.
    for (size_t i = 0; i < 4; ++i) {
        freePart(reds[i]);
        freePart(blues[i]);
        freePart(bases[i]);
    }
    for (auto& l : lasers) l->clean();
    if (bossGroup) bossGroup->removeSelf();
}
