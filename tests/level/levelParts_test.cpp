// The part reader, the map name table and the object factory, on the small
// fixture table in tests/fixtures/level (line 12 Laser, 3 polarity, 4 and 9
// red, 7 angle, ...). Each fixture record carries its id in "angle".
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "level/levelManager.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "level/partLimits.h"
#include "services/gameState.h"

namespace {

// Adds nothing to LevelObject beyond the inherited constructors, so a test reads the record and
// flags just as the reader and factory left them.
class Recorded : public LevelObject {
public:
    using LevelObject::LevelObject;
};

// Stands in for a real ground strip and logs what the factory hands it. The record that creates
// the strip goes to the constructor, so added holds just the later ones, in the order they were
// read.
class Strip : public RepeatStrip {
public:
    Strip(const MapRecord& r, std::string k) : RepeatStrip(r), kind(std::move(k)) {}
    void addGroundRepeat(const MapRecord& r) override { added.push_back(r); }
    std::string kind;
    std::vector<MapRecord> added;
};

class LevelPartsTest : public ::testing::Test {
protected:
    // The order matters: the resource root comes before the name reload, so the table is read from
    // this fixture folder. Capture starts last, so nothing logged by the resets counts in
    // errors().
    void SetUp() override {
        eng::files::setResourceRoot(std::string(KIVEXE_TEST_FIXTURES) + "/level");
        namesManager::reload();
        gameState::resetModule();
        levelManager::resetForTests();
        mapLoader::resetState();
        objectFactory::clear();
        objectFactory::registerType("Laser", [](const MapRecord& r) { return std::make_unique<Recorded>(r); });
        objectFactory::registerType("Body", [](const MapRecord& r) { return std::make_unique<Recorded>(r); });
        eng::log::startCapture();
    }
    // Star and GroundRepeat are registered by single tests with lambdas that capture a local
    // counter by reference. Unregistering them here, after each test, keeps the factory from
    // calling into a stack frame that is gone.
    void TearDown() override {
        eng::log::stopCapture();
        objectFactory::unregisterType("Laser");
        objectFactory::unregisterType("Body");
        objectFactory::unregisterType("GroundRepeat");
        objectFactory::unregisterType("Star");
        objectFactory::clear();
        mapLoader::resetState();
    }
    // Borrowed pointers: the factory's queue keeps ownership, so they dangle once
    // objectFactory::clear() empties it. Tests that clear and load again must call this again.
    std::vector<LevelObject*> pending() {
        std::vector<LevelObject*> out;
        for (auto& o : objectFactory::pending()) out.push_back(o.get());
        return out;
    }
    // Reads each object's fixture id in queue order. A record without "angle" shows up as -1
    // instead of being left out, so the list keeps one entry per pending object.
    std::vector<int> ids() {
        std::vector<int> out;
        for (auto* o : pending()) out.push_back(static_cast<int>(o->properties.number("angle", -1)));
        return out;
    }
    // rfind with position 0 tests for a prefix, so an "ERROR: " in the middle of a line does not
    // count. The order of logging is kept, which lets tests compare the whole list.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& l : eng::log::captured())
            if (l.rfind("ERROR: ", 0) == 0) out.push_back(l);
        return out;
    }
};

// Positions and sizes are halved when read, while an angle keeps its file value.
TEST_F(LevelPartsTest, ExampleLineGivesHalvedLaserRecord) {
    mapLoader::loadNextMap("maps/example.map");
    auto objs = pending();
    ASSERT_EQ(objs.size(), 1u);
    const MapRecord& r = objs[0]->properties;
    EXPECT_EQ(r.type, "Laser");
    EXPECT_DOUBLE_EQ(r.x, 100);
    EXPECT_DOUBLE_EQ(r.y, 50);
    EXPECT_DOUBLE_EQ(r.width, 16);
    EXPECT_DOUBLE_EQ(r.height, 16);
    EXPECT_EQ(r.name("polarity"), "red");
    EXPECT_DOUBLE_EQ(r.number("angle"), 90);  // not halved
    // Type, position and size live in their own fields, so the key map holds just polarity and
    // angle.
    EXPECT_EQ(r.keys.size(), 2u);
    EXPECT_DOUBLE_EQ(objs[0]->spawnOffset, 0);
    EXPECT_FALSE(objs[0]->killOnReset);
    EXPECT_FALSE(objs[0]->saved);
    EXPECT_TRUE(errors().empty());
    // The load began at 0 after the reset, so the loaded end equals the width of this one part.
    EXPECT_DOUBLE_EQ(mapLoader::state().loadedEnd, 480);
    EXPECT_EQ(mapLoader::state().partName, "maps/example.map");
}

