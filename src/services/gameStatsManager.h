#pragma once
// gameStatsManager: play statistics in twelve tallies per key, for the current
// level, the run and all time. Values taken since the last checkpoint stay
// pending until a checkpoint commits them; a reset discards them. Nothing is
// stored between runs.
#include <string>

namespace gameStatsManager {

// "deaths", "coins", "bombs", "colorSwitch", "distance", "jumps"
void init();
void addStat(const std::string& key, double amount);
void setCheckpoint();
void resetCheckpoint();
void startLevel();
void startSession();
void exitGame();
void resetSaveData();

int getStat_CurrentLevel(const std::string& key);
int getStat_CurrentLevelIncludingDeaths(const std::string& key);
int getStat_MaxLevelWithoutDying(const std::string& key);
int getStat_AllTime(const std::string& key);
int getStat_AllTimeIncludingDeaths(const std::string& key);
int getStat_AllTimeMaxWithoutDying(const std::string& key);

// Run tallies (for the statistics print and tests).
int getStat_Run(const std::string& key);
int getStat_RunIncludingDeaths(const std::string& key);
int getStat_RunMaxWithoutDying(const std::string& key);

void printStat(const std::string& key);

}  // namespace gameStatsManager
