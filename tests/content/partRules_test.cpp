// The flow rules the shipped parts must keep, checked on the compiled maps
// through the game's own record parser: start ground, loop parts, the
// transition parts, what the tutorial and the endless modes may hold, and the
// distance between one-shot triggers and the next checkpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "engine/Files.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"

namespace {

// Part holds one parts.list entry. Its path is relative to the resource root, and its records
// leave out the map's header line.
struct Part {
    std::string path;
    // Same units as the records' x and width, so seam checks can compare them directly.
    double width = 0;
    std::vector<MapRecord> records;
};

// Parses each listed map afresh on every call and returns the parts by value, so a test may move
// from them. A part that cannot be read fails the running test and is left out, while the rest are
// still returned.
std::vector<Part> shippedParts() {
    eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
    namesManager::reload();
    std::vector<Part> out;
    std::ifstream list(std::string(KIVEXE_RESOURCE_DIR) + "/maps/parts.list");
    std::string path, source;
    // Entries are read in pairs split by white space, so a space inside either name would shift
    // every pair after it. The source is read here only to step past it.
    while (list >> path >> source) {
        auto lines = eng::files::readLines(path, eng::files::Root::Resource);
        if (!lines || lines->empty()) {
            ADD_FAILURE() << path << " unreadable";
            continue;
        }
        // The header is "cells,rows" and atof stops at the comma, so "40,20" gives 40 cells and a
        // width of 640.
        Part p{path, std::atof((*lines)[0].c_str()) * 16, {}};
        for (size_t i = 1; i < lines->size(); ++i) {
            auto r = mapLoader::parseRecord((*lines)[i]);
            // Index 0 is the header, so i + 1 is the line number as an editor shows it. A record
            // that does not parse is reported and dropped, and the later rules see only the
            // others.
            EXPECT_TRUE(r) << path << " line " << i + 1;
            if (r) p.records.push_back(*r);
        }
        out.push_back(p);
    }
    return out;
}

// Anything but a Trigger gives an empty string, which matches none of the event sets below. Keep
// the empty string out of those sets, or every other record would count as an event.
std::string event(const MapRecord& r) { return r.type == "Trigger" ? r.name("triggerName") : ""; }

// Judges by the first folder after the five characters of "maps/": maps/laser/1.map is in a pool,
// while maps/boss1/1.map and a part lying directly in maps/ are not.
bool endlessPool(const std::string& path) {
    std::string rel = path.substr(5);
    size_t slash = rel.find('/');
    if (slash == std::string::npos) return false;
    std::string folder = rel.substr(0, slash);
    // The boss arenas (boss/, boss1/ ...) belong to their story levels only.
    return folder != "terrain" && folder != "story" && folder != "intro" && folder.rfind("boss", 0) != 0;
}

}  // namespace

