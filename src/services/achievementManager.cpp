/*
 * Turns game events into achievement progress and passes it to the game network and analytics. The
 * level, score, death and distance hooks test their rules and all end in unlockAchievement, which
 * consults the cache to drop reports that bring nothing new. Challenge flags and the checkpoint
 * streak are module state: startLevel clears the flags, the setters raise them during play, and
 * levelComplete reads them, so that order matters. The cache is filled by local reports, by the
 * list loaded after login and by the network's answers.
 */
#include "services/achievementManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include "engine/Events.h"
#include "engine/GameNet.h"
#include "engine/ServiceSettings.h"
#include "services/gameState.h"

namespace achievementManager {
namespace {

// Index order: position k holds index k + 1, the position of the achievement's
// analytics flag in the save data.
const std::array<std::string, 32> IDS = {
    "ID_STORY_1",      "ID_STORY_2",          "ID_STORY_3",     "ID_STORY_4",       "ID_STORY_5",
    "ID_KIVEXE_10",    "ID_KIVEXE_25",        "ID_KIVEXE_50",   "ID_SPECIAL_10",    "ID_SPECIAL_25",
    "ID_SPECIAL_50",   "ID_FLAWLESS_10",      "ID_FLAWLESS_25", "ID_FLAWLESS_50",   "ID_ANY_MODE_DISTANCE",
    "ID_ANY_MODE_COINS", "ID_RANDOM",         "ID_GRAVITY",     "ID_RANDOM_HARD",   "ID_SPEED",
    "ID_SWITCH",       "ID_RANDOM_INSANE",    "ID_MARATHON",    "ID_ULTRAMARATHON", "ID_LEVEL_2",
    "ID_LEVEL_5",      "ID_LEVEL_12",         "ID_LEVEL_15",    "ID_IMMATURE",      "ID_NUM_DEATHS",
    "ID_PLAYED_ALL_MODES", "ID_NUM_CHECKPOINTS"};

constexpr double NUM_DEATHS_GOAL = 500;
constexpr int CHECKPOINT_STREAK = 20;
constexpr double MARATHON_METRES = 42195;
constexpr double ULTRAMARATHON_METRES = 100000;
constexpr double ANY_MODE_COINS = 500;
constexpr double ANY_MODE_DISTANCE = 1000;
constexpr double MODE_COINS = 1000;
constexpr double MODE_DISTANCE = 4000;
constexpr int IMMATURE_SCORE = 69;

// The count-based achievements reported at every story completion, in order:
// which count, and the count that completes it.
enum class Count { Letters, Orbs, Flawless };
struct CountRule {
    const char* id;
    Count count;
    int goal;
};
// Several goals share one count, so a single completion can advance three entries. The strings
// must match IDS exactly, because unlockAchievement drops an id it cannot find there.
constexpr std::array<CountRule, 9> COUNT_RULES = {{
    {"ID_KIVEXE_10", Count::Letters, 10},   {"ID_KIVEXE_25", Count::Letters, 25},
    {"ID_KIVEXE_50", Count::Letters, 50},   {"ID_SPECIAL_10", Count::Orbs, 10},
    {"ID_SPECIAL_25", Count::Orbs, 25},     {"ID_SPECIAL_50", Count::Orbs, 50},
    {"ID_FLAWLESS_10", Count::Flawless, 10}, {"ID_FLAWLESS_25", Count::Flawless, 25},
    {"ID_FLAWLESS_50", Count::Flawless, 50},
}};

// The endless modes' own achievements: mode, score that completes it, id.
struct ModeRule {
    const char* mode;
    double score;
    const char* id;
};
constexpr std::array<ModeRule, 6> MODE_RULES = {{
    {"modeRandom", MODE_DISTANCE, "ID_RANDOM"},
    {"modeRandomHard", MODE_DISTANCE, "ID_RANDOM_HARD"},
    {"modeSpeed", MODE_DISTANCE, "ID_SPEED"},
    {"modeRandomInsane", MODE_DISTANCE, "ID_RANDOM_INSANE"},
    {"modeGravity", MODE_COINS, "ID_GRAVITY"},
    {"modeSwitch", MODE_COINS, "ID_SWITCH"},
}};

// What this run knows of each achievement. It lives in memory only, whereas the flags that limit
// analytics events are kept by gameState.
std::map<std::string, CacheEntry> cache;
bool bombTouched = false, colorSwitched = false, switchedOutsideWheel = false, slowedDown = false;

// The challenge levels: finished without what breaks the flag.
struct ChallengeRule {
    int level;
    const char* id;
    // A pointer to the live flag, so the constant table sees the flag's value at the moment of the
    // check.
    const bool* broken;
};
constexpr std::array<ChallengeRule, 4> CHALLENGES{{
    {2, "ID_LEVEL_2", &slowedDown},
    {5, "ID_LEVEL_5", &colorSwitched},
    {12, "ID_LEVEL_12", &bombTouched},
    {15, "ID_LEVEL_15", &switchedOutsideWheel},
}};

const ChallengeRule* challengeOf(int n) {
    for (const ChallengeRule& c : CHALLENGES)
        if (c.level == n) return &c;
    return nullptr;
}

// What the heroine reports by name, and the flag it breaks.
struct HeroineFlag {
    const char* name;
    bool* flag;
};
constexpr std::array<HeroineFlag, 3> HEROINE_FLAGS{{
    {"switchedColor", &colorSwitched},
    {"slowedDown", &slowedDown},
    {"outsideWheel", &switchedOutsideWheel},
}};
int streak = 0;
int systemListener = 0;

// The first completion for this save data sends one analytics event.
void reportCompletion(const std::string& id) {
    // unlockAchievement has already rejected unknown ids, so the index is 1 to 32 here. The flag
    // is separate from the cache, so emptying the cache does not cause a second event.
    int index = getAchievementIndex(id);
    if (gameState::isAchievementUnlocked(index)) return;
    eng::analytics::logEvent(id);
    gameState::unlockAchievement(index);
}

// count / goal as a percentage; exact whenever the quotient is a whole number.
double percentOf(double count, double goal) { return count * 100 / goal; }

int wholePercent(double pct) {
    // Flooring keeps 99.9 at 99, so rounding alone cannot make an achievement look finished. The
    // finite check comes first because converting NaN to int is undefined.
    return std::isfinite(pct) ? static_cast<int>(std::clamp(std::floor(pct), 0.0, 100.0)) : 0;
}

void onAchievementList(const eng::gamenet::AchievementStates& list) {
    // Only the listed ids are overwritten; entries the list does not mention stay as they are.
    for (const auto& [id, state] : list) cache[id] = CacheEntry{state.completed, wholePercent(state.percent)};
}

// Sends the progress; the platform's answer, when it comes, replaces the
// cached entry (and may set it back, after which it is judged afresh).
void send(const std::string& id, std::optional<double> percent) {
    // The id is captured by value because the answer may arrive after the caller's string is gone.
    eng::gamenet::unlockAchievement(id, percent, true, [id](bool completed, double pct) {
        cache[id] = CacheEntry{completed, wholePercent(pct)};
    });
}

}  // namespace

void init() {
    // One listener, also when the engine was brought up afresh since.
    if (systemListener) eng::events::removeSystemListener(systemListener);
    systemListener = eng::events::addSystemListener([](const std::string& type) {
        return type == "applicationStart" && applicationStart();
    });
}

bool applicationStart() {
    eng::gamenet::init("gamecenter");
    eng::gamenet::login([](bool ok) {
        // The stored states are requested only after a successful login. Without them the cache
        // starts empty and progress is judged from zero.
        if (ok) eng::gamenet::loadAchievementStates(onAchievementList);
    });
    eng::analytics::init(eng::serviceSettings::get("analyticsKey"));
    return true;
}

void startGame() {
    startLevel();
    streak = 0;
}

void startLevel() { bombTouched = colorSwitched = switchedOutsideWheel = slowedDown = false; }

void restartLevel() { streak = 0; }

void levelComplete(int n) {
    // Levels 10, 20, 30, 40 and 50 map to the first five entries of IDS, so those must stay in
    // front and in order. Level 30 gives IDS[2], which is ID_STORY_3.
    if (n > 0 && n % 10 == 0 && n <= 50) unlockAchievement(IDS[n / 10 - 1]);
    // The order must match the enumerators of Count, whose integer value is the index into this
    // array.
    const int counts[] = {gameState::getNumCompleteStars(), gameState::getNumOrbs(), gameState::getNumFlawless()};
    // All nine rules are reported each time. With 5 letters the goals of 10, 25 and 50 give 50, 20
    // and 10 percent.
    for (const CountRule& r : COUNT_RULES) unlockAchievement(r.id, percentOf(counts[int(r.count)], r.goal));
    if (const ChallengeRule* c = challengeOf(n); c && !*c->broken) unlockAchievement(c->id);
    // Finishing a level counts as one more checkpoint in the streak.
    checkCheckpoint();
}

void checkCurrentScore(const std::string& mode, double score) {
    if (mode == "modeStory") return;
    bool coins = mode == "modeGravity" || mode == "modeSwitch";
    // Gravity and switch scores are compared as coins; every other mode except story is compared
    // as distance.
    if (coins ? score >= ANY_MODE_COINS : score >= ANY_MODE_DISTANCE) {
        unlockAchievement(coins ? "ID_ANY_MODE_COINS" : "ID_ANY_MODE_DISTANCE");
    }
    for (const ModeRule& r : MODE_RULES) {
        // Once an id is completed in the cache, the repeated call returns early, so a score that
        // stays above the goal does not send again.
        if (mode == r.mode && score >= r.score) unlockAchievement(r.id);
    }
}

void checkEndScore(double score) {
    if (score == IMMATURE_SCORE) unlockAchievement("ID_IMMATURE");
    if (gameState::hasPlayedAllModes()) unlockAchievement("ID_PLAYED_ALL_MODES");
}

void checkDeath(int lifetimeDeaths) {
    unlockAchievement("ID_NUM_DEATHS", percentOf(lifetimeDeaths, NUM_DEATHS_GOAL));
    streak = 0;
}

void checkCheckpoint() {
    ++streak;
    // The streak goes on past 20, and the completed cache entry absorbs the later calls.
    if (streak >= CHECKPOINT_STREAK) unlockAchievement("ID_NUM_CHECKPOINTS");
}

void checkDistance(double lifetimeMetres) {
    // The same distance feeds both goals: 21097.5 metres gives 50 percent of the first and, after
    // flooring, 21 percent of the second.
    unlockAchievement("ID_MARATHON", percentOf(lifetimeMetres, MARATHON_METRES));
    unlockAchievement("ID_ULTRAMARATHON", percentOf(lifetimeMetres, ULTRAMARATHON_METRES));
}

bool challengeKept(int n) {
    const ChallengeRule* c = challengeOf(n);
    // Short-circuiting on a null rule makes levels without a challenge answer true.
    return !c || !*c->broken;
}

std::string challengeId(int n) {
    const ChallengeRule* c = challengeOf(n);
    return c ? c->id : "";
}

void setHeroineFlag(const std::string& flag) {
    for (const HeroineFlag& f : HEROINE_FLAGS)
        if (flag == f.name) *f.flag = true;
}

void setSlowedDown() { slowedDown = true; }
void setSwitchedColor() { colorSwitched = true; }
void setOutsideWheel() { switchedOutsideWheel = true; }
void setTouchedBomb() { bombTouched = true; }

void unlockAchievement(const std::string& id, std::optional<double> percent) {
    // Unknown ids leave here before the cache is touched, so no entry is created for them.
    if (getAchievementIndex(id) < 0) return;
    // The first report creates an entry that is not completed and stands at 0 percent. A std::map
    // reference stays valid when other ids are inserted.
    CacheEntry& entry = cache[id];
    if (entry.completed) return;
    if (percent) {
        double v = std::isfinite(*percent) ? std::floor(*percent) : 0;
        int p = static_cast<int>(std::clamp(v, 0.0, 100.0));
        // Only a floored 100 completes: 49 of 50 is 98 percent and goes out as progress, if it
        // beats the cached figure. A first report of 0 percent is not sent, because 0 does not
        // exceed the new entry's 0.
        if (p == 100) {
            reportCompletion(id);
            send(id, p);
            entry.completed = true;
        } else if (p > entry.percent) {
            send(id, p);
        }
        entry.percent = p;
    } else {
        // Without a percentage the achievement is complete at once, and the network gets no number
        // either.
        reportCompletion(id);
        send(id, std::nullopt);
        entry.completed = true;
        entry.percent = 100;
    }
}

int getAchievementIndex(const std::string& id) {
    auto it = std::find(IDS.begin(), IDS.end(), id);
    return it == IDS.end() ? -1 : static_cast<int>(it - IDS.begin()) + 1;
}

const std::string& getAchievementId(int index) {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::string none;
    return index >= 1 && index <= int(IDS.size()) ? IDS[index - 1] : none;
}

void resetAchievements() {
    eng::gamenet::resetAchievements();
    // With the cache empty, achievements can be reported again. The analytics flags in gameState
    // are not touched here.
    cache.clear();
}

std::optional<CacheEntry> cached(const std::string& id) {
    auto it = cache.find(id);
    if (it == cache.end()) return std::nullopt;
    return it->second;
}

int checkpointStreak() { return streak; }

void resetModule() {
    cache.clear();
    // startGame clears the challenge flags and the streak; the system listener stays registered.
    startGame();
}

}  // namespace achievementManager
