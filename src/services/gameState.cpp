/*
 * Keeps the player's record in memory and changes it as levels, endless runs, distance and deaths
 * are reported. Completions and scores first take a snapshot of the mode locks, then change the
 * record, so that notifyUnlocked can later compare the two and announce what opened. Most changes
 * queue a save of the whole record, while a few wait for the next save. The locks themselves are
 * not stored: they are worked out from the record at each question. The running level is reached
 * only through registered callbacks, which may be absent.
 */
#include "services/gameState.h"

#include <algorithm>
#include <cmath>
#include "engine/GameNet.h"
#include "frame/global.h"
#include "services/achievementManager.h"
#include "services/recordFile.h"

namespace gameState {
namespace {

// Also caps the death total. It fits an int, so a score clamped to it converts without overflow.
constexpr int MAX_SCORE = 1000000000;
constexpr int UNLOCK_DISTANCE = 2000;  // metres

// The locks of each mode, in MODES order: the mode whose best score must reach
// UNLOCK_DISTANCE, the count of levels with all six letters and the count of
// orbs (none where empty or 0).
struct LockRule {
    // Never null: getLockDistance reads the first character to tell whether there is a distance
    // lock.
    const char* distanceMode;
    int letters;
    int orbs;
};
constexpr std::array<LockRule, NUM_SCORE_MODES> LOCKS = {{
    {"", 0, 0},                 // modeRandom
    {"", 0, 8},                 // modeGravity
    {"modeRandom", 10, 0},      // modeRandomHard
    {"", 20, 16},               // modeSpeed
    {"", 30, 24},               // modeSwitch
    {"modeRandomHard", 40, 0},  // modeRandomInsane
}};

constexpr std::array<const char*, NUM_SCORE_MODES> LEADERBOARDS = {
    "LEADERBOARD_RANDOM", "LEADERBOARD_GRAVITY", "LEADERBOARD_RANDOM_HARD",
    "LEADERBOARD_SPEED",  "LEADERBOARD_SWITCH",  "LEADERBOARD_RANDOM_INSANE"};

// modeRandom has no lock, yet starts marked as locked. Completing level 0 takes no snapshot, so a
// notifyUnlocked after it still finds this mark and announces modeRandom.
constexpr std::array<bool, NUM_SCORE_MODES> FIRST_SNAPSHOT = {true, false, false, false, false, false};

SaveData save;
RecordFile file("saveFile");
int lastLevelPlayed = 1;
std::string lastOtherMode = "modeRandom";
std::array<bool, NUM_SCORE_MODES> lockSnapshot = FIRST_SNAPSHOT;
LevelLink link;

bool inGame() { return !link.isInGame || link.isInGame(); }

// 0-based position in MODES, or -1.
int modePos(const std::string& mode) {
    // An unknown name has index 7, which becomes -1 here instead of a position past the end of the
    // tables.
    int i = getModeIndex(mode);
    return i <= NUM_SCORE_MODES ? i - 1 : -1;
}

}  // namespace

// ---- files -------------------------------------------------------------

void loadGame() {
    achievementManager::init();
    save = saveData::defaults();
    if (auto value = file.read()) {
        // Three outcomes follow: a record without a numeric version is given up, an older one
        // yields its unlocked level, and one of the current version or above is read in full. With
        // no file the defaults set above stand.
        auto version = value->is_object() ? value->find("version") : value->end();
        if (!value->is_object() || version == value->end() || !version->is_number()) {
            // Nothing in it can be used: keep the file for recovery, start afresh.
            file.lost({}, true);
        } else if (version->get<double>() < SAVE_VERSION) {
            // An older format: only the unlocked level carries over.
            save.unlockedLevel = saveData::fromJson(*value).unlockedLevel;
        } else {
            std::vector<std::string> lost;
            save = saveData::fromJson(*value, &lost);
            file.lost(lost);
        }
    }
    lastLevelPlayed = save.unlockedLevel;
}

namespace {
// The saves the game makes as it goes: on the disk after the frame, off the
// frame loop, one write a frame however many changes it made.
void queueSave() {
    // The value in memory is floored too, so play goes on from the number that is written: 1520.75
    // becomes 1520 in both.
    save.totalDistance = std::floor(save.totalDistance);
    file.write(saveData::toJson(save), &save.extra);
}
}  // namespace

bool saveGame() {
    save.totalDistance = std::floor(save.totalDistance);
    return file.writeAndWait(saveData::toJson(save), &save.extra);
}

void resetSaveData() { save = saveData::defaults(); }

void unlockAll() {
    save.unlockedLevel = MAX_UNLOCKED_LEVEL;
    // Every letter and the orb are set on 50 levels, which exceeds the largest needs in LOCKS (40
    // and 24); with the best scores raised below, every mode opens.
    for (int n = 1; n <= 50; ++n) *save.level(n) = LevelRecord{0, CollectedData{{2, 1, 2, 1, 2, 1}, 1}};
    // A best score above the unlock distance stays; the table stays sorted.
    for (auto& table : save.highScores) table[0] = std::max(table[0], UNLOCK_DISTANCE);
}

void skipTutorial() {
    if (save.unlockedLevel == 0) save.unlockedLevel = 1;
}

SaveData& data() { return save; }

// ---- progress ----------------------------------------------------------

void setLevelComplete(int n, int deaths, const CollectedData& collected) {
    if (n < 0 || n > NUM_LEVEL_SLOTS) return;
    if (n == 0) {
        // Replaying the level after the tutorial never takes progress back.
        save.unlockedLevel = std::max(save.unlockedLevel, 1);
        queueSave();
        return;
    }
    // The snapshot must come before the merge. Taken after it, a mode opened by this completion
    // would already count as open and get no banner.
    setUnlocked();
    save.unlockedLevel = std::max(save.unlockedLevel, std::min(n + 1, MAX_UNLOCKED_LEVEL));
    // A replay merges into what is stored: it never takes a letter, the orb
    // or a better death count back.
    saveData::mergeCompletion(*save.level(n), deaths, collected);
    queueSave();
    achievementManager::levelComplete(n);
}

void setHighScore(const std::string& mode, double score) {
    setUnlocked();
    int pos = modePos(mode);
    if (pos < 0) return;  // only the six endless modes keep tables
    // The clamp precedes the cast because converting a double outside the int range is undefined.
    // A NaN or infinite score counts as 0.
    int s = std::isfinite(score) ? static_cast<int>(std::clamp(std::floor(score), double(-MAX_SCORE), double(MAX_SCORE))) : 0;
    auto& table = save.highScores[pos];
    // Works up from the lowest place, moving each smaller score down one and writing the new one
    // in its place. With 90, 70, 50 at the top, 80 ends up between 90 and 70 and the last entry
    // drops out. An equal score stops the loop, so the newcomer goes below it; one not above the
    // last entry changes nothing, but is still submitted.
    for (int k = NUM_TOP_SCORES - 1; k >= 0 && table[k] < s; --k) {
        if (k + 1 < NUM_TOP_SCORES) table[k + 1] = table[k];
        table[k] = s;
    }
    eng::gamenet::submitScore(LEADERBOARDS[pos], s);
    achievementManager::checkEndScore(s);
    queueSave();
}

const std::array<int, NUM_TOP_SCORES>* getHighScores(const std::string& mode) {
    int pos = modePos(mode);
    return pos < 0 ? nullptr : &save.highScores[pos];
}

int getModeIndex(const std::string& mode) {
    for (int i = 0; i < NUM_SCORE_MODES; ++i) {
        if (mode == global::MODES[i]) return i + 1;
    }
    return NUM_SCORE_MODES + 1;
}

int getUnlockedLevel() { return save.unlockedLevel; }
void setUnlockedLevel(int n) { save.unlockedLevel = std::clamp(n, 0, MAX_UNLOCKED_LEVEL); }
int getNumDeaths(int n) {
    const LevelRecord* slot = save.level(n);
    return slot ? slot->numDeaths : -1;
}

CollectedData* getCollectedData(int n) {
    LevelRecord* slot = save.level(n);
    return slot ? &slot->collected : nullptr;
}

int getNumCompleteStars() {
    const auto& all = save.levels();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const LevelRecord& r) {
        return std::none_of(r.collected.stars.begin(), r.collected.stars.end(), [](int s) { return s == 0; });
    }));
}

