#pragma once
// gameState: the player's progress for the whole run (the "saveFile" record),
// the progression rules the menus show and enforce (mode locks, the unlock
// notice, reveal flags), the leaderboard submission of endless scores, and the
// lifetime totals that feed the achievements.
//
// Story levels 1..100 have a slot each (level 0, after the tutorial, only
// unlocks level 1); modes are numbered by their index 1..6 in MODES order;
// reveal flags from 1.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include "services/saveData.h"

namespace gameState {

// ---- files -------------------------------------------------------------
// Reads "saveFile" from the documents folder; never writes.
void loadGame();
// Floors the lifetime distance and writes the whole record to "saveFile"
// (through "saveFile.tmp", so the old file survives any failure), waiting
// until it is written. A file that could not be read whole at load is first
// kept aside as "saveFile.corrupt". Answers whether the file was written; on
// failure the record stays as it is and the next save writes it. The saves
// the module makes by itself (completions, scores, deaths, flags) go to the
// files' writer instead and reach the disk after the frame.
bool saveGame();
// The record back to its defaults (callers save).
void resetSaveData();
void unlockAll();
void skipTutorial();
// The record itself, for the debug page and tests.
SaveData& data();

// ---- progress ----------------------------------------------------------
// A story level completed with its deaths and what was collected: merged into
// the level's stored record (saveData::mergeCompletion), then saved.
void setLevelComplete(int n, int deaths, const CollectedData& collected);
// An endless run's end score; submits it to the leaderboard and saves.
void setHighScore(const std::string& mode, double score);
// The mode's stored top ten, highest first; nothing for a name not in MODES.
const std::array<int, NUM_TOP_SCORES>* getHighScores(const std::string& mode);
// 1..6 in MODES order; 7 for any other name.
int getModeIndex(const std::string& mode);
int getUnlockedLevel();
void setUnlockedLevel(int n);  // not saved
int getNumDeaths(int n);       // -1 for a level never completed (or outside 1..100)
// The stored record itself; nothing outside 1..100.
CollectedData* getCollectedData(int n);
int getNumCompleteStars();
int getNumOrbs();
int getNumFlawless();
// Whether the running story level was completed before (letters and orb shown).
bool showCollectables();
int getLastLevelPlayed();
void setLastLevelPlayed(int n);
const std::string& getLastOtherMode();
void setLastOtherMode(const std::string& mode);
// Lifetime totals; counted only while the level is in play or waiting.
void addDistance(double metres);  // not saved
void addDeath();                  // saves
bool hasPlayedAllModes();
// Analytics flags of the achievements, index 1..32.
bool isAchievementUnlocked(int index);
void unlockAchievement(int index);  // not saved
void setRateItShown();              // saves
bool hasShownRateIt();
void printLevelStats();

// ---- unlock rules and reveal flags -------------------------------------
struct DistanceLock {
    std::string mode;  // the mode whose best score counts
    int distance;      // metres
};
std::optional<DistanceLock> getLockDistance(const std::string& mode);
std::optional<int> getLockKivexe(const std::string& mode);   // levels with all six letters
std::optional<int> getLockSpecial(const std::string& mode);  // orbs
bool isLockedByDistance(const std::string& mode);
bool isLockedByKivexe(const std::string& mode);
bool isLockedBySpecial(const std::string& mode);
bool isLocked(const std::string& mode);
// Takes the lock snapshot (done by setLevelComplete and setHighScore).
void setUnlocked();
// Shows the unlock banner for every mode open now that was locked at the snapshot.
void notifyUnlocked();
void hideUnlocked();
bool isModeRevealed(int i);
void setModeRevealed(int i);  // saves
bool isCutsceneRevealed(int i);
void setCutsceneRevealed(int i);  // saves

// ---- what the save data asks of the running level ----------------------
// The level screen, the mode dispatcher and the unlock banner register these
// when they come up; each registers only its own fields, and a field left
// empty keeps what was registered before. Unset: distance and deaths always
// count, no story level runs (collectables are not shown) and no banner shows.
struct LevelLink {
    std::function<bool()> isInGame;                           // level in play or waiting
    std::function<int()> getLevelNum;                         // the mode dispatcher's level number
    std::function<void(const std::string&)> showUnlockBanner;  // banner text
    std::function<void()> hideUnlockBanner;
};
void setLevelLink(const LevelLink& link);

// Back to a fresh run (the record's defaults, nothing loaded); for tests.
void resetModule();

}  // namespace gameState