TEST(PartRules, ShippedPartsKeepTheFlowRules) {
    std::vector<Part> parts = shippedParts();
    // With an unreadable parts.list the loop below would have nothing to check and the test would
    // pass, so a minimum count is demanded first.
    ASSERT_GT(parts.size(), 20u);
    const std::set<std::string> firstRead = {"maps/startLevel.map", "maps/start.map", "maps/mode_gravity/start.map",
                                             "maps/nextLevel.map"};
    const std::set<std::string> tutorial = {"maps/startLevel.map", "maps/intro/tutorial1.map",
                                            "maps/nextLevelLoop.map"};
    const std::set<std::string> storyOnly = {"comm",         "results",      "resultsBoss",  "triggerStory",
                                             "stopRunning",  "disableInput", "levelComplete", "loop"};
    const std::set<std::string> oneShot = {"levelComplete", "results", "resultsBoss", "comm", "triggerStory",
                                           "startLevel",    "scaleSpeed"};
    for (const Part& p : parts) {
        SCOPED_TRACE(p.path);
        bool loop = false;
        for (const MapRecord& r : p.records) {
            // Gathered over the whole part, because the loop trigger may come after the bodies it
            // affects; the rule for loop parts therefore waits until this pass is done.
            loop = loop || event(r) == "loop";
            if (r.type == "Body") { EXPECT_EQ(std::fmod(r.width, 64), 0) << "Body at " << r.x; }
            EXPECT_FALSE(r.type == "Coin" && p.path.find("mode_") == std::string::npos);
            // maps/start.map lies in no folder, so endlessPool turns it down and it has to be
            // named here.
            if (endlessPool(p.path) || p.path == "maps/start.map" || p.path == "maps/mode_gravity/start.map") {
                EXPECT_FALSE(storyOnly.count(event(r))) << event(r);
            }
            if (tutorial.count(p.path)) {
                // This is a list of what is allowed, so a new record type fails in the tutorial
                // parts until it is added. A Body also needs a height other than 32 and a top at 0
                // or lower on the screen.
                const bool safe = (r.type == "Body" && r.height != 32 && r.y >= 0) || r.type == "GroundRepeat" ||
                                  r.type == "Checkpoint" || r.type == "Trigger" || r.type == "Turret" ||
                                  r.type == "Fountain";
                EXPECT_TRUE(safe) << r.type << " at " << r.x;
            }
        }
        if (firstRead.count(p.path)) {
            bool under = false;
            // A single Body must cover the whole stretch from -64 to 700; two blocks that meet do
            // not count. At x -64 a width of 768 reaches 704 and passes, while 704 reaches only
            // 640 and fails.
            for (const MapRecord& r : p.records)
                under = under || (r.type == "Body" && r.y == 240 && r.x <= -64 && r.x + r.width >= 700);
            EXPECT_TRUE(under) << "no start ground under the start point";
            EXPECT_GE(p.width, 700);
        }
        if (loop) {
            // Apart from loop triggers, everything in a loop part must be a Body carrying the
            // looped key. Only the key's presence is tested, not its value.
            for (const MapRecord& r : p.records) {
                if (event(r) == "loop") continue;
                EXPECT_EQ(r.type, "Body");
                EXPECT_TRUE(r.has("looped")) << r.type << " at " << r.x;
            }
        }
        // A one-shot trigger still unhidden when a checkpoint is taken fires again on a respawn.
        for (const MapRecord& t : p.records) {
            if (!oneShot.count(event(t))) continue;
            // The gap runs from the trigger's right edge: one at x 100 and 64 wide ends at 164, so
            // a later checkpoint must start at 364 or beyond. Only checkpoints in the same part
            // are compared.
            for (const MapRecord& c : p.records)
                if (c.type == "Checkpoint" && c.x > t.x) { EXPECT_GE(c.x - (t.x + t.width), 200) << event(t); }
        }
    }
}

TEST(PartRules, TransitionPartsHoldTheirEventsInOrder) {
    std::map<std::string, Part> byPath;
    for (Part& p : shippedParts()) byPath[p.path] = p;
    // Lists a part's triggers and checkpoints from left to right, whatever their order in the
    // file. A path that is not listed gives an empty list, since operator[] makes an empty Part
    // for it.
    auto events = [&](const std::string& path) {
        std::vector<std::string> out;
        std::vector<std::pair<double, std::string>> at;
        for (const MapRecord& r : byPath[path].records) {
            if (r.type == "Trigger") at.push_back({r.x, event(r)});
            if (r.type == "Checkpoint") at.push_back({r.x, "checkpoint"});
        }
        // Pairs sort by x and then by name, so two events at the same x come out alphabetically.
        std::sort(at.begin(), at.end());
        for (auto& [x, e] : at) out.push_back(e);
        return out;
    };
    using V = std::vector<std::string>;
    // The parentheses around V{...} are needed because the preprocessor would split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(events("maps/nextLevelStart.map"), (V{"levelComplete", "results"}));
    EXPECT_EQ(events("maps/nextLevelEnd.map"), (V{"startLevel", "scaleSpeed", "checkpoint"}));
    EXPECT_EQ(events("maps/nextLevel.map"), (V{"startLevel", "scaleSpeed", "checkpoint"}));
    EXPECT_EQ(events("maps/nextLevelLoop.map"), (V{"loop"}));
    EXPECT_EQ(events("maps/intro/endTutorial.map"), (V{"triggerStory", "scaleSpeed", "levelComplete", "comm"}));
    EXPECT_EQ(events("maps/startLevel.map"), (V{"checkpoint"}));
    EXPECT_EQ(events("maps/start.map"), V{});
    EXPECT_EQ(events("maps/end.map"), V{});
    V t1 = events("maps/intro/tutorial1.map");
    // front() and back() are undefined on an empty vector, so the test must stop here rather than
    // go on.
    ASSERT_FALSE(t1.empty());
    EXPECT_EQ(t1.front(), "checkpoint");
    EXPECT_EQ(t1.back(), "triggerStory");
    for (const char* end : {"maps/story/end30.map", "maps/story/end50.map"})
        EXPECT_EQ(events(end), (V{"stopRunning", "triggerStory"})) << end;
    // These checks run only for events that are found; the exact list expected above for this part
    // ensures that both are there.
    for (const MapRecord& r : byPath["maps/intro/endTutorial.map"].records) {
        if (event(r) == "triggerStory") { EXPECT_TRUE(r.isSet("alternate")); }
        if (event(r) == "comm") { EXPECT_EQ(r.number("commIndex"), 2); }
    }
}