// splitSuffixes takes a number and "switch" after the path in either order. A suffix that is
// empty, not a number or negative leaves the mask at 0, and the path still comes out without it.
TEST_F(LevelPartsTest, SuffixesInEitherOrder) {
    struct Case {
        const char* name;
        std::string path;
        bool switched;
        int mask;
    } cases[] = {
        {"maps/x.map", "maps/x.map", false, 0},
        {"maps/x.map:12", "maps/x.map", false, 12},
        {"maps/x.map:switch", "maps/x.map", true, 0},
        {"maps/x.map:12:switch", "maps/x.map", true, 12},
        {"maps/x.map:switch:12", "maps/x.map", true, 12},
        {"maps/x.map:abc", "maps/x.map", false, 0},  // not a number: mask 0
        {"maps/x.map:", "maps/x.map", false, 0},
        {"maps/x.map:-3", "maps/x.map", false, 0},
    };
    for (const Case& c : cases) {
        mapLoader::PartName p = mapLoader::splitSuffixes(c.name);
        EXPECT_EQ(p.path, c.path) << c.name;
        EXPECT_EQ(p.switched, c.switched) << c.name;
        EXPECT_EQ(p.mask, c.mask) << c.name;
    }
    // Both orders read the same file with the same mask and colours.
    for (const char* name : {"maps/colours.map:4:switch", "maps/colours.map:switch:4"}) {
        objectFactory::clear();
        mapLoader::resetState();
        // The first record is blue in the file and turns red through :switch. The second is red;
        // its switchMask 4 meets mask 4 and recolours it, then :switch turns it back. The third is
        // blue, and as 2 & 4 is 0, :switch alone makes it red.
        mapLoader::loadNextMap(name);
        auto objs = pending();
        ASSERT_EQ(objs.size(), 5u) << name;
        EXPECT_EQ(objs[0]->properties.name("polarity"), "red") << name;
        EXPECT_EQ(objs[1]->properties.name("polarity"), "red") << name;  // switchMask and :switch cancel
        EXPECT_EQ(objs[2]->properties.name("polarity"), "red") << name;  // switchMask 2 misses mask 4
        EXPECT_FALSE(mapLoader::state().switchFlag);
        EXPECT_EQ(mapLoader::state().partMask, 4);
        // The state keeps the name as it was requested, suffixes included, unlike the bare path
        // from splitSuffixes.
        EXPECT_EQ(mapLoader::state().partName, name);
    }
    EXPECT_TRUE(errors().empty());
}

// The masks are compared bit by bit. An offMask drops its record when it shares a bit with the
// part mask; an onMask alone keeps its record when it does. With mask 12, offMask 4 drops id 4 and
// onMask 8 keeps id 5; with mask 3 both results flip. Ids 3 and 7 stay under every mask here, so
// their onMask does not count beside an offMask.
TEST_F(LevelPartsTest, MaskTestKeepsAndDrops) {
    // Ids: 1 no mask key, 2 offMask 0, 3 offMask 0 + onMask 1, 4 offMask 4,
    // 5 onMask 8, 6 onMask 0, 7 offMask 0 + onMask 0.
    struct Case {
        const char* name;
        std::vector<int> kept;
    } cases[] = {
        {"maps/masks.map", {1, 2, 3, 4, 7}},     // mask 0: every onMask record goes
        {"maps/masks.map:12", {1, 2, 3, 5, 7}},  // offMask 4 hits, onMask 8 hits
        {"maps/masks.map:31", {1, 2, 3, 5, 7}},
        {"maps/masks.map:3", {1, 2, 3, 4, 7}},
    };
    for (const Case& c : cases) {
        // Clearing the queue is enough between cases: the loaded end keeps growing, but ids do not
        // depend on position.
        objectFactory::clear();
        mapLoader::loadNextMap(c.name);
        EXPECT_EQ(ids(), c.kept) << c.name;
    }
}

