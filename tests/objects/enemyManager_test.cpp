/*
 * Plays the enemy manager, its bosses and ships, and the bombs frame by frame in a small test
 * world. The boss tests put a counting TestBoss into slot 1 and read how often the manager built,
 * reset, updated or restarted it. The ship tests send spawn records through the manager, or drive
 * a Ship directly, and follow its state from the flight in to "done". The bomb tests place a bomb
 * on the heroine or call its kick directly, then check the resulting state and velocity. The end
 * of a World cleans the manager, but boss registrations outlast it and have to be put back by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/Boss1.h"
#include "bosses/Boss4.h"
#include "engine/Harness.h"
#include "objectWorld.h"
#include "objects/Bomb.h"
#include "objects/Ship.h"
#include "services/spriteManager.h"

using namespace objtest;

namespace {

// The keys given are laid over a bare Spawn record, so a test names just the values it cares about
// and leaves the rest to the defaults.
MapRecord spawnRecord(std::initializer_list<std::pair<const char*, MapValue>> keys = {}) {
    MapRecord r = World::record("Spawn", 0, 0, 16, 320);
    for (const auto& [k, v] : keys) r.set(k, v);
    return r;
}

// rfind with position 0 can match at the start of the line alone, so a line that mentions the word
// further on is not counted.
int errorLines(const std::vector<std::string>& lines) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind("ERROR: ", 0) == 0;
    return n;
}

// Swaps the factory behind boss 1 for one that makes a TestBoss. The order in SetUp matters:
// registering the built-in types afterwards would put the game's own boss back into the slot.
class BossSlots : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter is static and would otherwise carry the builds of earlier tests into this
        // one.
        TestBoss::built = 0;
        objectFactory::registerBuiltInTypes();  // the game's own bosses first, so this one replaces boss 1
        enemyManager::registerBoss(1, [] { return std::make_unique<TestBoss>(); });
    }
    // The game's own bosses again, for the tests that play their fights.
    void TearDown() override {
        enemyManager::registerBoss(1, [] { return std::make_unique<Boss1>(); });
        enemyManager::registerBoss(4, [] { return std::make_unique<Boss4>(); });
    }
    // The cast holds because SetUp registered a TestBoss for slot 1. Before the first spawn the
    // slot is empty and this returns null.
    TestBoss* boss() { return static_cast<TestBoss*>(enemyManager::getBoss(1)); }
};

}  // namespace

TEST_F(BossSlots, ABossIsBuiltOnceResetOnEverySpawnAndUpdatedOnceAFrame) {
    World w;
    EXPECT_EQ(enemyManager::getBoss(1), nullptr) << "nothing is built before the first spawn";
    enemyManager::SpawnBoss1(spawnRecord());
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(TestBoss::built, 1);
    EXPECT_EQ(boss()->resets, 1);
    EXPECT_EQ(level::getCurrentBoss(), boss());
    // A second plain spawn while it is on the list resets it but does not list it twice.
    enemyManager::SpawnBoss1(spawnRecord());
    EXPECT_EQ(TestBoss::built, 1);
    EXPECT_EQ(boss()->resets, 2);
    EXPECT_EQ(enemyManager::activeCount(), 1);
    w.frame();
    // This also proves the single listing: a boss listed twice would have been updated twice in
    // the one frame.
    EXPECT_EQ(boss()->updates, 1);
    // "done" drops it from the list; the slot keeps it for the next spawn.
    boss()->st = "done";
    w.frame();
    EXPECT_EQ(enemyManager::activeCount(), 0);
    enemyManager::SpawnBoss1(spawnRecord());
    EXPECT_EQ(TestBoss::built, 1);
    EXPECT_EQ(enemyManager::activeCount(), 1);
}

TEST_F(BossSlots, AReEntryBeforeTheBossWasBuiltBuildsItFirst) {
    World w;
    eng::log::startCapture();
    enemyManager::SpawnBoss1B(spawnRecord());
    auto lines = eng::log::stopCapture();
    ASSERT_NE(boss(), nullptr);
    EXPECT_EQ(errorLines(lines), 0);
    // The re-entry goes through the normal first spawn, which accounts for the one reset, and then
    // puts the boss into its re-entry state "wait".
    EXPECT_EQ(boss()->resets, 1);
    EXPECT_EQ(boss()->initStates, 1);
    EXPECT_EQ(boss()->state(), "wait");
    EXPECT_EQ(enemyManager::activeCount(), 1);
    enemyManager::SpawnBoss1B(spawnRecord());
    EXPECT_EQ(TestBoss::built, 1);
    EXPECT_EQ(enemyManager::activeCount(), 1);
}

TEST_F(BossSlots, ResetsRestartsAndTheLevelsEndReachEveryBossBuilt) {
    // Use b inside the block alone: the manager owns the boss, and the end of that World destroys
    // it.
    TestBoss* b = nullptr;
    {
        World w;
        enemyManager::SpawnBoss1(spawnRecord());
        b = boss();
        enemyManager::reset();
        EXPECT_EQ(b->removes, 1);
        EXPECT_EQ(b->stops, 1);
        EXPECT_EQ(enemyManager::activeCount(), 0);
        // The boss is off the active list by now, so the restart has to reach it through its slot.
        enemyManager::restartLevel();
        EXPECT_EQ(b->restarts, 1);
        enemyManager::SpawnBoss1(spawnRecord());
        EXPECT_EQ(enemyManager::activeCount(), 1);
    }
    // The world's end cleans the manager: the slot is emptied.
    EXPECT_EQ(enemyManager::getBoss(1), nullptr);
    World again;
    enemyManager::SpawnBoss1(spawnRecord());
    // The count goes to 2 because built is cleared per test, not per world.
    EXPECT_EQ(TestBoss::built, 2) << "a new level builds its own boss";
}

TEST_F(BossSlots, SpawnsThatFindNoShipOrNoBossAreIgnoredWithOneErrorLine) {
    struct Case {
        const char* what;
        const char* mode;
        std::function<void()> spawn;
    };
    const std::vector<Case> cases = {
        {"an unknown ship letter", "modeTest", [] { enemyManager::SpawnEnemy("Q", spawnRecord()); }},
        {"a boss kind nobody registered", "modeTest",  // (TearDown gives the final boss back)
         [] {
             // The null factory stays registered after this case, through the remaining ones,
             // until TearDown replaces it.
             enemyManager::registerBoss(4, nullptr);
             enemyManager::SpawnBoss4(spawnRecord());
         }},
        {"a ship in the tutorial", "modeTutorial", [] { enemyManager::SpawnEnemy("A", spawnRecord()); }},
        {"a boss in the tutorial", "modeTutorial", [] { enemyManager::SpawnBoss1(spawnRecord()); }},
    };
    for (const Case& c : cases) {
        World w(c.mode);
        eng::log::startCapture();
        c.spawn();
        // The frame runs inside the capture, so an ignored spawn that logged again on update, or
        // got onto the list after all, would break the counts below.
        w.frame();
        auto lines = eng::log::stopCapture();
        EXPECT_EQ(errorLines(lines), 1) << c.what;
        EXPECT_EQ(enemyManager::activeCount(), 0) << c.what;
    }
}

TEST(EnemyManager, AFourthLiveShipOfATypeIsDroppedAndAShipReturnsToItsPoolWhenDone) {
    World w;
    eng::log::startCapture();
    // Three ships of a type may be live at once. The fourth order is refused with one error line,
    // and the three already flying are left alone.
    for (int i = 0; i < 4; ++i) enemyManager::SpawnEnemy("B", spawnRecord());
    auto lines = eng::log::stopCapture();
    EXPECT_EQ(enemyManager::activeShips().size(), 3u);
    EXPECT_EQ(errorLines(lines), 1);
    for (int i = 0; i < 10; ++i) enemyManager::SpawnEnemy("E", spawnRecord());
    EXPECT_EQ(enemyManager::freeShips("E"), 0);
    // A ship that reads "done" leaves the list and is the next one taken (last in, first out).
    Ship* first = enemyManager::activeShips().front();
    first->remove();
    // remove() by itself does not return the ship; the manager collects it during its next update.
    // Without this frame the pool of B would still be empty.
    w.frame();
    EXPECT_EQ(enemyManager::freeShips("B"), 1);
    enemyManager::SpawnEnemy("B", spawnRecord());
    // The reused ship is appended behind the E ships, so it is found at the back although it was
    // at the front before.
    EXPECT_EQ(enemyManager::activeShips().back(), first);
}

TEST(Ships, TypeAOpensSpendsOneFrameInFireAndFiresOnlyWhileLeavingToTheLeft) {
    World w;
    enemyManager::SpawnEnemy("A", spawnRecord({{"polarity", std::string("red")}}));
    Ship* s = enemyManager::activeShips().at(0);
    int frames = 0, fireFrames = 0, bulletsBeforeLeaving = 0;
    bool soundWhileLeaving = false;
    while (s->state != "done" && frames < 2000) {
        // The state is noted before the step because the step may change it. A frame counts as a
        // fire frame by the state it began in, which is how a stay of one frame can be seen.
        const std::string before = s->state;
        w.frame();
        ++frames;
        if (before == "fire") ++fireFrames;
        // Overwritten on each frame before the leave, so it ends as the number of bullets alive
        // just before the ship turned to go.
        if (s->state != "flyOut" && s->state != "done") bulletsBeforeLeaving = bulletManager::liveCount();
        if (s->state == "flyOut") soundWhileLeaving = soundWhileLeaving || enemyManager::firingSoundOn();
    }
    EXPECT_EQ(s->state, "done");
    EXPECT_EQ(fireFrames, 1);
    EXPECT_EQ(bulletsBeforeLeaving, 0);
    EXPECT_TRUE(soundWhileLeaving);
    EXPECT_GT(bulletManager::liveCount(), 0);
    // Done once x + 2 x 84 < 0, before the leave path's 5 s are up.
    EXPECT_LT(s->body->x, -168);
    // Together with the line above, this shows that the ship ended just past the limit of -168 and
    // did not fly on.
    EXPECT_GT(s->body->x, -200);
    EXPECT_LT(frames, 90 + 5 + 300);
    EXPECT_EQ(enemyManager::activeCount(), 0);
    w.frame();  // it still fired in the frame it left
    EXPECT_FALSE(enemyManager::firingSoundOn());
    for (const bulletManager::Bullet* b : bulletManager::live()) {
        EXPECT_FALSE(b->scroll) << "ship bullets fly in screen units";
        EXPECT_EQ(b->polarity, bulletManager::Colour::Red);
    }
}

TEST(Ships, TheInFlightEndsAtThePathsEndPlusTheOffsets) {
    World w;
    enemyManager::SpawnEnemy("B", spawnRecord({{"xOffset", 10.0}, {"yOffset", -20.0}, {"angle", 30.0}}));
    Ship* s = enemyManager::activeShips().at(0);
    while (s->state == "flyIn") w.frame();
    EXPECT_EQ(s->state, "opening");
    // The expected place is the path's end at 412, 213 moved by the offsets, giving 422, 193. The
    // display rotation is the record's angle with its sign turned, so 30 becomes -30.
    EXPECT_DOUBLE_EQ(s->body->x, 412 + 10);
    EXPECT_DOUBLE_EQ(s->body->y, 213 - 20);
    EXPECT_DOUBLE_EQ(s->body->rotation, -30);
}

TEST(Ships, FanShipsFireElevenAndFlipColourAndTheFanAloneKeepsTheFiringSoundOff) {
    World w;
    enemyManager::SpawnEnemy("B", spawnRecord({{"polarity", std::string("blue")}}));
    Ship* s = enemyManager::activeShips().at(0);
    while (s->state != "fire") w.frame();
    w.frame();  // the primed timer fires at once
    EXPECT_EQ(bulletManager::liveCount(), 11);
    // The colour flips after the volley, so the eleven bullets left while the ship was still blue.
    EXPECT_EQ(s->polarity, "red");
    // A stream switches the firing sound on, as type A shows, but a fan must not. The loop listens
    // through the rest of the fire state.
    bool sound = false;
    while (s->state == "fire") {
        w.frame();
        sound = sound || enemyManager::firingSoundOn();
    }
    EXPECT_FALSE(sound);
}

TEST(Ships, AStreamInheritsTheShipsVelocityTurnedByTheAngleOffsetAndATimeStepOfZeroKeepsIt) {
    World w;
    enemyManager::SpawnEnemy("A", spawnRecord({{"angleOffset", 90.0}, {"noCollide", true}}));
    Ship* s = enemyManager::activeShips().at(0);
    while (s->state != "flyOut") w.frame();
    w.frames(30);
    const double vx = s->xVelocity, vy = s->yVelocity;
    ASSERT_LT(vx, -10) << "leave path 1 runs to the left";
    // Velocity worked out as distance over time would be 0/0 here, so the ship has to keep the
    // value of the last real frame. The next stream bullet adds that velocity to its own.
    w.frame(0);  // a frozen frame
    EXPECT_TRUE(std::isfinite(s->xVelocity));
    EXPECT_DOUBLE_EQ(s->xVelocity, vx);
    EXPECT_DOUBLE_EQ(s->yVelocity, vy);
    // The newest bullet: angle 0 + 90 (to the right) at 200, plus (vx, vy) turned by -90.
    s->spawnTime = s->spawnRate;
    bulletManager::reset();
    s->spawnBulletsA(0);
    auto live = bulletManager::live();
    ASSERT_EQ(live.size(), 1u);
    // With the ship moving at (-50, 0), the stream is 200 straight down plus that, or (-50, 200).
    // Turning the whole by the offset of 90 gives (200, 50): to the right and slightly down.
    EXPECT_NEAR(live[0]->velocityX, 200 + vy, 1e-6);
    EXPECT_NEAR(live[0]->velocityY, -vx, 1e-6);
    EXPECT_FALSE(live[0]->collide);
}

// A stream leaves the centre of the ship's drawn bounds. The prover's world
// has no art, and there the ship is an empty group: the stream must start at
// the very same point, to the last bit, or a run the prover won parts from
// the game's. Drawn and bare ships are placed alike in fixed layer 2.
TEST(Ships, AStreamStartsAtTheSamePointWithOrWithoutTheShipsArt) {
    auto config = eng::test::Harness::defaultConfig();
    config.render = false;
    eng::test::Harness h(config);
    World w;
    struct Place {
        double x, y, rotation;
    };
    // Whole and fractional places, one left of the screen, and turns that are negative or beyond
    // 180 degrees, since rounding differs from one to the next.
    const std::vector<Place> places = {{240, 160, 0},       {123.456, 77.7, 37},  {401.3, 12.9, -123.4},
                                       {-31.7, 250.1, 90},  {333.3, 133.3, 180}, {17.17, 291.9, -45.5},
                                       {455.55, 66.6, 12.5}, {99.9, 199.9, 271}};
    for (const char* type : {"A", "D", "F"}) {
        spriteManager::initPools("modeTest", 1);
        spriteManager::init("modeTest", 1);
        Ship drawn(type);
        // Whether a ship has art is settled when it is built. The drawn one is made while the
        // sprite pools exist and keeps its art after they are cleaned; the bare one is made after
        // that and finds none.
        spriteManager::clean();
        Ship bare(type);
        ASSERT_TRUE(drawn.ship) << type << ": the ship's art is there";
        ASSERT_FALSE(bare.ship) << type;
        for (const Place& p : places) {
            for (Ship* s : {&drawn, &bare}) {
                s->body->x = p.x;
                s->body->y = p.y;
                s->body->rotation = p.rotation;
            }
            const eng::Point a = drawn.screenCentre(), b = bare.screenCentre();
            // Compared exactly on purpose, since a difference in the last bit would already part
            // the two runs. The checks against the placed point further down allow for rounding.
            EXPECT_EQ(a.x, b.x) << type << " at " << p.x << ", " << p.y << " turned " << p.rotation;
            EXPECT_EQ(a.y, b.y) << type << " at " << p.x << ", " << p.y << " turned " << p.rotation;
            EXPECT_NEAR(a.x, p.x, 1e-9) << type;
            EXPECT_NEAR(a.y, p.y, 1e-9) << type;
        }
        drawn.clean();
        bare.clean();
    }
}

TEST(Ships, AnFDroneFliesOutFiresClosesAndEndsShownAtItsDock) {
    World w;
    // This drone belongs to the test and not to the manager, so the loop has to update it and the
    // bullets itself, and clean() must be called at the end.
    Ship drone("F");
    drone.setPath(2);
    drone.body->isVisible = true;
    MapRecord r;
    r.set("xOffset", 30.0);
    r.set("yOffset", 40.0);
    r.set("polarity", std::string("blue"));
    r.set("angle", 60.0);
    r.set("scale", 1.0);
    r.set("angleOffset", -90.0);
    drone.reset(r);
    std::vector<std::string> states = {drone.state};
    int firingFrames = 0, leaveFrames = 0;
    for (int i = 0; i < 1000 && drone.state != "done"; ++i) {
        drone.update(DT);
        bulletManager::update(DT);
        // Records a state when it differs from the last one, so the list shows the order of the
        // states and not how long each lasted.
        if (states.back() != drone.state) states.push_back(drone.state);
        firingFrames += drone.isFiring();
        leaveFrames += drone.state == "flyOut";
    }
    const std::vector<std::string> expected = {"flyIn", "opening", "fire", "flyOut", "close", "flyBack", "done"};
    EXPECT_EQ(states, expected);
    // Two seconds at 60 frames are 120; the tolerance of 2 covers the frames at either end of the
    // path.
    EXPECT_NEAR(firingFrames, 120, 2) << "it fires in every frame of its 2 s leave path";
    EXPECT_GT(bulletManager::liveCount(), 10);
    EXPECT_TRUE(drone.body->isVisible);
    // The record's offsets are the dock: the drone returns to exactly 30, 40 and stays visible
    // there, where a ship flown by the manager would leave the screen.
    EXPECT_NEAR(drone.body->x, 30, 1e-9);
    EXPECT_NEAR(drone.body->y, 40, 1e-9);
    drone.flash();
    EXPECT_TRUE(!drone.white || drone.white->isVisible);
    drone.clean();
    (void)leaveFrames;
}

TEST(Ships, CShipsDropABombAtEachOrderInAnyStateAndDShipsTrackHer) {
    World w;
    enemyManager::SpawnEnemy("C", spawnRecord({{"polarity", std::string("red")}}));
    enemyManager::SpawnEnemy("D", spawnRecord());
    w.frame();
    // The first argument is the height the bomb glides to. An empty colour means the ship's own,
    // while "blue" in the next order overrides it.
    enemyManager::triggerBomb(200, "");  // while still flying in
    enemyManager::triggerBomb(150, "blue");
    auto bombs = w.objects<Bomb>();
    ASSERT_EQ(bombs.size(), 2u);
    EXPECT_EQ(bombs[0]->polarity, "red") << "the ship's colour when the order names none";
    EXPECT_EQ(bombs[1]->polarity, "blue");
    // The bomb glides to the target height in 0.2 s and waits there.
    w.frames(20);
    EXPECT_NEAR(bombs[0]->y, 200, 1e-9);
    Ship* d = enemyManager::activeShips().at(1);
    enemyManager::trackPlayer();
    EXPECT_EQ(d->state, "trackPlayer");
    const double before = d->angle;
    w.frames(10);
    // Ten frames at 90 degrees a second allow 15 degrees in all, wherever she stands.
    EXPECT_LE(std::abs(d->angle - before), 90 * 10 * DT + 1e-9) << "it turns at most 90 degrees a second";
    EXPECT_TRUE(enemyManager::firingSoundOn());
    enemyManager::trackPlayerEnd();
    EXPECT_EQ(d->state, "flyOut");
    enemyManager::endBomb();
    // The two orders go to different types: the end of tracking sends the D ship out, and the end
    // of bombing makes the C ship close. Index 0 is the C ship because it was spawned first.
    EXPECT_EQ(enemyManager::activeShips().at(0)->state, "close");
}

// ---- bombs ----

namespace {
// A map record is placed by its top left corner, so half of the 16 units is taken off to centre
// the bomb on cx, cy. An empty colour leaves the key out altogether, which is what lets the
// default apply.
Bomb* mapBomb(World& w, double cx, double cy, const std::string& polarity) {
    MapRecord r = World::record("Bomb", cx - 8, cy - 8, 16, 16);
    if (!polarity.empty()) r.set("polarity", polarity);
    return static_cast<Bomb*>(w.add(r));
}
}  // namespace

TEST(Bombs, HerColourKicksTheBombUpAndRightTheOtherColourKillsHer) {
    for (const char* colour : {"red", "blue"}) {
        World w;
        w.hero->polarity = colour;
        Bomb* same = mapBomb(w, Character::START_X + 2, Character::START_Y, colour);
        w.frame();
        EXPECT_EQ(same->state, "bounce") << colour;
        EXPECT_GT(same->velocityX, 0);
        // Screen y grows downwards, so a negative velocity goes up.
        EXPECT_LT(same->velocityY, 0) << "up";
        EXPECT_NEAR(std::hypot(same->velocityX, same->velocityY), 600, 1e-6);
        EXPECT_FALSE(w.hero->isDead());

        World w2;
        w2.hero->polarity = colour;
        // One side has to be a std::string, or the comparison would be between two pointers and
        // not between the texts.
        Bomb* other = mapBomb(w2, Character::START_X + 2, Character::START_Y, colour == std::string("red") ? "blue" : "red");
        w2.frame();
        EXPECT_EQ(other->state, "explode") << colour;
        EXPECT_TRUE(w2.hero->isDead());
    }
}

TEST(Bombs, AMapBombWithoutColourIsRedAndUpsideDownKicksFlyDown) {
    World w;
    w.hero->polarity = "red";
    // A modifier equal to her own colour turns her over. She is red so that the red bomb is kicked
    // and not set off.
    w.hero->gravityModifier = "red";  // she runs upside down
    Bomb* b = mapBomb(w, Character::START_X, Character::START_Y, "");
    EXPECT_EQ(b->polarity, "red");
    w.frame();
    ASSERT_EQ(b->state, "bounce");
    EXPECT_GT(b->velocityY, 0);
}

TEST(Bombs, AKickedBombHitsTheCurrentBossOnceOnlyWhileItCanBeHit) {
    for (bool canCollide : {true, false}) {
        World w;
        TestBoss boss;
        boss.collide = canCollide;
        level::setCurrentBoss(&boss);
        // Kicked at 120 degrees, the bomb passes through this box within a few frames.
        physicsManager::getBounds(boss.box, Character::START_X + 60, Character::START_Y - 35, 60, 60);
        w.hero->polarity = "blue";
        Bomb* b = mapBomb(w, Character::START_X, Character::START_Y, "blue");
        // The kick leaves at about 520 units a second to the right and 300 up. One second is
        // enough either to meet the box or, if the boss cannot be hit, to leave the screen.
        w.frames(60);
        EXPECT_EQ(boss.hits, canCollide ? 1 : 0);
        EXPECT_EQ(b->state, canCollide ? "explode" : "offScreen");
    }
}

TEST(Bombs, TheBossesOffsetsAndTheGivenArgumentsShapeTheKick) {
    struct Case {
        std::optional<BombOffsets> offsets;
        std::optional<double> angleOffset, spread;
        double angle, spreadHalf, speed;
    };
    // The three offsets are a speed factor, an angle added to 120 degrees and a factor on the
    // spread of 7.5. So {1.3, -15, 0.1} gives 780, 105 and 0.75. In the last case the arguments
    // replace the boss's angle and spread, giving 120 + 40 = 160 and 0.75, but his speed factor
    // still applies: 720.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, 120, 7.5, 600},
        {BombOffsets{1.2, -30, 1}, std::nullopt, std::nullopt, 90, 7.5, 720},
        {BombOffsets{1.3, -15, 0.1}, std::nullopt, std::nullopt, 105, 0.75, 780},
        {BombOffsets{1.2, -22, 1}, 40.0, 0.1, 160, 0.75, 720},
    };
    for (const Case& c : cases) {
        // The two ends of the random range give the two edges of the spread. In the first case a
        // draw of 0 kicks at 112.5 degrees, and one just below 1 at almost 127.5.
        for (double draw : {0.0, 0.999999}) {
            World w;
            TestBoss boss;
            boss.collide = false;
            boss.offsets = c.offsets;
            level::setCurrentBoss(&boss);
            Bomb* b = mapBomb(w, 300, 100, "red");
            eng::rng::forceNext({draw});
            b->bounceBomb(c.angleOffset, c.spread);
            // x comes first in atan2 because angles are measured from straight down: (0, 1) is 0
            // degrees and (1, 0) is 90.
            const double angle = std::atan2(b->velocityX, b->velocityY) * 180 / 3.14159265358979323846;
            EXPECT_NEAR(angle, c.angle + (draw == 0 ? -c.spreadHalf : c.spreadHalf), 1e-3) << c.angle;
            EXPECT_NEAR(std::hypot(b->velocityX, b->velocityY), c.speed, 1e-6);
        }
    }
}

TEST(Bombs, SpawnBombGlidesFromAScreenPointAndAZeroMoveTimeMovesAtOnce) {
    World w;
    w.place(1000, 100);  // scroll 900
    LevelObject* o = level::spawnBomb(50, 60, "blue", 116, 40, 0);
    auto* b = dynamic_cast<Bomb*>(o);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(level::activeObjects().back().get(), o) << "initialised and active at once";
    EXPECT_TRUE(o->killOnReset);
    // Both the move time and the frame are 0, and the bomb must still arrive. Screen x 50 is level
    // x 950 at scroll 900, and the move adds 116 across and 40 down.
    w.frame(0);
    EXPECT_DOUBLE_EQ(b->x, 950 + 116);
    EXPECT_DOUBLE_EQ(b->y, 100);
}

TEST(Bombs, WhileSheCannotTakeDamageBombsNeitherKickNorKill) {
    World w;
    w.hero->state = "collectOrb";
    Bomb* b = mapBomb(w, Character::START_X, Character::START_Y, "red");
    w.frame();
    // A kick would read "bounce" and a kill "explode", so "active" excludes both.
    EXPECT_EQ(b->state, "active");
    EXPECT_FALSE(w.hero->isDead());
}

TEST(Ships, WithAlternateTheSingleStreamFlipsItsColourAfterEveryShot) {
    World w;
    enemyManager::SpawnEnemy("A", spawnRecord({{"polarity", std::string("blue")}, {"alternate", true}}));
    Ship* s = enemyManager::activeShips().at(0);
    while (bulletManager::liveCount() < 4 && s->state != "done") w.frame();
    auto live = bulletManager::live();
    // Index 0 is the first shot, in the ship's own blue, and odd indexes are red. Four shots are
    // needed to see the colour flip back as well as over.
    ASSERT_GE(live.size(), 4u);
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(live[i]->polarity, i % 2 ? bulletManager::Colour::Red : bulletManager::Colour::Blue) << i;
}

TEST(Bombs, AKickedBombExplodesOnASolidAtThePointLeftOfItsCentre) {
    World w;
    w.hero->polarity = "red";
    // A wall up and to the right of her, in the kick's way.
    w.solid(Character::START_X + 40, 0, 64, 150);
    Bomb* b = mapBomb(w, Character::START_X, Character::START_Y, "red");
    w.frame();
    ASSERT_EQ(b->state, "bounce");
    for (int i = 0; i < 30 && b->state == "bounce"; ++i) w.frame();
    EXPECT_EQ(b->state, "explode");
    // The bomb explodes later than its right edge would suggest: its centre has to be at least 48
    // units right of her start, which is about six frames at 8.7 units each.
    EXPECT_GE(b->x - 8, Character::START_X + 40) << "the probe 8 units left of its centre is in the wall";
    EXPECT_FALSE(b->image && b->image->isVisible);
}