namespace {
// The compiled parts that have a source of their own.
std::vector<Part> designedParts() {
    // A part is its own when its path matches its source name: "maps/laser/1.map laser/1" counts,
    // while "maps/laser/2.map laser/1" reuses another's source and does not.
    std::set<std::string> own;
    std::ifstream list(std::string(KIVEXE_RESOURCE_DIR) + "/maps/parts.list");
    std::string path, source;
    while (list >> path >> source)
        if (path == "maps/" + source + ".map") own.insert(path);
    std::vector<Part> out;
    for (Part& p : shippedParts())
        if (own.count(p.path)) out.push_back(std::move(p));
    return out;
}

// Gives the first folder below maps/, or an empty string for a part directly in it, which themed()
// then turns down.
std::string folderOf(const std::string& path) {
    std::string rel = path.substr(5);
    size_t slash = rel.find('/');
    return slash == std::string::npos ? "" : rel.substr(0, slash);
}

// The folders of the endless pools and the story's themed levels (fixture
// and showcase folders of our own are not held to these rules).
bool themed(const std::string& path) {
    // Names must match exactly, so parts in a new folder go unchecked by the seam and band rules
    // until it is added here.
    static const std::set<std::string> folders = {
        "turrets",      "turretsAlt",   "laser",            "bigwheel",      "conveyor",      "conveyor_hard",
        "bomb",         "switch",       "switch_hard",      "spring",        "spring_hard",   "launchpad",
        "gravity",      "gravity_hard", "gravity_conveyor", "gravity_laser", "firework",      "fountain",
        "enemies",      "boost",        "mixed_hard",       "mode_gravity",  "mode_speed",    "mode_switch"};
    return folders.count(folderOf(path)) > 0;
}

// The story levels that read each path at mask 0, from content/story.list.
std::map<std::string, std::vector<int>> storyUses() {
    // A line such as "12: laser/1, laser/2 # note" adds 12 under both maps/laser/1.map and
    // maps/laser/2.map. Words that hold a colon themselves are skipped. A part named twice on one
    // line gets the level twice.
    std::map<std::string, std::vector<int>> out;
    std::ifstream in(std::string(KIVEXE_CONTENT_DIR) + "/story.list");
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        int lv = std::stoi(line.substr(0, colon));
        std::string rest = line.substr(colon + 1);
        std::replace(rest.begin(), rest.end(), ',', ' ');
        std::istringstream ws(rest);
        for (std::string w; ws >> w;)
            if (w.find(':') == std::string::npos) out["maps/" + w + ".map"].push_back(lv);
    }
    return out;
}
}  // namespace