// Covers the two sources of a colour change, the :switch suffix for the whole part and switchMask
// for single records, and what each does to the length keys.
TEST_F(LevelPartsTest, SwitchExchangesColoursAndLengths) {
    mapLoader::loadNextMap("maps/colours.map:switch");
    auto objs = pending();
    ASSERT_EQ(objs.size(), 5u);
    // A blue laser with lengthRed 100 and no lengthBlue turns red with lengthBlue 100.
    const MapRecord& a = objs[0]->properties;
    EXPECT_EQ(a.name("polarity"), "red");
    EXPECT_FALSE(a.has("lengthRed"));
    ASSERT_TRUE(a.has("lengthBlue"));
    EXPECT_DOUBLE_EQ(a.number("lengthBlue"), 100);
    // switchMask 4 with mask 0 does not swap; :switch does.
    EXPECT_EQ(objs[1]->properties.name("polarity"), "blue");
    EXPECT_EQ(objs[2]->properties.name("polarity"), "red");
    // Both lengths exchange; no polarity stays no polarity.
    const MapRecord& d = objs[3]->properties;
    EXPECT_DOUBLE_EQ(d.number("lengthRed"), 40);
    EXPECT_DOUBLE_EQ(d.number("lengthBlue"), 30);
    EXPECT_FALSE(d.has("polarity"));
    EXPECT_FALSE(objs[4]->properties.has("polarity"));

    // Without :switch: only the switch mask recolours.
    objectFactory::clear();
    // Mask 6 is 4 + 2, so it meets both switchMask 4 and switchMask 2. The second and third
    // records change colour, and the first, which has no switchMask, stays blue with its
    // lengthRed.
    mapLoader::loadNextMap("maps/colours.map:6");
    objs = pending();
    ASSERT_EQ(objs.size(), 5u);
    EXPECT_EQ(objs[0]->properties.name("polarity"), "blue");
    EXPECT_DOUBLE_EQ(objs[0]->properties.number("lengthRed"), 100);
    EXPECT_EQ(objs[1]->properties.name("polarity"), "blue");
    EXPECT_EQ(objs[2]->properties.name("polarity"), "red");
    // The switch flag is off again once the part is read: a later record
    // (a bomb spawned by the level) keeps its colours.
    MapRecord bomb;
    bomb.type = "Laser";
    bomb.set("polarity", std::string("blue"));
    objectFactory::build(bomb);
    EXPECT_EQ(objectFactory::pending().back()->properties.name("polarity"), "blue");
}

// Length and xOffset are halved like the position and size, and the sign survives, as in the
// xOffset of -25. The angle of 45.5 comes through unchanged.
TEST_F(LevelPartsTest, KeysHalvingNamesFlagsAndUnknownIndex) {
    mapLoader::loadNextMap("maps/keys.map");
    auto objs = pending();
    ASSERT_EQ(objs.size(), 5u);
    const MapRecord& r = objs[0]->properties;
    EXPECT_DOUBLE_EQ(r.x, 5);
    EXPECT_DOUBLE_EQ(r.y, 10);
    EXPECT_DOUBLE_EQ(r.width, 15);
    EXPECT_DOUBLE_EQ(r.height, 20);
    EXPECT_DOUBLE_EQ(r.number("length"), 150);
    EXPECT_DOUBLE_EQ(r.number("xOffset"), -25);
    EXPECT_DOUBLE_EQ(r.number("angle"), 45.5);
    EXPECT_EQ(r.name("direction"), "left");
    // looped 0 and killOnReset mark the object; a flag counts whatever its number.
    EXPECT_FALSE(objs[0]->killOnReset);
    EXPECT_TRUE(objs[1]->killOnReset);
    EXPECT_TRUE(objs[2]->killOnReset);
    // A name key may hold a boolean; index 9 reads as "red" too.
    const MapValue* p = objs[2]->properties.find("polarity");
    // find answers with a pointer to the stored value, so it must be checked before the
    // dereference. std::get<bool> then throws if the value was stored as a string.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::get<bool>(*p), true);
    EXPECT_EQ(objs[3]->properties.name("polarity"), "red");
    // Key index 99 is not in the table: one error line, stored under "".
    EXPECT_TRUE(objs[4]->properties.has(""));
    EXPECT_EQ(errors(), std::vector<std::string>{"ERROR: 99 not found"});
}

