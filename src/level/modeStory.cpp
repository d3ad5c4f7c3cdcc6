#include "level/modeStory.h"

#include <algorithm>
#include <map>
#include "engine/Files.h"
#include "engine/Log.h"
#include "level/levelManager.h"
#include "level/modeLinks.h"
#include "level/modes.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace {
const char* kStartLevel = "maps/startLevel.map";
const char* kNextLevel = "maps/nextLevel.map";
const char* kNextLevelStart = "maps/nextLevelStart.map";
const char* kNextLevelLoop = "maps/nextLevelLoop.map";
const char* kNextLevelEnd = "maps/nextLevelEnd.map";
const char* kEnd = "maps/end.map";

constexpr int kLastLevel = 50;

const char* const kLevel0[] = {"maps/intro/tutorial2.map", "maps/intro/endTutorial.map", kNextLevelLoop,
                               kNextLevelEnd};

// The own parts the game lists itself; each is "maps/" + entry + ".map".
struct LevelParts {
    int level;
    std::vector<const char*> parts;
};
const LevelParts kOwnParts[] = {
    {1, {"turrets/1", "turrets/2", "enemies/2", "laser/1", "laser/2", "turrets/5", "laser/3", "enemies/4", "turrets/7",
         "turrets/3", "turrets/8", "turrets/4"}},
    {2, {"conveyor/1", "conveyor/2", "conveyor/3", "conveyor/4", "conveyor/5", "enemies/1", "conveyor/6", "conveyor/7",
         "conveyor/8", "conveyor/11", "conveyor/9", "conveyor/10"}},
    {3, {"bomb/1", "bomb/3", "bomb/2", "bomb/5", "enemies/b1", "bomb/4", "bomb/6", "bomb/7", "bomb/9", "enemies/11",
         "bomb/10", "bomb/8"}},
    {4, {"switch/1", "switch/2", "switch/3", "switch/4", "switch/5", "switch/6", "switch/11", "switch/7", "switch/8",
         "enemies/5", "switch/9", "switch/10"}},
    {5, {"turretsAlt/1", "turretsAlt/2", "turretsAlt/3", "turretsAlt/4", "turretsAlt/12", "turretsAlt/5",
         "turretsAlt/6", "turretsAlt/7", "turretsAlt/13", "turretsAlt/8", "turretsAlt/9", "turretsAlt/10"}},
    {6, {"spring/4", "spring/1", "spring/2", "spring/3", "spring/11", "spring/5", "spring/6", "spring/7", "spring/8",
         "spring/12"}},
};
// Levels whose further own parts come from the data file.
constexpr int kFirstDataLevel = 6;

// "spring/1" -> "maps/spring/1.map"; a part-mask suffix stays after the file
// name, as the endless modes write it: "spring/1:31" -> "maps/spring/1.map:31".
std::string partPath(std::string_view entry) {
    size_t colon = entry.find(':');
    std::string_view base = entry.substr(0, colon);
    std::string_view suffix = colon == std::string_view::npos ? std::string_view() : entry.substr(colon);
    return "maps/" + std::string(base) + ".map" + std::string(suffix);
}