// Every themed part joins any other: flat ground at 240 at both seams, a
// run-in and a run-out with nothing she must answer, its letters and orb
// only in the story's first reading, what each story band may hold, and no
// two parts with one layout.
TEST(PartRules, ThemedPartsJoinAtTheSeamsAndKeepTheirBands) {
    const auto uses = storyUses();
    const std::set<std::string> calm = {"Body", "Checkpoint", "Star", "Orb", "Coin", "Trigger"};
    std::map<std::string, std::string> layouts;
    for (const Part& p : designedParts()) {
        if (!themed(p.path)) continue;
        SCOPED_TRACE(p.path);
        bool groundIn = false, groundOut = false;
        std::string layout;
        for (const MapRecord& r : p.records) {
            // The signature follows the records' order and includes every key, but not the part's
            // width. Parts with equal records therefore clash even if their widths differ.
            layout += r.type + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " +
                      std::to_string(r.width) + " " + std::to_string(r.height);
            for (const auto& [k, v] : r.keys) {
                layout += " " + k + "=";
                if (const double* n = std::get_if<double>(&v)) layout += std::to_string(*n);
                else if (const std::string* t = std::get_if<std::string>(&v)) layout += *t;
            }
            layout += ";";
            if (r.type == "Body" && r.y == 240) {
                // A block that ends exactly at 0 does not carry the left seam, but one that ends
                // exactly at the part's width does carry the right one.
                groundIn = groundIn || (r.x <= 0 && r.x + r.width > 0);
                groundOut = groundOut || (r.x < p.width && r.x + r.width >= p.width);
            }
            if (!calm.count(r.type)) {
                // In a part 640 wide, anything not in the calm set must lie between 128 and 544.
                // Masked records are held to this too.
                EXPECT_GE(r.x, 128) << r.type << " in the run-in";
                EXPECT_LE(r.x + r.width, p.width - 96) << r.type << " in the run-out";
            }
            if (r.type == "Star" || r.type == "Orb") {
                // A missing offMask reads as 0 and fails, so each letter and orb must state it.
                EXPECT_EQ(r.number("offMask", 0), 31) << r.type << " shown in another variant";
                EXPECT_TRUE(uses.count(p.path)) << r.type << " in a part the story never reads at mask 0";
            }
            if (r.type == "Star") { EXPECT_TRUE(r.has("polarity")) << "a letter no colour can take"; }
            if (r.type == "Trigger") { EXPECT_EQ(event(r), "scaleSpeed") << "flow trigger in a themed part"; }
            auto u = uses.find(p.path);
            // Band rules cover only records without mask keys, in parts the story reads at mask 0.
            // The checks above must stay before this continue, or masked records would escape
            // them.
            if (u == uses.end() || r.has("onMask") || r.has("offMask")) continue;
            // Every level that reads the part is checked, so a plain wheel in a part shared by
            // levels 8 and 35 fails for level 8.
            for (int lv : u->second) {
                if (r.type == "BigWheel" && r.has("alternate")) { EXPECT_GT(lv, 40) << "double wheel"; }
                else if (r.type == "BigWheel") { EXPECT_GT(lv, 10) << "wheel"; }
                if (r.type == "Boost") { EXPECT_GT(lv, 30) << "hoop"; }
                if (r.type == "Door") { EXPECT_LE(lv, 10) << "door"; }
            }
        }
        EXPECT_TRUE(groundIn) << "no ground at 240 at the left seam";
        EXPECT_TRUE(groundOut) << "no ground at 240 at the right seam";
        // emplace keeps the first path for a layout, so a repeat is reported against the part that
        // had it first.
        auto [it, fresh] = layouts.emplace(layout, p.path);
        EXPECT_TRUE(fresh) << "same layout as " << it->second;
    }
}

// A story level whose own parts are all designed holds exactly six letters
// and one orb in the parts it reads at mask 0.
TEST(PartRules, DesignedStoryLevelsHoldSixLettersAndOneOrb) {
    std::map<std::string, Part> designed;
    // std::move is only a cast here: the key is copied from p.path before the assignment empties
    // p.
    for (Part& p : designedParts()) designed[p.path] = std::move(p);
    std::map<int, std::vector<std::string>> levels;
    // Turns the map round, from part to levels into level to parts. A part that a level reads
    // twice appears twice, and its letters count twice.
    for (const auto& [path, lvs] : storyUses())
        for (int lv : lvs) levels[lv].push_back(path);
    int checked = 0;
    for (const auto& [lv, paths] : levels) {
        int stars = 0, orbs = 0;
        bool all = true;
        for (const std::string& p : paths) {
            auto it = designed.find(p);
            // One part without its own source leaves the level's count incomplete, so the whole
            // level is skipped instead of failed.
            if (it == designed.end()) {
                all = false;
                break;
            }
            for (const MapRecord& r : it->second.records) {
                stars += r.type == "Star";
                orbs += r.type == "Orb";
            }
        }
        if (!all) continue;
        ++checked;
        EXPECT_EQ(stars, 6) << "level " << lv;
        EXPECT_EQ(orbs, 1) << "level " << lv;
    }
    // Skipped levels are not failures, so a run where no level qualified still passes and records
    // 0 here.
    RecordProperty("levelsChecked", checked);
}