// Looking up by index gives a string or a boolean, and several indices may share one name. The
// reverse lookup can give back just one of them, so index 4 to "red" and back yields 9.
TEST_F(LevelPartsTest, NameTable) {
    EXPECT_EQ(std::get<std::string>(namesManager::getName(4)), "red");
    EXPECT_EQ(std::get<std::string>(namesManager::getName(9)), "red");
    EXPECT_EQ(namesManager::getNameIndex("red"), 9);  // the last line of a repeated name
    EXPECT_EQ(namesManager::getNameIndex("Laser"), 12);
    EXPECT_EQ(std::get<bool>(namesManager::getName(16)), true);
    EXPECT_EQ(std::get<bool>(namesManager::getName(17)), false);
    // Checked before the failing lookups below, to show that the good ones log nothing.
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(std::get<std::string>(namesManager::getName(0)), "");
    EXPECT_EQ(std::get<std::string>(namesManager::getName(25)), "");
    EXPECT_EQ(std::get<std::string>(namesManager::getName(2.5)), "");
    // -99 is the answer for an unknown name. Callers must test for it before using the result as
    // an index.
    EXPECT_EQ(namesManager::getNameIndex("Nothing"), -99);
    EXPECT_EQ(errors(), (std::vector<std::string>{"ERROR: 0 not found", "ERROR: 25 not found", "ERROR: 2.5 not found",
                                                  "ERROR: Nothing not found"}));
}

// Each part is placed at the loaded end left by the one before: that value becomes lastPartStart,
// and the part's width is then added. Here 480 + 160 gives 640.
TEST_F(LevelPartsTest, LoadedEndShiftsLaterParts) {
    mapLoader::loadNextMap("maps/first.map");
    EXPECT_DOUBLE_EQ(mapLoader::state().loadedEnd, 480);
    EXPECT_DOUBLE_EQ(mapLoader::state().lastPartStart, 0);
    mapLoader::loadNextMap("maps/second.map");
    auto objs = pending();
    // Loading appends to the queue: two objects from the first part are still there, followed by
    // one from the second.
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_DOUBLE_EQ(objs[0]->properties.x, 100);
    EXPECT_EQ(objs[1]->properties.type, "Body");
    EXPECT_DOUBLE_EQ(objs[2]->properties.x, 530);  // file x 100 after a 480-unit part
    EXPECT_DOUBLE_EQ(mapLoader::state().lastPartStart, 480);
    EXPECT_DOUBLE_EQ(mapLoader::state().loadedEnd, 640);
    // Reading the same part again (a loop) builds new objects further on.
    mapLoader::loadNextMap("maps/second.map");
    // The third load starts at 640, and the file's x of 100 is halved to 50, giving 690. New
    // objects go to the back of the queue.
    EXPECT_DOUBLE_EQ(objectFactory::pending().back()->properties.x, 690);
}

TEST_F(LevelPartsTest, EachLoadIsTraced) {
    std::vector<nlohmann::json> lines;
    eng::trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    mapLoader::loadNextMap("maps/first.map");
    mapLoader::loadNextMap("maps/masks.map:12:switch");
    // The sink writes into the local vector, so it is removed before the assertions, where a
    // failed ASSERT would return early.
    eng::trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["ev"], "part.load");
    EXPECT_EQ(lines[1]["name"], "maps/masks.map:12:switch");
    EXPECT_EQ(lines[1]["start"], 480);
    EXPECT_EQ(lines[1]["width"], 160);
    // Counts the objects built, not the records in the file: mask 12 keeps ids 1, 2, 3, 5 and 7
    // out of seven.
    EXPECT_EQ(lines[1]["built"], 5);
}

