#include "services/saveData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

using nlohmann::json;

namespace saveData {
namespace {

constexpr int MAX_COUNT = 1000000000;  // bound of any stored count or score
constexpr double MAX_DISTANCE = 1e12;  // metres

const std::set<std::string> KNOWN_KEYS = {
    "version", "unlockedLevel", "numDeaths", "collectedData", "highScores", "modeRevealed",
    "cutscene", "totalDistance", "totalDeaths", "achievements", "rateItShown"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The elements 0..length-1 of a list, nullptr where absent. A list may be a
// JSON array or an object keyed by the 1-based position ("2": 1), as sparse
// lists were written; anything else counts as an absent list.
std::vector<const json*> listOf(const json* value, size_t length) {
    std::vector<const json*> out(length, nullptr);
    if (!value) return out;
    if (value->is_array()) {
        for (size_t i = 0; i < length && i < value->size(); ++i) out[i] = &(*value)[i];
    } else if (value->is_object()) {
        for (auto it = value->begin(); it != value->end(); ++it) {
            const std::string& k = it.key();
            if (k.empty() || k.size() > 9 || !std::all_of(k.begin(), k.end(), isDigit)) continue;
            size_t pos = std::stoul(k);
            if (pos >= 1 && pos <= length) out[pos - 1] = &it.value();
        }
    }
    return out;
}

int wholeIn(const json* value, int lo, int hi, int fallback) {
    if (!value || !value->is_number()) return fallback;
    double v = std::floor(value->get<double>());
    if (!std::isfinite(v)) return fallback;
    return static_cast<int>(std::clamp(v, double(lo), double(hi)));
}

// A flag is set only when it is exactly 1; missing, null, 0 or anything else is unset.
int flagOf(const json* value) { return value && value->is_number() && value->get<double>() == 1 ? 1 : 0; }

const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

template <size_t N>
void readFlags(const json* value, std::array<int, N>& out) {
    auto items = listOf(value, N);
    for (size_t i = 0; i < N; ++i) out[i] = flagOf(items[i]);
}

CollectedData collectedOf(const json* value) {
    CollectedData c;
    if (!value || !value->is_object()) return c;
    auto stars = listOf(member(*value, "stars"), c.stars.size());
    for (size_t i = 0; i < c.stars.size(); ++i) c.stars[i] = wholeIn(stars[i], 0, 2, 0);
    c.orb = wholeIn(member(*value, "orb"), 0, 1, 0);
    return c;
}

json number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e15) return json(static_cast<long long>(v));
    return json(v);
}

}  // namespace

SaveData defaults() { return SaveData{}; }

SaveData fromJson(const json& object) {
    SaveData d;
    if (!object.is_object()) return d;
    if (const json* v = member(object, "version"); v && v->is_number()) d.version = v->get<double>();
    d.unlockedLevel = wholeIn(member(object, "unlockedLevel"), 0, MAX_UNLOCKED_LEVEL, 0);

    // Entry n of each per-level list is story level n.
    auto deaths = listOf(member(object, "numDeaths"), NUM_LEVEL_SLOTS);
    auto collected = listOf(member(object, "collectedData"), NUM_LEVEL_SLOTS);
    for (int n = 1; n <= NUM_LEVEL_SLOTS; ++n) {
        LevelRecord& slot = *d.level(n);
        slot.numDeaths = wholeIn(deaths[n - 1], -1, MAX_COUNT, -1);
        slot.collected = collectedOf(collected[n - 1]);
    }

    auto tables = listOf(member(object, "highScores"), NUM_SCORE_MODES);
    for (int m = 0; m < NUM_SCORE_MODES; ++m) {
        auto scores = listOf(tables[m], NUM_TOP_SCORES);
        auto& table = d.highScores[m];
        for (int k = 0; k < NUM_TOP_SCORES; ++k) table[k] = wholeIn(scores[k], 0, MAX_COUNT, 0);
        // The insertion of a new score and the locks read the first entry as the best.
        std::sort(table.begin(), table.end(), std::greater<int>());
    }

    readFlags(member(object, "modeRevealed"), d.modeRevealed);
    readFlags(member(object, "achievements"), d.achievements);

    // Absent or short, the reveal list reads as zeros in the gaps and is
    // written whole, ten entries, at the next save.
    readFlags(member(object, "cutscene"), d.cutscene);

    if (const json* v = member(object, "totalDistance"); v && v->is_number()) {
        d.totalDistance = std::clamp(v->get<double>(), 0.0, MAX_DISTANCE);
    }
    d.totalDeaths = wholeIn(member(object, "totalDeaths"), 0, MAX_COUNT, 0);
    if (const json* v = member(object, "rateItShown"); v && v->is_boolean()) d.rateItShown = v->get<bool>();

    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!KNOWN_KEYS.count(it.key())) d.extra[it.key()] = it.value();
    }
    return d;
}

json toJson(const SaveData& d) {
    json out = d.extra.is_object() ? d.extra : json::object();
    out["version"] = number(d.version);
    out["unlockedLevel"] = d.unlockedLevel;
    json deaths = json::array(), collected = json::array();
    for (int n = 1; n <= NUM_LEVEL_SLOTS; ++n) {
        const LevelRecord& slot = *d.level(n);
        deaths.push_back(slot.numDeaths);
        collected.push_back({{"stars", slot.collected.stars}, {"orb", slot.collected.orb}});
    }
    out["numDeaths"] = std::move(deaths);
    out["collectedData"] = std::move(collected);
    out["highScores"] = d.highScores;
    out["modeRevealed"] = d.modeRevealed;
    out["cutscene"] = d.cutscene;
    out["totalDistance"] = number(d.totalDistance);
    out["totalDeaths"] = d.totalDeaths;
    out["achievements"] = d.achievements;
    out["rateItShown"] = d.rateItShown;
    return out;
}

CollectedData mergeCollected(const CollectedData& stored, const CollectedData& played) {
    CollectedData out;
    for (size_t i = 0; i < out.stars.size(); ++i) {
        int now = std::clamp(played.stars[i], 0, 2);
        out.stars[i] = now != 0 ? now : std::clamp(stored.stars[i], 0, 2);
    }
    out.orb = std::max(std::clamp(stored.orb, 0, 1), std::clamp(played.orb, 0, 1));
    return out;
}

void mergeCompletion(LevelRecord& stored, int deaths, const CollectedData& played) {
    deaths = std::clamp(deaths, 0, MAX_COUNT);
    if (stored.numDeaths < 0 || deaths < stored.numDeaths) stored.numDeaths = deaths;
    stored.collected = mergeCollected(stored.collected, played);
}

}  // namespace saveData
