/*
 * Adds amounts up per key and answers the sums as whole numbers. addStat raises every tally except
 * the committed ones, which grow only when setCheckpoint moves the pending amount into them;
 * resetCheckpoint drops that amount and ends the streaks behind the maxima. The tallies live in
 * one table for the whole program, and startLevel, startSession and resetSaveData each clear their
 * own span of it. startLevel also drops what is pending, so amounts meant for the run and all-time
 * totals need a checkpoint before it.
 */
#include "services/gameStatsManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include "engine/Log.h"

namespace gameStatsManager {
namespace {

constexpr std::array<const char*, 6> KEYS = {"deaths", "coins", "bombs", "colorSwitch", "distance", "jumps"};

struct Tallies {
    double pending = 0;
    double levelCommitted = 0, levelSinceDeath = 0, levelInclDeaths = 0, levelMax = 0;
    double runCommitted = 0, runSinceDeath = 0, runInclDeaths = 0, runMax = 0;
    double allCommitted = 0, allInclDeaths = 0, allMax = 0;
};

std::array<Tallies, KEYS.size()> tallies;

// The index ties the two arrays together: a key's tallies sit at its position in KEYS. An unknown
// key gives nullptr, which makes addStat and printStat do nothing and the getters answer 0.
Tallies* find(const std::string& key) {
    for (size_t i = 0; i < KEYS.size(); ++i) {
        if (key == KEYS[i]) return &tallies[i];
    }
    return nullptr;
}

// Rounding is done on the finished sum, so fractions add up first: 0.75 committed and 0.5 pending
// read as 1.
int floorOf(double v) { return static_cast<int>(std::floor(v)); }

template <class F>
int read(const std::string& key, F field) {
    const Tallies* t = find(key);
    return t ? floorOf(field(*t)) : 0;
}

}  // namespace

void init() { tallies.fill(Tallies{}); }

void addStat(const std::string& key, double amount) {
    Tallies* t = find(key);
    if (!t) return;
    t->pending += amount;
    t->levelSinceDeath += amount;
    t->levelInclDeaths += amount;
    t->allInclDeaths += amount;
    t->runSinceDeath += amount;
    t->runInclDeaths += amount;
    t->levelMax = std::max(t->levelMax, t->levelSinceDeath);
    t->runMax = std::max(t->runMax, t->runSinceDeath);
    // The all-time maximum has no streak of its own; it follows the run's, which startLevel leaves
    // running across levels.
    t->allMax = std::max(t->allMax, t->runSinceDeath);
}

void setCheckpoint() {
    for (Tallies& t : tallies) {
        t.levelCommitted += t.pending;
        t.runCommitted += t.pending;
        t.allCommitted += t.pending;
        t.pending = 0;
    }
}

// After 5 coins, a checkpoint and 2 more, this leaves 5 committed, while the tallies including
// deaths and the maxima stay at 7.
void resetCheckpoint() {
    for (Tallies& t : tallies) {
        t.pending = 0;
        t.levelSinceDeath = 0;
        t.runSinceDeath = 0;
    }
}

void startLevel() {
    for (Tallies& t : tallies) {
        t.levelCommitted = 0;
        t.pending = 0;
        t.levelSinceDeath = 0;
        t.levelInclDeaths = 0;
        t.levelMax = 0;
    }
}

void startSession() {
    for (Tallies& t : tallies) {
        t.runCommitted = 0;
        t.runSinceDeath = 0;
        t.runInclDeaths = 0;
        t.runMax = 0;
    }
}

void exitGame() {}

void resetSaveData() {
    for (Tallies& t : tallies) {
        t.allCommitted = 0;
        t.allInclDeaths = 0;
        t.allMax = 0;
    }
}

// Counts the pending amount in, unlike getStat_Run and getStat_AllTime, which move only at a
// checkpoint.
int getStat_CurrentLevel(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.levelCommitted + t.pending; });
}
int getStat_CurrentLevelIncludingDeaths(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.levelInclDeaths; });
}
int getStat_MaxLevelWithoutDying(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.levelMax; });
}
int getStat_AllTime(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.allCommitted; });
}
int getStat_AllTimeIncludingDeaths(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.allInclDeaths; });
}
int getStat_AllTimeMaxWithoutDying(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.allMax; });
}
int getStat_Run(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.runCommitted; });
}
int getStat_RunIncludingDeaths(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.runInclDeaths; });
}
int getStat_RunMaxWithoutDying(const std::string& key) {
    return read(key, [](const Tallies& t) { return t.runMax; });
}

void printStat(const std::string& key) {
    const Tallies* t = find(key);
    if (!t) return;
    eng::log::print(key + " level " + std::to_string(floorOf(t->levelCommitted + t->pending)) + " (" +
                    std::to_string(floorOf(t->levelInclDeaths)) + " with deaths, max " +
                    std::to_string(floorOf(t->levelMax)) + "), run " + std::to_string(floorOf(t->runCommitted)) +
                    ", all time " + std::to_string(floorOf(t->allCommitted)));
}

}  // namespace gameStatsManager
