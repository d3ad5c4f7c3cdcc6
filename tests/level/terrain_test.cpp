/*
 * Checks how terrain records turn into drawn tile strips and solid bodies. Records go straight to
 * the strip, platform and collision objects, and the checks read back tile counts, positions,
 * physics bodies and the slot that remembers the current ground strip. All of this leans on
 * module-wide state: the physics list, pending objects, layers, sprite pools and screen limits. So
 * a test builds its world before its first object, and the world's destructor empties that state
 * again. Objects are cleaned or freed before the world goes, while their layers and pools still
 * exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Display.h"
#include "engine/Log.h"
#include "frame/global.h"
#include "level/Collision.h"
#include "level/GroundRepeat.h"
#include "level/RepeatTile.h"
#include "level/level.h"
#include "level/levelInternal.h"
#include "level/levelManager.h"
#include "level/objectFactory.h"
#include "level/physicsManager.h"
#include "level/platform.h"
#include "services/spriteManager.h"

namespace {

// Pools of a story level, the level's layers, a 3:2 screen (480 wide).
struct TerrainWorld {
    explicit TerrainWorld(const std::string& mode = "modeStory", double aspect = 1.5) {
        // The screen limits come first because strip lengths and visible rows are worked out from
        // them: the same ceiling has one row at 3:2 and two at 4:3.
        global::initFor(aspect);
        levelManager::resetForTests();
        levelManager::setGameMode("cutscene");  // records a name only
        if (mode == "modeTutorial") levelManager::setGameMode("modeTutorial");
        spriteManager::initPools(mode == "modeTutorial" ? "modeTutorial" : "modeStory", 1);
        // Preloading goes in steps and returns false when nothing is left, so the empty loop runs
        // it to the end before init.
        while (spriteManager::preload()) {
        }
        spriteManager::init(mode, 1);
        physicsManager::reset();
        objectFactory::clear();
        level::makeLowerLayers();
        level::makeScrollLayer4();
        level::makeUpperLayers();
    }
    ~TerrainWorld() {
        physicsManager::reset();
        objectFactory::clear();
        level::removeLayers();
        spriteManager::clean();
        levelManager::resetForTests();
        // Puts the 3:2 screen back. The ceiling test also runs at 4:3, and its FAR_TOP of -20
        // would otherwise stay for the next test.
        global::initFor(1.5);
    }
};

// x and y are the top-left corner, not the centre that physics bodies use: a record at x 100 gives
// a body whose left bound is 100.
MapRecord record(const std::string& type, double x, double y, double w, double h) {
    MapRecord r;
    r.type = type;
    r.x = x;
    r.y = y;
    r.width = w;
    r.height = h;
    return r;
}

}  // namespace

TEST(Terrain, StripTileCountsAndShifts) {
    TerrainWorld w;
    struct Case {
        double width;
        bool wide;
        int wideTiles, smallTiles;
        double innerWidth;
    };
    // Wide tiles are laid first and small ones fill the rest: 900 holds three of 256 (768), and
    // the 132 left over holds two of 64. innerWidth is not always the tiled length: it stays 900
    // although the tiles cover 896, and 608 although nine small tiles cover 576.
    const Case cases[] = {
        {3000, true, 3, 0, 768},  // 480 + 2 * 256 = 992, rounded down to 768
        {900, true, 3, 2, 900},   // shorter than 992: tiles for its own width
        {3000, false, 0, 9, 608}, // no wide tiles: 480 + 2 * 64
        {50, true, 0, 0, 50},     // narrower than one tile: nothing drawn
    };
    for (const Case& c : cases) {
        RepeatTile t("ground", 64, c.width, false, c.wide ? "ground_wide" : "", c.wide ? 256 : 0);
        EXPECT_EQ(static_cast<int>(t.getObjectList().size()), c.wideTiles + c.smallTiles) << c.width;
        EXPECT_DOUBLE_EQ(t.innerWidth, c.innerWidth) << c.width;
        t.clean();
    }
}

TEST(Terrain, LongStripMovesOneTileAtATimeAndStopsAtTheEnd) {
    TerrainWorld w;
    RepeatTile t("ground", 64, 3000, false, "ground_wide", 256);
    // The strip's length is cut to whole small tiles: 3000 / 64 is 46.9, so 46 tiles or 2944
    // units.
    EXPECT_DOUBLE_EQ(t.width, 46 * 64);
    // The record's screen x follows the scroll; the strip moves only while its
    // left end lies more than a tile left of the visible area.
    double screenX = 0;
    int moves = 0;
    // 2000 steps of 5.5 scroll 11000 units, far beyond the strip's 2944, so the loop also covers
    // the time after the last move.
    for (int i = 0; i < 2000; ++i) {
        const double before = t.innerGroup->x;
        t.update(screenX);
        if (t.innerGroup->x != before) {
            EXPECT_DOUBLE_EQ(t.innerGroup->x - before, 64);
            // screenX + before is where the drawn tiles began on screen before this update; a move
            // is right only if that was more than one tile left of the visible edge.
            EXPECT_LT(screenX + before, global::FAR_LEFT - 64);
            ++moves;
        }
        screenX -= 5.5;
    }
    EXPECT_DOUBLE_EQ(t.innerGroup->x + t.innerWidth, 46 * 64) << "its tiles end at the rounded length";
    // The drawn part is 768 long and has to end at 2944, so it can shift by 2176 in all, which is
    // 34 moves of 64.
    EXPECT_EQ(moves, (46 * 64 - 768) / 64);
    t.clean();
}

TEST(Terrain, StripFarBehindCatchesUpOneTilePerUpdate) {
    TerrainWorld w;
    RepeatTile t("ground", 64, 6000, false, "ground_wide", 256);
    int updates = 0;
    for (int i = 0; i < 100; ++i) {
        const double before = t.innerGroup->x;
        // The position is held still, so any movement comes from catching up alone. The strip
        // starts 2000 left of the visible edge and moves while it is more than 64 behind: after 30
        // moves it is 80 behind and moves once more, after 31 it is 16 behind and rests.
        t.update(global::FAR_LEFT - 2000);
        // Keeps the number of the last update that moved the strip. Moving two tiles at once would
        // give a smaller number, a skipped update a larger one.
        if (t.innerGroup->x != before) updates = i + 1;
    }
    EXPECT_EQ(updates, 31);
    t.clean();
}

TEST(Terrain, FlippedStripCoversTheSameSpan) {
    TerrainWorld w;
    RepeatTile a("ground", 64, 900, false, "ground_wide", 256, false);
    RepeatTile b("ground", 64, 900, false, "ground_wide", 256, true);
    eng::Bounds ba = a.getDisplayObject()->contentBounds();
    eng::Bounds bb = b.getDisplayObject()->contentBounds();
    EXPECT_NEAR(ba.xMin, bb.xMin, 1e-9);
    EXPECT_NEAR(ba.xMax, bb.xMax, 1e-9);
    // Equal bounds alone would also pass if the flip were ignored; the negative scale shows that
    // the tiles are really mirrored.
    EXPECT_LT(b.getObjectList().front()->xScale, 0);
    a.clean();
    b.clean();
}

TEST(Terrain, TutorialGroundHasNoWideTiles) {
    TerrainWorld w("modeTutorial");
    auto p = platform::createPlatform(record("Body", 0, 240, 3000, 80));
    ASSERT_EQ(p->repeatTiles.size(), 1u);
    // Nine is the small-tile count for a long strip on this screen: 480 + 2 * 64 = 608, which
    // holds nine tiles of 64.
    EXPECT_EQ(p->repeatTiles[0]->getObjectList().size(), 9u);
    platform::freePlatform(*p);
}

TEST(Terrain, CeilingRowsAboveTheVisibleTopAreNotDrawn) {
    struct Case {
        double aspect;  // 3:2 has FAR_TOP 0; 4:3 has -20, which shows the row ending at -2
        size_t rows;
    };
    for (const Case& c : {Case{1.5, 1}, Case{4.0 / 3.0, 2}}) {
        TerrainWorld w("modeStory", c.aspect);
        // The ceiling's bottom lies at -200 + 296 = 96 and rows are stacked upwards from there, 98
        // apart. The second row ends at -2 and the third at -100, which is above the top of both
        // screens.
        auto p = platform::createPlatform(record("Body", 0, -200, 600, 296));
        EXPECT_TRUE(p->ceiling);
        EXPECT_EQ(p->repeatTiles.size(), c.rows) << "FAR_TOP " << global::FAR_TOP;
        platform::freePlatform(*p);
    }
}

TEST(Terrain, ThirtyTwoHighIsAFloatingSectionWhereverItLies) {
    TerrainWorld w;
    // A record starting above 0 counts as a ceiling, so -20 tests that the height of 32 still
    // decides the drawing while the ceiling flag follows y.
    for (double y : {100.0, -20.0}) {
        auto p = platform::createPlatform(record("Body", 0, y, 600, 32));
        ASSERT_EQ(p->repeatTiles.size(), 1u);
        EXPECT_EQ(p->repeatTiles[0]->spriteName, "float_section") << y;
        EXPECT_EQ(p->ceiling, y < 0);
        platform::freePlatform(*p);
    }
}

TEST(Terrain, CollisionBodyIsRoundedDownButTheDrawingIsNot) {
    TerrainWorld w;
    Collision c(record("Body", 100, 240, 200, 80));
    c.init();
    ASSERT_EQ(physicsManager::bodies().size(), 1u);
    // 200 is cut down to three tiles of 64, and the cut is taken off the right end: the body spans
    // 100 to 292, not 300.
    EXPECT_DOUBLE_EQ(c.bodyRecord.width, 192);
    EXPECT_DOUBLE_EQ(c.bodyRecord.bounds.xMin, 100);
    EXPECT_DOUBLE_EQ(c.bodyRecord.bounds.xMax, 292);
    // Hiding does two things: it takes the body out of the physics list, so nothing collides with
    // it, and it makes the drawing invisible.
    c.hide(true);
    EXPECT_TRUE(physicsManager::bodies().empty());
    EXPECT_FALSE(c.platformRecord->baseGroup->isVisible);
    c.clean();
    EXPECT_EQ(level::scrollLayer(2)->numChildren(), 0u);
    EXPECT_EQ(level::scrollLayer(4)->numChildren(), 0u);
}

TEST(Terrain, GroundRepeatGrowsToTheRightKeepingItsLeftEdge) {
    TerrainWorld w;
    GroundRepeat g(record("GroundRepeat", 1000, 240, 320, 80), "ground");
    g.init();
    EXPECT_EQ(g.repeatTiles->getObjectList().size(), 5u);
    // Only the width of an added record counts. Its x of 0 does not pull the strip away from 1000;
    // since a body is placed by its centre, the centre has to move right by half the added width
    // to hold the left edge.
    g.addGroundRepeat(record("GroundRepeat", 0, 0, 640, 80));
    g.addGroundRepeat(record("GroundRepeat", 0, 0, 640, 80));
    EXPECT_DOUBLE_EQ(g.bodyRecord.bounds.xMin, 1000);
    EXPECT_DOUBLE_EQ(g.bodyRecord.width, 1600);
    EXPECT_DOUBLE_EQ(g.repeatTiles->width, 320 + 1280);
    EXPECT_EQ(g.repeatTiles->getObjectList().size(), 5u) << "the same tiles move along";
    g.clean();
    EXPECT_TRUE(physicsManager::bodies().empty());
}

TEST(Terrain, StripLengthenedBeforeInitKeepsTheWidth) {
    TerrainWorld w;
    GroundRepeat g(record("GroundRepeat", 0, 240, 320, 80), "ground");
    g.addGroundRepeat(record("GroundRepeat", 0, 0, 640, 80));  // before init: no crash, kept
    g.init();
    EXPECT_DOUBLE_EQ(g.bodyRecord.width, 960);
    EXPECT_DOUBLE_EQ(g.bodyRecord.bounds.xMax, 960);
    g.clean();
}

TEST(Terrain, StripCleanClearsOnlyItsOwnSlot) {
    TerrainWorld w;
    auto older = std::make_unique<GroundRepeat>(record("GroundRepeat", 0, 240, 320, 80), "ground");
    auto newer = std::make_unique<GroundRepeat>(record("GroundRepeat", 900, 240, 320, 80), "ground");
    older->init();
    newer->init();
    // Names the newer strip as the current one, whatever the two init calls left in the slot.
    objectFactory::claimStrip(objectFactory::StripKind::Ground, newer.get());
    // The older strip may be cleaned after a newer one has taken the slot. Clearing the slot
    // regardless would make the game forget a strip that is still in use.
    older->clean();
    EXPECT_EQ(objectFactory::strip(objectFactory::StripKind::Ground), newer.get());
    newer->clean();
    EXPECT_EQ(objectFactory::strip(objectFactory::StripKind::Ground), nullptr);
}

TEST(Terrain, RequeuedStripComesBackWithItsCheckpointWidth) {
    TerrainWorld w;
    GroundRepeat g(record("GroundRepeat", 0, 240, 320, 80), "ground");
    g.init();
    g.addGroundRepeat(record("GroundRepeat", 0, 0, 640, 80));
    g.setCheckpoint();                                          // 960 at the checkpoint
    g.addGroundRepeat(record("GroundRepeat", 0, 0, 640, 80));  // a part read after it
    g.clean();                                                  // the reset cleans it...
    g.requeued();                                               // ...and queues it again
    // The slot is claimed on requeueing, before init runs, so the strip can already be found while
    // it waits.
    EXPECT_EQ(objectFactory::strip(objectFactory::StripKind::Ground), &g);
    g.init();
    // The width went 320, 960 at the checkpoint, then 1600; the last 640 are dropped again.
    EXPECT_DOUBLE_EQ(g.bodyRecord.width, 960) << "solid ground up to where it reached at the checkpoint";
    g.clean();
}

TEST(Terrain, GimmickWallsReachEightUnitsBeyondTheRecord) {
    TerrainWorld w;
    GimmickWalls o;
    o.polarity = "red";
    o.sprites = eng::display::newGroup();
    MapRecord r = record("Conveyor", 100, 200, 336, 16);
    platform::createGimmickWalls(o, r);
    ASSERT_EQ(o.walls.size(), 2u);
    EXPECT_EQ(spriteManager::poolName(o.walls[0].get()), "platformLeft_red");
    EXPECT_EQ(spriteManager::poolName(o.walls[1].get()), "platformRight_red");
    // The record spans 100 to 436, so the walls' outer edges lie at 92 and 444. The polarity is
    // the ending of the pool names.
    EXPECT_NEAR(o.walls[0]->contentBounds().xMin, 92, 1e-9);
    EXPECT_NEAR(o.walls[1]->contentBounds().xMax, 100 + 336 + 8, 1e-9);
    platform::freeGimmickWalls(o);
    for (auto& c : o.walls) spriteManager::freeObject(c);
    o.sprites->removeSelf();
}

TEST(Terrain, StripDroppedBeforeInitIsForgotten) {
    TerrainWorld w;
    objectFactory::registerBuiltInTypes();
    MapRecord r = record("GroundRepeat", 0, 240, 320, 80);
    LevelObject* built = objectFactory::build(r);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(objectFactory::strip(objectFactory::StripKind::Ground), built);
    // A reset drops it from the pending list without ever initialising it.
    auto& pending = objectFactory::pending();
    ASSERT_EQ(pending.back().get(), built);
    // The slot holds a plain pointer, so it has to be cleared before pop_back lets go of the
    // object; otherwise it could point at a strip that no longer exists.
    level::internal::dropPending(pending.back());
    pending.pop_back();
    EXPECT_EQ(objectFactory::strip(objectFactory::StripKind::Ground), nullptr)
        << "the next record of the kind builds a new strip";
}

// A record of any size costs the tiles of the screen and no more: a ceiling
// of a huge height builds only the rows that can be seen, a ground or
// floating block of a huge width its usual strip, and the block stays solid.
TEST(Terrain, HugeBlocksBuildOnlyWhatCanBeSeen) {
    TerrainWorld w;
    struct Case {
        const char* name;
        MapRecord r;
        size_t maxRows;
    };
    // These sizes would give row or tile counts that no int can hold if the whole record were
    // counted. In the third case 1e300 + 60 is still 1e300 as a double, so that ceiling ends at
    // exactly 0, the top of the 3:2 screen.
    const Case cases[] = {
        {"ceiling 2^32 high", record("Body", 581, -133, 2024, 4294967296.0), 6},
        {"ceiling 1e300 high", record("Body", 0, -50, 600, 1e300), 6},
        {"ceiling ending at the top", record("Body", 0, -1e300, 600, 1e300 + 60), 1},
        {"ground 1e300 wide", record("Body", 0, 240, 1e300, 80), 1},
        {"floating 1e300 wide", record("Body", -1e300, 100, 1e300, 32), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = platform::createPlatform(c.r);
        EXPECT_LE(p->repeatTiles.size(), c.maxRows);
        for (const auto& s : p->repeatTiles) EXPECT_LE(s->getObjectList().size(), 12u);
        platform::freePlatform(*p);

        Collision block(c.r);
        block.init();
        // The cases share one world, so this count of one also shows that the previous block's
        // clean took its body out.
        EXPECT_EQ(physicsManager::bodies().size(), 1u) << "still solid";
        block.update(1.0 / 60);
        block.clean();
    }
    // The visible rows of the tall ceiling are the ones a short one would show.
    auto tall = platform::createPlatform(record("Body", 0, -200, 600, 296 + 98 * 1000000.0));
    EXPECT_GE(tall->repeatTiles.size(), 3u) << "the screen's height of rows";
    platform::freePlatform(*tall);
}
