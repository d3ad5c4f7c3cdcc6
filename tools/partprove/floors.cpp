/*
 * Records once which story levels and endless modes read each part file, then answers from that
 * index how strict to be with a part and where it is met. The public functions all go through
 * places(), which builds the tables on the first call and leaves them unchanged afterwards. Tables
 * keyed by file have the suffixes cut off, so lookups need the bare path; only the story's entry
 * names keep theirs, for graceFloor. Where the story reads a file, its level decides the window
 * floor and the modes are not asked.
 */
#include "floors.h"

#include <map>
#include <memory>
#include <set>

#include "level/endlessMode.h"
#include "level/mapLoader.h"
#include "level/modeStory.h"
#include "level/modes.h"

namespace prove {

namespace {

struct Places {
    std::map<std::string, std::set<int>> storyLevels;   // every story level that reads a file
    std::map<std::string, int> storyLevel;              // a file's first story level (0: tutorial, level 0)
    std::set<std::string> storyNames;                    // the story's own entries, suffixes kept
    std::map<std::string, std::set<std::string>> modes;  // the endless modes that draw a file
};

const Places& places() {
    static const Places p = [] {
        Places out;
        auto story = [&](const std::string& entry, int level) {
            // Entries that differ only in their suffixes fall together under one file here, and
            // the lowest level wins whatever the order of the calls.
            const std::string file = mapLoader::splitSuffixes(entry).path;
            auto it = out.storyLevel.find(file);
            if (it == out.storyLevel.end() || level < it->second) out.storyLevel[file] = level;
            out.storyLevels[file].insert(level);
            out.storyNames.insert(entry);
        };
        story("maps/startLevel.map", 0);
        for (const char* t : {"maps/intro/tutorial1.map", "maps/nextLevelLoop.map"}) story(t, 0);
        // Level n's own parts follow the n-th closing part of a level.
        int level = 0;
        for (const std::string& e : ModeStory::buildPartList()) {
            // Filed before the count goes up, so a closing part belongs to the level it closes:
            // entries up to the first closing part get 0, those after it 1. Levels past 50 count
            // as 50.
            story(e, std::min(level, 50));
            if (e == "maps/nextLevelEnd.map") ++level;
        }
        const std::pair<const char*, std::unique_ptr<ModeModule> (*)()> endless[] = {
            {"modeRandom", makeModeRandom},     {"modeGravity", makeModeGravity},
            {"modeRandomHard", makeModeRandomHard}, {"modeSpeed", makeModeSpeed},
            {"modeSwitch", makeModeSwitch},     {"modeRandomInsane", makeModeRandomInsane}};
        for (const auto& [name, make] : endless) {
            std::unique_ptr<ModeModule> m = make();
            auto* e = dynamic_cast<EndlessMode*>(m.get());
            if (!e) continue;
            std::vector<std::string> files = e->pool();
            if (const auto* coins = e->coinPool()) files.insert(files.end(), coins->begin(), coins->end());
            files.push_back(e->config().startPart);
            for (const std::string& f : files) out.modes[mapLoader::splitSuffixes(f).path].insert(name);
        }
        return out;
    }();
    return p;
}

int storyFloor(int level) {
    if (level <= 10) return 8;
    if (level <= 20) return 6;
    if (level <= 30) return 5;
    if (level <= 40) return 4;
    return 3;
}
int modeFloor(const std::string& mode) {
    if (mode == "modeRandom") return 6;
    if (mode == "modeRandomInsane") return 3;
    return 4;
}

}  // namespace

int windowFloor(const std::string& path) {
    const Places& p = places();
    if (auto it = p.storyLevel.find(path); it != p.storyLevel.end()) return storyFloor(it->second);
    // The widest floor among the modes wins: a part drawn by both modeRandom (6) and
    // modeRandomInsane (3) must keep 6. A path in neither table leaves 0.
    int floor = 0;
    if (auto it = p.modes.find(path); it != p.modes.end())
        for (const std::string& m : it->second) floor = std::max(floor, modeFloor(m));
    return floor;
}

std::string firstMet(const std::string& path) {
    const Places& p = places();
    if (auto it = p.storyLevel.find(path); it != p.storyLevel.end())
        return it->second == 0 ? "the tutorial" : "story level " + std::to_string(it->second);
    std::string out;
    if (auto it = p.modes.find(path); it != p.modes.end())
        for (const std::string& m : it->second) out += (out.empty() ? "" : ", ") + m;
    return out.empty() ? "no mode" : out;
}

std::vector<std::string> placesOf(const std::string& path) {
    const Places& p = places();
    std::set<std::string> acts;
    if (auto it = p.storyLevels.find(path); it != p.storyLevels.end())
        for (int level : it->second) acts.insert(level == 0 ? "tutorial" : "act " + std::to_string((level - 1) / 10 + 1));
    std::vector<std::string> out(acts.begin(), acts.end());
    if (auto it = p.modes.find(path); it != p.modes.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    return out;
}

int graceFloor(const Variant& v) {
    const Places& p = places();
    // The name the modes hand the variant out by (a story entry keeps its suffixes).
    std::string name = v.path;
    if (v.mask) name += ":" + std::to_string(v.mask);
    if (v.switched) name += ":switch";
    // Mask 5 with the switch looks up the path plus ":5:switch"; mask 0 adds nothing. The match is
    // exact, so the story reading the file with other suffixes does not count here.
    if (p.storyNames.count(name)) return kGraceFrames;
    auto it = p.modes.find(v.path);
    if (it != p.modes.end() && it->second.size() == 1 && *it->second.begin() == "modeRandomInsane")
        return kInsaneGraceFrames;
    return kGraceFrames;
}

}  // namespace prove
