#pragma once
// The player's progress as it lives in "saveFile": the record and its JSON form.
// Every list counts from 1 in the game's own numbering (story level n, mode
// index i, flag i): element k of a JSON list, and key "k + 1" of its object
// form, holds number k + 1. In memory the same holds for the arrays below;
// a story level's entries are reached only through SaveData::level(n).
#include <array>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

constexpr int SAVE_VERSION = 3;
constexpr int NUM_LEVEL_SLOTS = 100;
constexpr int NUM_TOP_SCORES = 10;
constexpr int NUM_SCORE_MODES = 6;
constexpr int NUM_ACHIEVEMENT_FLAGS = 32;
constexpr int MAX_UNLOCKED_LEVEL = 51;
constexpr int NUM_CUTSCENE_FLAGS = 10;  // what an absent cutscene list stands for

// What the completing plays of a story level held.
struct CollectedData {
    std::array<int, 6> stars{};  // per letter: 0 not taken, 1 taken in red, 2 in blue
    int orb = 0;                 // 0 or 1
    bool operator==(const CollectedData&) const = default;
};

// One story level's entries of the per-level lists.
struct LevelRecord {
    int numDeaths = -1;       // -1 never completed, else the fewest deaths
    CollectedData collected;  // "collectedData"
};

struct SaveData {
    double version = SAVE_VERSION;
    int unlockedLevel = 0;  // 0..51
    std::array<std::array<int, NUM_TOP_SCORES>, NUM_SCORE_MODES> highScores{};  // highest first
    std::array<int, NUM_SCORE_MODES> modeRevealed{};
    std::array<int, NUM_CUTSCENE_FLAGS> cutscene{};  // flag i at element i - 1
    double totalDistance = 0;   // metres
    int totalDeaths = 0;
    std::array<int, NUM_ACHIEVEMENT_FLAGS> achievements{};  // analytics event sent
    bool rateItShown = false;
    // Keys this version of the game does not know: kept and written back.
    nlohmann::json extra = nlohmann::json::object();

    // The one way to a story level's slot: level n (1..100) is entry n of
    // "numDeaths" and "collectedData", their element n - 1. Nothing for any
    // other number (level 0, after the tutorial, keeps no record).
    LevelRecord* level(int n) { return n >= 1 && n <= NUM_LEVEL_SLOTS ? &levels_[n - 1] : nullptr; }
    const LevelRecord* level(int n) const { return n >= 1 && n <= NUM_LEVEL_SLOTS ? &levels_[n - 1] : nullptr; }
    // All slots, level 1 first (for the counts over every slot).
    const std::array<LevelRecord, NUM_LEVEL_SLOTS>& levels() const { return levels_; }

private:
    std::array<LevelRecord, NUM_LEVEL_SLOTS> levels_{};
};

namespace saveData {

// The defaults: what a first start and a reset give.
SaveData defaults();

// A decoded "saveFile" object that carries a numeric version of 3 or more.
// Each known key is checked on its own and only a bad key falls back: numbers
// are floored and clamped, lists padded or cut to their length, entries of the
// wrong type take the default, top tables are sorted highest first and then
// cut to the best ten. Unknown keys go to `extra`. Lists may also come as
// objects keyed "1", "2"... `lost` gets the name of every key where a value
// read was replaced, changed or dropped (what is absent or null and a list's
// order are no loss).
SaveData fromJson(const nlohmann::json& object, std::vector<std::string>* lost = nullptr);

// The whole record as one JSON object (unknown keys included).
nlohmann::json toJson(const SaveData& data);

// A completing play merged into its level's stored record, entry by entry, so
// a replay never takes progress back: a letter or the orb once taken stays
// taken (a letter taken again keeps the new play's colour), and the fewest
// deaths stay. Values outside their ranges are clamped.
void mergeCompletion(LevelRecord& stored, int deaths, const CollectedData& played);
CollectedData mergeCollected(const CollectedData& stored, const CollectedData& played);

}  // namespace saveData