int getNumOrbs() {
    const auto& all = save.levels();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const LevelRecord& r) { return r.collected.orb > 0; }));
}

// Levels never completed hold -1, so a count of 0 deaths can only come from a completed level.
int getNumFlawless() {
    const auto& all = save.levels();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const LevelRecord& r) { return r.numDeaths == 0; }));
}

// The comparison is strict: with level 5 unlocked, levels 1 to 4 show their collectables and level
// 5 does not.
bool showCollectables() { return link.getLevelNum && link.getLevelNum() < save.unlockedLevel; }

int getLastLevelPlayed() { return lastLevelPlayed; }
void setLastLevelPlayed(int n) { lastLevelPlayed = n; }
const std::string& getLastOtherMode() { return lastOtherMode; }
void setLastOtherMode(const std::string& mode) { lastOtherMode = mode; }

void addDistance(double metres) {
    // A single NaN added to the total would remain in every later sum, so such values are dropped
    // first.
    if (!inGame() || !std::isfinite(metres)) return;
    save.totalDistance = std::clamp(save.totalDistance + metres, 0.0, 1e12);
    achievementManager::checkDistance(save.totalDistance);
}

void addDeath() {
    if (!inGame()) return;
    if (save.totalDeaths < MAX_SCORE) ++save.totalDeaths;
    achievementManager::checkDeath(save.totalDeaths);
    queueSave();
}