// A part named from outside the maps folder: an absolute path or a ".." part.
bool climbsOut(std::string_view entry) {
    if (!entry.empty() && entry.front() == '/') return true;
    size_t start = 0;
    while (start <= entry.size()) {
        size_t slash = entry.find('/', start);
        std::string_view part = entry.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == ".." || part.substr(0, part.find(':')) == "..") return true;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return false;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// data/storyParts.txt, the level content's list of the own parts of level 6
// (after the ten the game lists) and of levels 7 to 50:
//   - one level per line: the level number, ":", then its parts in order,
//     separated by commas, each the path under maps/ without ".map"
//     (e.g. "7: laser/4, bomb/11" stands for maps/laser/4.map, maps/bomb/11.map);
//   - a level may stand on several lines; its parts are then taken in file order;
//   - empty lines and lines starting with "#" are ignored;
//   - any other line (no ":", a level that is not a whole number from 6 to 50)
//     is skipped with one "ERROR: " line, and so is each part that is not a
//     path under maps/ (absolute, or climbing out with "..").
// A missing file gives one "ERROR: " line; those levels then have only their
// transition parts.
std::map<int, std::vector<std::string>> readStoryParts() {
    std::map<int, std::vector<std::string>> out;
    const char* path = ModeStory::kStoryPartsPath;
    auto lines = eng::files::readLines(path, eng::files::Root::Resource);
    if (!lines) {
        eng::log::print(std::string("ERROR: ") + path + " not found");
        return out;
    }
    for (size_t i = 0; i < lines->size(); ++i) {
        std::string_view line = trim((*lines)[i]);
        if (line.empty() || line.front() == '#') continue;
        size_t colon = line.find(':');
        int level = -1;
        if (colon != std::string_view::npos) {
            std::string_view num = trim(line.substr(0, colon));
            if (!num.empty() && num.size() <= 3 && std::all_of(num.begin(), num.end(), [](char c) {
                    return c >= '0' && c <= '9';
                }))
                level = std::stoi(std::string(num));
        }
        if (level < kFirstDataLevel || level > kLastLevel) {
            eng::log::print(std::string("ERROR: ") + path + " line " + std::to_string(i + 1) + ": not a level line");
            continue;
        }
        std::string_view rest = line.substr(colon + 1);
        std::vector<std::string>& parts = out[level];
        while (true) {
            size_t comma = rest.find(',');
            std::string_view entry = trim(rest.substr(0, comma));
            if (climbsOut(entry)) {
                eng::log::print(std::string("ERROR: ") + path + " line " + std::to_string(i + 1) + ": part \"" +
                                std::string(entry) + "\" is not a path under maps/");
            } else if (!entry.empty()) {
                parts.push_back(partPath(entry));
            }
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    return out;
}
}  // namespace

std::vector<std::string> ModeStory::buildPartList() {
    std::map<int, std::vector<std::string>> fromData = readStoryParts();
    std::vector<std::string> list(std::begin(kLevel0), std::end(kLevel0));
    for (int level = 1; level <= kLastLevel; ++level) {
        for (const LevelParts& lp : kOwnParts)
            if (lp.level == level)
                for (const char* e : lp.parts) list.push_back(partPath(e));
        auto it = fromData.find(level);
        if (it != fromData.end()) list.insert(list.end(), it->second.begin(), it->second.end());
        list.push_back(kNextLevelStart);
        list.push_back(kNextLevelLoop);
        list.push_back(kNextLevelEnd);
    }
    list.push_back(kEnd);
    return list;
}

ModeStory::ModeStory() : parts_(buildPartList()) {}

void ModeStory::init(std::optional<int> arg) {
    int n = std::clamp(arg.value_or(0), 0, kLastLevel);
    cursor_.cursor = 0;
    levelOffset_ = 0;
    cursor_.startPart = true;
    for (int i = 0; i < n; ++i) {
        skipLevel();
        // Each act starts its background afresh.
        if (i % 10 == 0) levelOffset_ = 0;
    }
    if (levelOffset_ > 0)
        levelOffset_ += levelManager::getWidth(kNextLevelStart) - levelManager::getWidth(kNextLevelEnd);
    cursor_.levelStart();
}

// Moves the cursor onto the entry before the level's closing part, adding up
// the widths that the background has scrolled past.
void ModeStory::skipLevel() {
    const int size = static_cast<int>(parts_.size());
    cursor_.cursor += 1;
    // Entry i (from 1) is parts_[i - 1]; "the entry after the cursor" is parts_[cursor].
    while (cursor_.cursor < size && parts_[cursor_.cursor] != kNextLevel && parts_[cursor_.cursor] != kNextLevelEnd) {
        cursor_.cursor += 1;
        if (cursor_.cursor < size) levelOffset_ += levelManager::getWidth(parts_[cursor_.cursor]);
    }
    levelOffset_ += levelManager::getWidth(kNextLevelEnd);
}

std::optional<std::string> ModeStory::getNextPart() {
    if (cursor_.startPart) {
        cursor_.startPart = false;
        return std::string(kStartLevel);
    }
    if (cursor_.cursor < static_cast<int>(parts_.size())) {
        cursor_.cursor += 1;
        return parts_[cursor_.cursor - 1];
    }
    return std::nullopt;
}

void ModeStory::reset() { init(levelManager::getLevelNum()); }

std::optional<ModeProperties> ModeStory::properties() const {
    ModeProperties p;
    p.showStars = true;
    p.showLevelText = true;
    return p;
}

void ModeStory::levelComplete(int n) {
    int deaths = gameStatsManager::getStat_CurrentLevelIncludingDeaths("deaths");
    CollectedData collected = modeLinks::collectedData();
    if (n - 1 >= 0) gameState::setLevelComplete(n - 1, deaths, collected);
}

std::optional<BackgroundChoice> ModeStory::getBackground(int n) const {
    if (n == 0) return BackgroundChoice{"bgCityscape", true};
    if (n <= 10) return BackgroundChoice{"bgCityscape", false};
    if (n <= 20) return BackgroundChoice{"bgIndustrial", std::nullopt};
    if (n <= 30) return BackgroundChoice{"bgInnerIndustrial", std::nullopt};
    if (n <= 40) return BackgroundChoice{"bgForest", std::nullopt};
    return BackgroundChoice{"bgAirport", std::nullopt};
}

void ModeStory::setLevelNum(int n) { gameState::setLastLevelPlayed(n); }

std::unique_ptr<ModeModule> makeModeStory() { return std::make_unique<ModeStory>(); }