TEST_F(LevelPartsTest, MalformedLinesAreSkippedWithOneErrorEach) {
    mapLoader::loadNextMap("maps/bad.map");
    auto objs = pending();
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_DOUBLE_EQ(objs[0]->properties.number("angle"), 1);
    const MapRecord& r = objs[1]->properties;
    EXPECT_DOUBLE_EQ(r.number("angle"), 4);
    EXPECT_DOUBLE_EQ(r.x, 2);
    EXPECT_DOUBLE_EQ(r.y, -1);
    EXPECT_DOUBLE_EQ(r.width, 17.5);
    auto errs = errors();
    ASSERT_EQ(errs.size(), 7u);
    for (int line : {3, 4, 5, 6, 7, 8, 9})
        EXPECT_NE(std::find(errs.begin(), errs.end(),
                            "ERROR: maps/bad.map line " + std::to_string(line) + ": not a record"),
                  errs.end())
            << line;
    EXPECT_DOUBLE_EQ(mapLoader::state().loadedEnd, 160);
}

TEST_F(LevelPartsTest, MissingEmptyOrWidthlessPartsLoadAsWidthZero) {
    struct Case {
        const char* name;
        size_t objects;
        std::string error;
    } cases[] = {
        {"maps/none.map:3:switch", 0, "ERROR: maps/none.map not found"},
        {"maps/empty.map", 0, "ERROR: maps/empty.map is empty"},
        {"maps/nowidth.map", 1, "ERROR: maps/nowidth.map line 1: no part width"},
    };
    for (const Case& c : cases) {
        // Starts a fresh capture, so each case sees its own error and not those of the case
        // before.
        eng::log::startCapture();
        objectFactory::clear();
        // A start other than 0 shows that a failed part leaves the loaded end where it was and
        // still records its start there.
        mapLoader::state().loadedEnd = 100;
        mapLoader::loadNextMap(c.name);
        EXPECT_EQ(objectFactory::pending().size(), c.objects) << c.name;
        EXPECT_EQ(errors(), std::vector<std::string>{c.error}) << c.name;
        EXPECT_DOUBLE_EQ(mapLoader::state().loadedEnd, 100) << c.name;
        EXPECT_DOUBLE_EQ(mapLoader::state().lastPartStart, 100) << c.name;
        // The first case asks for :switch on a file that does not exist, so the flag has to be off
        // after an early exit too. Left on, it would recolour records built later.
        EXPECT_FALSE(mapLoader::state().switchFlag);
    }
}

// A type without a creator is passed over silently, with no error line. Loading any part by name
// also ends a held loop, so a caller that wants to keep looping must set loopName again
// afterwards.
TEST_F(LevelPartsTest, UnregisteredTypesBuildNothingAndLoopNameClears) {
    objectFactory::unregisterType("Body");
    mapLoader::state().loopName = "maps/old.map";
    mapLoader::loadNextMap("maps/first.map");
    EXPECT_FALSE(mapLoader::state().loopName.has_value());
    EXPECT_EQ(pending().size(), 1u);  // the Body record built nothing
    EXPECT_TRUE(errors().empty());
}

// The factory remembers one strip per kind. Each load of this map brings two ground records: the
// first ever builds the strip, and the next three reach it through addGroundRepeat.
TEST_F(LevelPartsTest, FirstGroundRecordBuildsTheStripLaterOnesJoinIt) {
    int built = 0;
    objectFactory::registerStripType("GroundRepeat", [&](const MapRecord& r, const std::string& kind) {
        ++built;
        return std::make_unique<Strip>(r, kind);
    });
    mapLoader::loadNextMap("maps/ground.map");
    mapLoader::loadNextMap("maps/ground.map");
    EXPECT_EQ(built, 1);
    auto* strip = dynamic_cast<Strip*>(objectFactory::strip(objectFactory::StripKind::Ground));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->kind, "ground");
    // In the first load the record at 0 builds the strip and the one at 160 joins it. The second
    // load starts at 160, so its records land at 160 and 320.
    ASSERT_EQ(strip->added.size(), 3u);
    EXPECT_DOUBLE_EQ(strip->added[0].x, 160);
    EXPECT_DOUBLE_EQ(strip->added[1].x, 160);  // second part starts at 160
    EXPECT_DOUBLE_EQ(strip->added[2].x, 320);
    EXPECT_EQ(objectFactory::strip(objectFactory::StripKind::Ceiling), nullptr);
    // The pending list holds the strip and the two lasers.
    EXPECT_EQ(objectFactory::pending().size(), 3u);
    // Once the strip is forgotten (cleaned), the next record builds a new one.
    objectFactory::forgetStrip(strip);
    mapLoader::loadNextMap("maps/ground.map");
    EXPECT_EQ(built, 2);
}