// The tables are sorted, so the first entry is enough. A run that ended at 0 does not count as
// played, since it never enters a table of zeros.
bool hasPlayedAllModes() {
    return std::all_of(save.highScores.begin(), save.highScores.end(), [](const auto& t) { return t[0] != 0; });
}

bool isAchievementUnlocked(int index) {
    return index >= 1 && index <= NUM_ACHIEVEMENT_FLAGS && save.achievements[index - 1] == 1;
}

void unlockAchievement(int index) {
    if (index >= 1 && index <= NUM_ACHIEVEMENT_FLAGS) save.achievements[index - 1] = 1;
}

void setRateItShown() {
    save.rateItShown = true;
    queueSave();
}

bool hasShownRateIt() { return save.rateItShown; }

void printLevelStats() {}

// ---- unlock rules and reveal flags -------------------------------------

std::optional<DistanceLock> getLockDistance(const std::string& mode) {
    int pos = modePos(mode);
    if (pos < 0 || !*LOCKS[pos].distanceMode) return std::nullopt;
    return DistanceLock{LOCKS[pos].distanceMode, UNLOCK_DISTANCE};
}

std::optional<int> getLockKivexe(const std::string& mode) {
    int pos = modePos(mode);
    if (pos < 0 || LOCKS[pos].letters == 0) return std::nullopt;
    return LOCKS[pos].letters;
}

std::optional<int> getLockSpecial(const std::string& mode) {
    int pos = modePos(mode);
    if (pos < 0 || LOCKS[pos].orbs == 0) return std::nullopt;
    return LOCKS[pos].orbs;
}

bool isLockedByDistance(const std::string& mode) {
    auto lock = getLockDistance(mode);
    if (!lock) return false;
    const auto* scores = getHighScores(lock->mode);
    // Reaching the distance exactly opens the mode: a best of 1999 keeps modeRandomHard locked,
    // 2000 does not.
    return !scores || (*scores)[0] < lock->distance;
}

bool isLockedByKivexe(const std::string& mode) {
    auto lock = getLockKivexe(mode);
    return lock && getNumCompleteStars() < *lock;
}

bool isLockedBySpecial(const std::string& mode) {
    auto lock = getLockSpecial(mode);
    return lock && getNumOrbs() < *lock;
}

// Every lock a mode has must be met: modeSpeed needs both 20 full letter sets and 16 orbs.
bool isLocked(const std::string& mode) {
    return isLockedByDistance(mode) || isLockedByKivexe(mode) || isLockedBySpecial(mode);
}

void setUnlocked() {
    for (int i = 0; i < NUM_SCORE_MODES; ++i) lockSnapshot[i] = isLocked(global::MODES[i]);
}

// The snapshot is left as it is, so a second call before the next setUnlocked shows the same
// banners again.
void notifyUnlocked() {
    for (int i = 0; i < NUM_SCORE_MODES; ++i) {
        if (lockSnapshot[i] && !isLocked(global::MODES[i]) && link.showUnlockBanner) {
            link.showUnlockBanner(std::string("Mode Unlocked: ") + global::MODE_NAMES[i]);
        }
    }
}

void hideUnlocked() {
    if (link.hideUnlockBanner) link.hideUnlockBanner();
}

bool isModeRevealed(int i) {
    // The first mode counts as revealed whatever its stored flag says, so resetting the record
    // cannot hide it.
    if (i == 1) return true;
    return i >= 1 && i <= NUM_SCORE_MODES && save.modeRevealed[i - 1] == 1;
}

void setModeRevealed(int i) {
    if (i < 1 || i > NUM_SCORE_MODES) return;
    save.modeRevealed[i - 1] = 1;
    queueSave();
}

bool isCutsceneRevealed(int i) { return i >= 1 && i <= NUM_CUTSCENE_FLAGS && save.cutscene[i - 1] == 1; }

void setCutsceneRevealed(int i) {
    if (i < 1 || i > NUM_CUTSCENE_FLAGS) return;
    save.cutscene[i - 1] = 1;
    queueSave();
}

// Empty fields are skipped, so a callback can be replaced here but not removed; only resetModule
// clears them. Whatever a registered callback captures must therefore stay valid until then.
void setLevelLink(const LevelLink& l) {
    if (l.isInGame) link.isInGame = l.isInGame;
    if (l.getLevelNum) link.getLevelNum = l.getLevelNum;
    if (l.showUnlockBanner) link.showUnlockBanner = l.showUnlockBanner;
    if (l.hideUnlockBanner) link.hideUnlockBanner = l.hideUnlockBanner;
}

void resetModule() {
    save = saveData::defaults();
    file.reset();
    lastLevelPlayed = 1;
    lastOtherMode = "modeRandom";
    lockSnapshot = FIRST_SNAPSHOT;
    link = {};
}

}  // namespace gameState
