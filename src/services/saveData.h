#pragma once
// The player's progress as it lives in "saveFile": the record and its JSON form.
// Lists are 1-based in the game's own numbering (story level n, mode index i,
// flag i); in memory and in JSON element k holds number k + 1, except the
// per-level lists, whose element n is story level n (0..99).
#include <array>
#include <vector>
#include <nlohmann/json.hpp>

constexpr int SAVE_VERSION = 3;
constexpr int NUM_LEVEL_SLOTS = 100;
constexpr int NUM_TOP_SCORES = 10;
constexpr int NUM_SCORE_MODES = 6;
constexpr int NUM_ACHIEVEMENT_FLAGS = 32;
constexpr int MAX_UNLOCKED_LEVEL = 51;
constexpr int NUM_CUTSCENE_FLAGS = 10;  // what an absent cutscene list stands for

// What the last completing play of a story level held.
struct CollectedData {
    std::array<int, 6> stars{};  // per letter: 0 not taken, 1 taken in red, 2 in blue
    int orb = 0;                 // 0 or 1
    bool operator==(const CollectedData&) const = default;
};

struct SaveData {
    double version = SAVE_VERSION;
    int unlockedLevel = 0;  // 0..51
    std::array<int, NUM_LEVEL_SLOTS> numDeaths;  // -1 never completed, else fewest deaths
    std::array<CollectedData, NUM_LEVEL_SLOTS> collectedData{};
    std::array<std::array<int, NUM_TOP_SCORES>, NUM_SCORE_MODES> highScores{};  // highest first
    std::array<int, NUM_SCORE_MODES> modeRevealed{};
    std::vector<int> cutscene;  // flag i at element i - 1; dense, 0 in the gaps
    double totalDistance = 0;   // metres
    int totalDeaths = 0;
    std::array<int, NUM_ACHIEVEMENT_FLAGS> achievements{};  // analytics event sent
    bool rateItShown = false;
    // Keys this version of the game does not know: kept and written back.
    nlohmann::json extra = nlohmann::json::object();

    SaveData() { numDeaths.fill(-1); }
};

namespace saveData {

// The defaults: what a first start and a reset give.
SaveData defaults();

// A decoded "saveFile" object that carries a numeric version of 3 or more.
// Each known key is checked on its own and only a bad key falls back: numbers
// are floored and clamped, lists padded or cut to their length, entries of the
// wrong type take the default, top tables are kept sorted highest first.
// Unknown keys go to `extra`. Lists may also come as objects keyed "1", "2"...
SaveData fromJson(const nlohmann::json& object);

// The whole record as one JSON object (unknown keys included).
nlohmann::json toJson(const SaveData& data);

}  // namespace saveData