// A star needs both a mode that shows stars and a level completed before. The counter ends at 1,
// which shows that the two refusals happen before the registered creator is called.
TEST_F(LevelPartsTest, CollectablesOnlyInCompletedStoryLevels) {
    int built = 0;
    objectFactory::registerType("Star", [&](const MapRecord& r) {
        ++built;
        return std::make_unique<Recorded>(r);
    });
    MapRecord star;
    star.type = "Star";
    levelManager::setGameMode("modeStory", 3);
    levelManager::setLevelNum(3);
    EXPECT_EQ(objectFactory::build(star), nullptr);  // level 3 never completed
    gameState::setLevelComplete(3, 0, CollectedData{});
    EXPECT_NE(objectFactory::build(star), nullptr);
    levelManager::setGameMode("modeTutorial");  // no showStars
    EXPECT_EQ(objectFactory::build(star), nullptr);
    EXPECT_EQ(built, 1);
}

}  // namespace

// A part beyond what a part may hold is refused whole with one line: too many
// records, a block too large, a record too far out, a part too wide. One at
// the limits is read whole.
TEST_F(LevelPartsTest, PartsBeyondTheLimitsAreRefusedWithOneLine) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes that run at the same time from
    // writing over each other's part.map.
    const fs::path root = fs::temp_directory_path() / ("kivexe_limits_" + std::to_string(::getpid()));
    fs::create_directories(root / "maps");
    fs::create_directories(root / "data");
    // The new root replaces the fixture folder, so the name table has to be copied along, or the
    // type indices in the parts below would have no names.
    fs::copy_file(std::string(KIVEXE_TEST_FIXTURES) + "/level/data/names.dat", root / "data/names.dat");
    eng::files::setResourceRoot(root.string());
    namesManager::reload();
    // Writes a header line, then n records of type index, x, y, width and height. Each x differs
    // by one, so no two blocks are the same.
    auto blocks = [](int n, const std::string& box = "32,32") {
        std::string text = "10,20\n";
        for (int i = 0; i < n; ++i) text += "1," + std::to_string(i) + ",0," + box + "\n";
        return text;
    };
    // Sizes are halved on reading, so twice the limit in the file lands exactly on it, and the + 2
    // used further down lands one unit over. The cast to long keeps decimals out of the text.
    const std::string maxSize = std::to_string(static_cast<long>(partLimits::MAX_BLOCK_SIZE * 2));
    struct Case {
        const char* name;
        std::string text;
        size_t built;  // 0 with one line when refused
    };
    const std::vector<Case> cases = {
        {"at the limits", blocks(partLimits::MAX_RECORDS, maxSize + "," + maxSize), size_t(partLimits::MAX_RECORDS)},
        {"one record too many", blocks(partLimits::MAX_RECORDS + 1), 0},
        {"ten thousand records", blocks(10000), 0},
        {"a huge height", "10,20\n1,0,0,32,32\n12,581,-133,2024,4294967296\n", 0},
        {"a block too wide", "10,20\n1,0,0," + std::to_string(long(partLimits::MAX_BLOCK_SIZE * 2 + 2)) + ",32\n", 0},
        {"a record far out", "10,20\n1,1e12,0,32,32\n", 0},
        {"a part too wide", "1e9,20\n1,0,0,32,32\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // loadNextMap opens the file.
        std::ofstream(root / "maps/part.map") << c.text;
        eng::log::startCapture();
        objectFactory::clear();
        // Puts the loaded end back to 0, so the width check at the end of the loop measures this
        // part alone and not the sum of the cases.
        mapLoader::resetState();
        mapLoader::loadNextMap("maps/part.map");
        EXPECT_EQ(objectFactory::pending().size(), c.built);
        auto errs = errors();
        if (c.built == 0) {
            ASSERT_EQ(errs.size(), 1u);
            // Just the start of the line is compared, because the rest depends on which limit was
            // passed.
            EXPECT_EQ(errs[0].rfind("ERROR: maps/part.map ", 0), 0u) << errs[0];
        } else {
            EXPECT_TRUE(errs.empty());
        }
        EXPECT_LE(mapLoader::state().loadedEnd, partLimits::MAX_PART_WIDTH);
    }
    fs::remove_all(root);
}
