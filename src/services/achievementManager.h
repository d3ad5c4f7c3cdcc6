#pragma once
// achievementManager: the 32 achievements, the rules that give their progress,
// and the conversation with the game network about them. Progress is sent only
// when it has risen; the first completion for the current save data also sends
// one analytics event named by the achievement id.
#include <optional>
#include <string>

namespace achievementManager {

// Listens for the application-start event (login to the game network, start
// of analytics). Called at start-up by the save data's load; a later call
// replaces the listener.
void init();
// What the application-start event does; answers handled.
bool applicationStart();

// Level hooks.
void startGame();     // level screen init: startLevel, streak := 0
void startLevel();    // each start of a level's statistics: challenge flags cleared
void restartLevel();  // streak := 0
void levelComplete(int n);  // story level n (1 and up)
void checkCurrentScore(const std::string& mode, double score);  // every frame from the HUD
void checkEndScore(double score);  // endless end score (floored)
void checkDeath(int lifetimeDeaths);
void checkCheckpoint();
void checkDistance(double lifetimeMetres);
// The challenge levels (2, 5, 12, 15): whether n's rule is still kept since
// the level's statistics started (true for any other level), and the id its
// completion unlocks (empty for any other).
bool challengeKept(int n);
std::string challengeId(int n);
// A flag the heroine reports by name ("switchedColor", "slowedDown",
// "outsideWheel"); any other name is ignored.
void setHeroineFlag(const std::string& flag);
void setSlowedDown();
void setSwitchedColor();
void setOutsideWheel();
void setTouchedBomb();

// Reports an achievement with a percentage (floored, clamped to 0..100) or,
// without one, as complete.
void unlockAchievement(const std::string& id, std::optional<double> percent = std::nullopt);
// 1..32, or -1 for an id not in the table.
int getAchievementIndex(const std::string& id);
// The id of index 1..32; empty outside.
const std::string& getAchievementId(int index);
// Asks the game network to reset the player's achievements and empties the cache.
void resetAchievements();

// The cached state of an id, as far as this run knows it.
struct CacheEntry {
    bool completed = false;
    int percent = 0;
};
std::optional<CacheEntry> cached(const std::string& id);
int checkpointStreak();

// Back to a fresh run (cache, flags and streak); for tests.
void resetModule();

}  // namespace achievementManager
