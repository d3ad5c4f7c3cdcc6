/*
 * Keeps the current game mode and level number and passes the level's questions on to that mode,
 * with a default where there is no mode or no answer. Modes are built on first request and then
 * kept. setGameMode must come before setLevelNum for the right mode to hear the number, and
 * nextLevel re-arms levelComplete. It also looks up map widths from a text file that is read on
 * first use.
 */
#include "level/levelManager.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_map>
#include "engine/Files.h"
#include "engine/Log.h"
#include "level/modes.h"
#include "services/gameState.h"

namespace levelManager {
namespace {
const char* kWidthPath = "maps/width.dat";

using Maker = std::unique_ptr<ModeModule> (*)();
// The table holds functions rather than modes, so a mode costs nothing until getMode asks for it.
struct ModeEntry {
    const char* name;
    Maker make;
};
const ModeEntry kModes[] = {
    {"modeStory", makeModeStory},
    {"modeTutorial", makeModeTutorial},
    {"modeTest", makeModeTest},
    {"modeRandom", makeModeRandom},
    {"modeGravity", makeModeGravity},
    {"modeRandomHard", makeModeRandomHard},
    {"modeSpeed", makeModeSpeed},
    {"modeSwitch", makeModeSwitch},
    {"modeRandomInsane", makeModeRandomInsane},
};

struct Dispatcher {
    std::unordered_map<std::string, std::unique_ptr<ModeModule>> modes;
    // Points into modes without owning. The unique_ptr keeps the address steady when the map
    // grows, but replacing the entry would leave this dangling.
    ModeModule* current = nullptr;
    std::optional<std::string> modeName;
    int levelNum = 0;
    bool completed = true;  // no completion before the first nextLevel
    bool widthsRead = false;
    std::unordered_map<std::string, std::string> widths;  // path -> width text
    bool linked = false;
};
Dispatcher d;

// Runs once, on the first use of a mode. The callback reads d when it is called, so it gives the
// level number of that moment.
void linkSaveData() {
    if (d.linked) return;
    d.linked = true;
    gameState::LevelLink link;
    link.getLevelNum = [] { return d.levelNum; };
    gameState::setLevelLink(link);
}

// Each line: path "|" width, split at the last "|"; a line without a "|"
// that has text on both sides is skipped; the last line of a path counts.
void readWidths() {
    // Set before reading, so a missing file is reported once and not tried again at each lookup.
    d.widthsRead = true;
    d.widths.clear();
    auto lines = eng::files::readLines(kWidthPath, eng::files::Root::Resource);
    if (!lines) {
        eng::log::print(std::string("ERROR: ") + kWidthPath + " not found");
        return;
    }
    for (const std::string& line : *lines) {
        size_t bar = line.rfind('|');
        // "a|b|12" gives path "a|b" and width "12"; "|12" and "a|" are skipped.
        if (bar == std::string::npos || bar == 0 || bar + 1 >= line.size()) continue;
        d.widths[line.substr(0, bar)] = line.substr(bar + 1);
    }
}

std::optional<double> widthNumber(const std::string& text) {
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars does not accept a leading plus, so it is removed here: " +12.5 " gives 12.5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The whole text must be a number, so "12px" fails. The finite test is needed because
    // from_chars accepts "inf" and "nan".
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

// Gives the kept mode if there is one, so its state carries over between levels. An unknown name
// gives null and stores nothing.
ModeModule* getMode(const std::string& name) {
    auto it = d.modes.find(name);
    if (it != d.modes.end()) return it->second.get();
    for (const ModeEntry& e : kModes)
        if (name == e.name) {
            linkSaveData();
            ModeModule* m = (d.modes[name] = e.make()).get();
            return m;
        }
    return nullptr;
}

ModeModule* currentMode() { return d.current; }

void setGameMode(const std::string& name, std::optional<int> arg) {
    linkSaveData();
    if (name == "cutscene") {
        // Changes the name alone: the previous mode stays current and goes on answering.
        d.modeName = name;
        return;
    }
    ModeModule* mode = getMode(name);
    if (!mode) {
        // No such mode: the level finds no part and goes back to the menu.
        eng::log::print("ERROR: unknown game mode " + name);
        d.modeName = name;
        d.current = nullptr;
        return;
    }
    if (name != "modeStory" && name != "modeTest") gameState::setLastOtherMode(name);
    d.modeName = name;
    d.current = mode;
    // Called last, so the mode is already the current one while its init runs.
    mode->init(arg);
}

std::optional<std::string> getGameMode() { return d.modeName; }

void setLevelNum(int n) {
    d.levelNum = n;
    if (d.current) d.current->setLevelNum(n);
}

int getLevelNum() { return d.levelNum; }

void nextLevel() {
    // Raises the number here without calling the mode's setLevelNum.
    d.levelNum += 1;
    d.completed = false;
}

void levelComplete() {
    // Lets one completion through for each nextLevel: a second call before the next one does not
    // reach the mode.
    if (d.completed) return;
    if (d.current) d.current->levelComplete(d.levelNum);
    d.completed = true;
}

std::optional<std::string> getNextPart() {
    if (!d.current) return std::nullopt;
    return d.current->getNextPart();
}

void reset() {
    if (d.current) d.current->reset();
}

ModeProperties properties() {
    if (d.current)
        if (auto p = d.current->properties()) return *p;
    return ModeProperties{};
}

void setCheckpoint() {
    if (d.current) d.current->setCheckpoint();
}
void loadCheckpoint() {
    if (d.current) d.current->loadCheckpoint();
}
void saveResults() {
    if (d.current) d.current->saveResults();
}

double getLevelOffset() {
    if (d.current)
        if (auto o = d.current->getLevelOffset()) return *o;
    return 0;
}

BackgroundChoice getBackground(std::optional<int> levelNum, const std::optional<std::string>& modeName) {
    // Asking by name may build that mode but does not make it current.
    ModeModule* mode = modeName ? getMode(*modeName) : d.current;
    int n = levelNum.value_or(d.levelNum);
    if (mode)
        if (auto b = mode->getBackground(n)) return *b;
    return BackgroundChoice{"bgCityscape", std::nullopt};
}

std::string getModeName() {
    if (d.current)
        if (auto t = d.current->getModeName()) return *t;
    return "LEVEL " + std::to_string(d.levelNum);
}

double getWidth(const std::string& path) {
    if (!d.widthsRead) readWidths();
    auto it = d.widths.find(path);
    if (it == d.widths.end()) {
        eng::log::print("ERROR: no width for " + path);
        return 0;
    }
    std::optional<double> w = widthNumber(it->second);
    if (!w) {
        eng::log::print("ERROR: bad width for " + path);
        return 0;
    }
    // Turns the file's width into level units, 16 to one: "30" gives 480. A missing or bad entry
    // gives 0 and an error line.
    return *w * 16;
}

void installModeForTests(const std::string& name, std::unique_ptr<ModeModule> mode) {
    // The old mode is destroyed by the next line, so current must let go of it first. For a new
    // name the lookup creates an empty entry, which matches only a current that is already null.
    if (d.current == d.modes[name].get()) d.current = nullptr;
    d.modes[name] = std::move(mode);
}

// Destroys the modes built so far and forgets the widths and the link, so these are set up again
// on next use.
void resetForTests() { d = Dispatcher(); }

}  // namespace levelManager
