#pragma once
// The game-mode dispatcher. It lives for the whole run and stands between the
// level screen and the nine mode modules ("modeStory", "modeTutorial",
// "modeTest" and the six endless modes of MODES): it holds the current mode,
// its name, the level number and the completion flag, forwards the mode
// protocol with a default for every operation a mode lacks, and serves the
// part widths of "maps/width.dat".
#include <memory>
#include <optional>
#include <string>
#include "level/modeModule.h"

namespace levelManager {

// "cutscene" only records the name. Any other name: records it as the last
// other mode played (unless "modeStory" or "modeTest"), selects that mode
// (created on first use, then kept) and calls its init(arg).
void setGameMode(const std::string& name, std::optional<int> arg = std::nullopt);
// The recorded name, or nothing before the first setGameMode.
std::optional<std::string> getGameMode();

void setLevelNum(int n);
int getLevelNum();
// Level number + 1; clears the completion flag.
void nextLevel();
// Reports a completion to the mode at most once per nextLevel.
void levelComplete();

std::optional<std::string> getNextPart();
void reset();
ModeProperties properties();
void setCheckpoint();
void loadCheckpoint();
void saveResults();
double getLevelOffset();
// The background of levelNum (default: the current level number) for the mode
// named modeName (created if need be, not initialised; default: the current
// mode). "bgCityscape" without an argument when the mode has no choice.
BackgroundChoice getBackground(std::optional<int> levelNum = std::nullopt,
                               const std::optional<std::string>& modeName = std::nullopt);
// The mode's title, or "LEVEL " and the level number.
std::string getModeName();

// A part's width in units (cells × 16); 0 with one "ERROR: " line when
// "maps/width.dat" has no usable width for the path.
double getWidth(const std::string& path);

// The mode module of that name, created on first use; nullptr for a name that
// is no mode.
ModeModule* getMode(const std::string& name);
ModeModule* currentMode();

// Tests: put a mode module under a name (replacing the one made there).
void installModeForTests(const std::string& name, std::unique_ptr<ModeModule> mode);
// Tests: forget every mode, the width table and the dispatcher state, as at
// program start.
void resetForTests();

}  // namespace levelManager
