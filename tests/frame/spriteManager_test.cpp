/*
 * Tests the pools that lend display objects by key, with the sprite sets and sheet tables used
 * beside them. A level's life runs in a fixed order: initPools declares the pools for a mode and
 * level number, preload fills them, init builds the sprite sets, getObject and freeObject lend and
 * take back, and clean ends it all. spriteManager is shared by the tests, so those that declare
 * pools finish with clean. Misuse is reported in the log and not by a failure, so several tests
 * capture the log and count its lines.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include "engine/Harness.h"
#include "engine/Log.h"
#include "services/DisplayObjectPool.h"
#include "services/SpriteSheetData.h"
#include "services/spriteManager.h"

namespace {

// Rendering is off because the tests look at counts, parents and log lines, not at pixels.
eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

// Counts the lines that begin with the error mark and hold the text somewhere. Searching backwards
// from position 0 can match only at the start of the line.
int countErrors(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.rfind("ERROR: ", 0) == 0 && l.find(text) != std::string::npos;
    }));
}

// Does the whole stepwise load in one go, until preload reports nothing left. The pools must have
// been declared before.
void fill() {
    while (spriteManager::preload()) {
    }
}

TEST(SpriteManager, PoolCountsPerModeAndBand) {
    eng::test::Harness h(quiet());
    EXPECT_EQ(spriteManager::allPoolKeys().size(), 79u);
    // In the story the level number picks the set: level 10 still has the doors and 53 pools,
    // level 11 swaps them for the second boss's parts and has 54. The random modes give 61 at
    // level 1 and at level 40 alike. No row reaches the 79 keys that exist in total.
    const struct {
        const char* mode;
        int n;
        int pools;
        std::vector<const char*> has, hasNot;
    } cases[] = {
        {"modeTutorial", 1, 13, {"post1", "turret", "flashBlue"}, {"ground_wide", "bigWheel", "coin", "door"}},
        {"modeStory", 0, 53, {"door", "doorBroken", "boss1body"}, {"bigWheel", "boss2base", "coin"}},
        {"modeStory", 10, 53, {"door", "boss1body"}, {"bigWheel"}},
        {"modeStory", 11, 54, {"boss2base", "boss2foot", "boss2thigh", "bigWheel"}, {"door", "loop1red"}},
        {"modeStory", 21, 52, {"vat_body", "bigWheel"}, {"boss2base", "loop1red"}},
        {"modeStory", 31, 60, {"boss3base", "boss3blue", "boss3red", "loop3blue"}, {"doubleWheel", "vat_body"}},
        {"modeStory", 41, 68, {"dorran", "scorp_head", "doubleWheel_half", "bigWheel_red"}, {"door", "boss3base"}},
        {"modeGravity", 1, 62, {"coin", "doubleWheel", "loop2red"}, {"door", "dorran"}},
        {"modeSwitch", 7, 62, {"coin"}, {"door"}},
        {"modeRandom", 1, 61, {"doubleWheel", "bigWheel_blue", "target_text"}, {"coin", "door"}},
        {"modeRandomInsane", 40, 61, {"loop1blue"}, {"coin", "scorp_arm"}},
        {"modeTest", 1, 61, {"arrow"}, {"coin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.n));
        spriteManager::initPools(c.mode, c.n);
        // For pools the file count is the number of pools, not of objects in them.
        EXPECT_EQ(spriteManager::getNumFiles(), c.pools);
        auto keys = spriteManager::declaredKeys();
        std::set<std::string> set(keys.begin(), keys.end());
        // The set drops repeats, so equal sizes mean that no key was declared twice.
        EXPECT_EQ(set.size(), keys.size());
        for (auto k : c.has) EXPECT_TRUE(set.count(k)) << k;
        for (auto k : c.hasNot) EXPECT_FALSE(set.count(k)) << k;
        spriteManager::clean();
    }
}

TEST(SpriteManager, SpriteSetsPerMode) {
    eng::test::Harness h(quiet());
    const struct {
        const char* mode;
        std::vector<const char*> built, notBuilt;
    } cases[] = {
        {"modeTutorial", {"bullet", "blue_check", "red_check", "white_check"}, {"upArrow", "conveyor", "orb", "coinSpin"}},
        {"modeStory", {"orb", "orb_small", "kivexe", "target_brackets", "conveyorSmRight", "white_check"}, {"coinSpin"}},
        {"modeSwitch", {"coinSpin", "shipA", "sparks_red"}, {"orb", "blue_check"}},
        {"modeRandom", {"upArrowEnd", "conveyorWide", "ship_wht", "shipB"}, {"coinSpin", "kivexe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        spriteManager::initPools(c.mode, 1);
        // The pools are declared but not filled here; building the sprite sets does not depend on
        // their objects.
        spriteManager::init(c.mode, 1);
        for (auto k : c.built) EXPECT_NE(spriteManager::getSpriteSet(k), nullptr) << k;
        // A set that the mode does not build is answered with null, so a caller has to know which
        // sets its mode has.
        for (auto k : c.notBuilt) EXPECT_EQ(spriteManager::getSpriteSet(k), nullptr) << k;
        spriteManager::clean();
        EXPECT_EQ(spriteManager::getSpriteSet(c.built[0]), nullptr);
    }
    spriteManager::initPools("modeStory", 1);
    spriteManager::init("modeStory", 1);
    auto conveyor = spriteManager::getSpriteSet("conveyor");
    ASSERT_NE(conveyor, nullptr);
    ASSERT_NE(conveyor->sequence("redOn"), nullptr);
    // Frames count from 1, so this sequence starts at the fourth one.
    EXPECT_EQ(conveyor->sequence("redOn")->first, 4);
    EXPECT_EQ(conveyor->sequence("blueOff")->loopCount, 0);
    auto ship = spriteManager::getSpriteSet("shipA");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->sequence("open")->count, 5);
    spriteManager::clean();
}

TEST(SpriteManager, LendingLifoGrowthAndTheLeakLine) {
    eng::test::Harness h(quiet());
    spriteManager::initPools("modeStory", 1);
    fill();
    spriteManager::init("modeStory", 1);
    auto* pool = spriteManager::getPool("checkpoint");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->objects.size(), 2u);
    EXPECT_EQ(pool->poolId, "checkpoint");
    // Objects waiting in a pool all sit in one holding group and not on a screen.
    for (const auto& o : pool->objects) EXPECT_EQ(o->parent(), spriteManager::holdingGroup());

    auto group = eng::display::newGroup();
    auto a = spriteManager::getObject("checkpoint");
    auto b = spriteManager::getObject("checkpoint");
    auto c = spriteManager::getObject("checkpoint");  // the pool of 2 makes one more
    ASSERT_TRUE(a && b && c);
    // Objects are lent hidden, also the one made on demand, so the borrower has to show them.
    EXPECT_FALSE(a->isVisible);
    EXPECT_EQ(spriteManager::poolName(c.get()), "checkpoint");
    // The count covers all objects the pool has made, lent ones included.
    EXPECT_EQ(pool->getCount(), 3);
    group->insert(a);
    group->insert(b);
    group->insert(c);
    a->x = 77;
    spriteManager::freeObject(b);
    spriteManager::freeObject(a);
    // Freeing takes the object out of the borrower's group and puts it back in the holding group.
    EXPECT_EQ(a->parent(), spriteManager::holdingGroup());
    // Last in, first out, as its last borrower left it.
    auto again = spriteManager::getObject("checkpoint");
    EXPECT_EQ(again, a);
    // Nothing is reset on return: the 77 set by the last borrower is still there, so a new
    // borrower must set every property it relies on.
    EXPECT_EQ(again->x, 77);
    EXPECT_EQ(spriteManager::getObject("checkpoint"), b);
    spriteManager::freeObject(a);
    spriteManager::freeObject(b);
    spriteManager::freeObject(c);
    EXPECT_EQ(pool->objects.size(), 3u);
    EXPECT_EQ(pool->numUsed, 0);
    EXPECT_EQ(pool->getCount(), 3);

    // Two borrowed objects left in the holding group: one line at clean.
    auto leak1 = spriteManager::getObject("ground");
    auto leak2 = spriteManager::getObject("post1");
    ASSERT_TRUE(leak1 && leak2);
    // Capturing starts after the borrowing, so only what clean prints is counted.
    eng::log::startCapture();
    spriteManager::clean();
    auto lines = eng::log::stopCapture();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ERROR: object not freed"), 1);
    EXPECT_EQ(spriteManager::holdingGroup(), nullptr);
    // The object goes away with the holding group even though it was still lent; the handle kept
    // here only lets the test look at it.
    EXPECT_TRUE(leak1->isRemoved());
}

TEST(SpriteManager, CleanLevelPrintsNothing) {
    eng::test::Harness h(quiet());
    spriteManager::initPools("modeRandom", 1);
    fill();
    spriteManager::init("modeRandom", 1);
    auto g = eng::display::newGroup();
    auto t = spriteManager::getFlashable("turret");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->body->isVisible);
    EXPECT_TRUE(t->white->isVisible);
    // Both images inside are visible from the start while the whole object is hidden, so showing
    // the object shows both.
    EXPECT_FALSE(t->isVisible);
    g->insert(t);
    t->white->isVisible = false;
    spriteManager::freeObject(t);
    // A two-image part keeps its children's visibility for the next borrower.
    auto t2 = spriteManager::getFlashable("turret");
    EXPECT_EQ(t2, t);
    EXPECT_FALSE(t2->white->isVisible);
    spriteManager::freeObject(t2);
    eng::log::startCapture();
    spriteManager::clean();
    EXPECT_TRUE(eng::log::stopCapture().empty());
}

TEST(SpriteManager, DoubleFreeUnknownKeyAndStrangers) {
    eng::test::Harness h(quiet());
    spriteManager::initPools("modeRandom", 1);
    fill();
    spriteManager::init("modeRandom", 1);
    auto* pool = spriteManager::getPool("bomb_red");
    // The size before any lending is the mark for the check after the double return.
    const size_t start = pool->objects.size();
    eng::log::startCapture();
    auto bomb = spriteManager::getObject("bomb_red");
    spriteManager::freeObject(bomb);
    spriteManager::freeObject(bomb);  // the second one is ignored
    // Had the second return been accepted, the object would be listed twice and the next two
    // borrowers could get the same one.
    EXPECT_EQ(pool->objects.size(), start);
    auto x = spriteManager::getObject("bomb_red");
    auto y = spriteManager::getObject("bomb_red");
    EXPECT_NE(x, y);  // two borrowers never share one object
    EXPECT_EQ(spriteManager::getObject("door"), nullptr);    // not declared outside the story
    EXPECT_EQ(spriteManager::getObject("nonsense"), nullptr);
    auto stranger = eng::display::newRect(nullptr, 0, 0, 1, 1);
    spriteManager::freeObject(stranger);
    spriteManager::freeObject(nullptr);
    auto lines = eng::log::stopCapture();
    EXPECT_EQ(countErrors(lines, "already freed"), 1);
    EXPECT_EQ(countErrors(lines, "no pool for key door"), 1);
    EXPECT_EQ(countErrors(lines, "no pool for key nonsense"), 1);
    EXPECT_EQ(countErrors(lines, "not lent"), 1);
    // One line each for the double return, the two unknown keys and the object from outside. That
    // adds up to 4, so the null passed in above was ignored without a line.
    EXPECT_EQ(lines.size(), 4u);
    spriteManager::freeObject(x);
    spriteManager::freeObject(y);
    spriteManager::clean();
}

TEST(SpriteManager, PoolStatsLines) {
    eng::test::Harness h(quiet());
    spriteManager::initPools("modeTutorial", 1);
    fill();
    spriteManager::init("modeTutorial", 1);
    auto a = spriteManager::getObject("smallRed");
    eng::log::startCapture();
    spriteManager::getPoolStats();
    auto lines = eng::log::stopCapture();
    // 13 tutorial pools with one line each, between two lines of 31 dashes. The number after a key
    // tells how many of its objects are lent: 1 for smallRed, which a holds, and 0 for post1.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines.front(), std::string(31, '-'));
    EXPECT_EQ(lines.back(), std::string(31, '-'));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "smallRed 1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "post1 0"), lines.end());
    spriteManager::freeObject(a);
    spriteManager::clean();
}

TEST(DisplayObjectPool, GrowsOnAMissAndKeepsBoth) {
    eng::test::Harness h(quiet());
    // Counts the calls of the maker function: one from init for the pool size of 1, and one more
    // when the second get finds the pool empty.
    int made = 0;
    DisplayObjectPool pool(1, "a.png", "", [&](const std::string&, const std::string&) {
        ++made;
        return eng::display::newRect(nullptr, 0, 0, 2, 2);
    });
    pool.init();
    EXPECT_EQ(made, 1);
    auto a = pool.get();
    auto b = pool.get();
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(b->isVisible);
    pool.free(a);
    pool.free(b);
    EXPECT_EQ(pool.objects.size(), 2u);
    // The object freed last is lent first.
    EXPECT_EQ(pool.get(), b);
    EXPECT_EQ(pool.getCount(), 2);
    pool.clean();
    // At this point a was back in the pool while b was lent out again; clean removes the waiting
    // object from the display.
    EXPECT_TRUE(a->isRemoved());
}

TEST(SpriteSheetData, ConveyorTables) {
    // x is the left edge of the column a table reads from, w the width of its frames. Only the
    // third table starts further in, at 400.
    const struct {
        const char* name;
        SpriteSheetData data;
        int x, w;
        const char* frameName;
    } cases[] = {
        {"_conveyor 2", _conveyor::getSpriteSheetData2(), 0, 128, ""},
        {"_conveyorSm 2", _conveyorSm::getSpriteSheetData2(), 0, 112, "0.png"},
        {"_conveyorSm 3", _conveyorSm::getSpriteSheetData3(), 400, 112, "0.png"},
        {"_conveyorWide 2", _conveyorWide::getSpriteSheetData2(), 0, 512, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.data.frames.size(), 4u);
        for (int k = 1; k <= 4; ++k) {
            const auto& f = c.data.frames[k - 1];
            EXPECT_EQ(f.textureRect.x, c.x);
            // The four frames stand below each other, 32 high each, so frame 4 starts at 32 * 3 =
            // 96.
            EXPECT_EQ(f.textureRect.y, 32 * (k - 1));
            EXPECT_EQ(f.textureRect.width, c.w);
            EXPECT_EQ(f.textureRect.height, 32);
            EXPECT_EQ(f.spriteColorRect.x, c.x);
            // The colour rectangle keeps the column's x but has y 0 for each frame, unlike the
            // texture rectangle.
            EXPECT_EQ(f.spriteColorRect.y, 0);
            EXPECT_EQ(f.spriteSourceSize.width, c.w);
            EXPECT_EQ(f.spriteSourceSize.height, 32);
            EXPECT_FALSE(f.spriteTrimmed);
            EXPECT_FALSE(f.textureRotated);
            EXPECT_EQ(f.name, c.frameName);
        }
        auto frames = c.data.toSheetFrames();
        // Index 3 is the fourth frame, with the same top edge of 96 as in the table.
        EXPECT_EQ(frames[3].y, 96);
        EXPECT_EQ(frames[3].w, c.w);
    }
}

TEST(SpriteManager, FrameSelectionIsClampedToTheSheet) {
    eng::test::Harness h(quiet());
    // A sheet of 113 frames and a "stand" sequence that asks for frame 114.
    std::vector<eng::SheetFrame> frames(113);
    // Frames of 4 by 4 in a single row, each starting 4 further right than the one before.
    for (int i = 0; i < 113; ++i) frames[i] = {i * 4, 0, 4, 4, 0, 0, 4, 4, 4, 4, false, false, ""};
    auto sheet = eng::SpriteSheet::fromFrames("sprites/none.png", frames);
    auto set = spriteManager::makeSpriteSet(sheet, 1, 120);
    // 120 frames were asked for from frame 1 on, but the sheet ends at 113.
    EXPECT_EQ(set->count(), 113);
    spriteManager::addSequence(*set, "stand", 114, 1, 100, 0);
    spriteManager::addSequence(*set, "run", 100, 30, 100, 0);
    ASSERT_NE(set->sequence("stand"), nullptr);
    // A start beyond the sheet is pulled back to the last frame, so the sequence still has a
    // picture to show.
    EXPECT_EQ(set->sequence("stand")->first, 113);
    // 30 frames from 100 on would end at 129. Only 100 to 113 exist, which leaves 14.
    EXPECT_EQ(set->sequence("run")->count, 14);
    auto sprite = eng::display::newSprite(nullptr, set);
    sprite->prepare("stand");
    EXPECT_EQ(sprite->sheetFrameIndex(), 113);
    sprite->setCurrentFrame(5);
    // The sequence has a single frame, and asking it for the fifth must not lead past the end of
    // the sheet.
    EXPECT_LE(sprite->sheetFrameIndex(), 113);
}

}  // namespace
