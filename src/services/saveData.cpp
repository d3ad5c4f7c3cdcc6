#include "services/saveData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;

namespace saveData {
namespace {

constexpr int MAX_COUNT = 1000000000;  // bound of any stored count or score
constexpr double MAX_DISTANCE = 1e12;  // metres

const std::set<std::string> KNOWN_KEYS = {
    "version", "unlockedLevel", "numDeaths", "collectedData", "highScores", "modeRevealed",
    "cutscene", "totalDistance", "totalDeaths", "achievements", "rateItShown"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What one read could not keep: the names of the keys where a value read
// was replaced by its default, changed to fit, or dropped.
struct Losses {
    std::vector<std::string>* names = nullptr;
    void add(const std::string& key) const {
        if (names && std::find(names->begin(), names->end(), key) == names->end()) names->push_back(key);
    }
};

// The elements of a list by position from 0, nullptr where absent. A list
// may be a JSON array or an object keyed by the 1-based position ("2": 1), as
// sparse lists were written; anything else counts as an absent list (a
// loss, unless it is null). Elements at positions from `length` on, and keys
// that are not positions, come back in `beyond`.
std::vector<const json*> listOf(const json* value, size_t length, std::vector<const json*>* beyond, bool* wrongType) {
    std::vector<const json*> out(length, nullptr);
    *wrongType = false;
    if (!value || value->is_null()) return out;
    if (value->is_array()) {
        for (size_t i = 0; i < value->size(); ++i) {
            if (i < length) out[i] = &(*value)[i];
            else beyond->push_back(&(*value)[i]);
        }
    } else if (value->is_object()) {
        for (auto it = value->begin(); it != value->end(); ++it) {
            const std::string& k = it.key();
            bool position = !k.empty() && k.size() <= 9 && std::all_of(k.begin(), k.end(), isDigit);
            size_t pos = position ? std::stoul(k) : 0;
            if (pos >= 1 && pos <= length) out[pos - 1] = &it.value();
            else beyond->push_back(&it.value());
        }
    } else {
        *wrongType = true;
    }
    return out;
}

// A whole number in lo..hi; anything else read is a loss and gives the
// nearest whole number in range (a number) or the fallback.
int wholeIn(const json* value, int lo, int hi, int fallback, bool* loss) {
    if (!value || value->is_null()) return fallback;
    if (!value->is_number()) {
        *loss = true;
        return fallback;
    }
    double raw = value->get<double>();
    double v = std::floor(raw);
    if (!std::isfinite(v)) {
        *loss = true;
        return fallback;
    }
    if (v != raw || v < lo || v > hi) *loss = true;
    return static_cast<int>(std::clamp(v, double(lo), double(hi)));
}

// A flag is set only when it is exactly 1; missing, null and 0 are unset, and
// anything else read is a loss.
int flagOf(const json* value, bool* loss) {
    if (!value || value->is_null()) return 0;
    if (value->is_number() && (value->get<double>() == 1 || value->get<double>() == 0)) return value->get<double>() == 1;
    *loss = true;
    return 0;
}

const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A list of `length` entries read with `entry`; entries beyond it are a loss
// unless they read as the default without one.
template <class T, class Entry>
std::vector<T> readList(const json* value, size_t length, const T& empty, Entry entry, bool* loss) {
    std::vector<const json*> beyond;
    bool wrong = false;
    auto items = listOf(value, length, &beyond, &wrong);
    if (wrong) *loss = true;
    std::vector<T> out(length);
    for (size_t i = 0; i < length; ++i) out[i] = entry(items[i], loss);
    for (const json* b : beyond) {
        bool lostHere = false;
        if (!(entry(b, &lostHere) == empty) || lostHere) *loss = true;
    }
    return out;
}

template <size_t N>
void readFlags(const json* value, std::array<int, N>& out, bool* loss) {
    auto flags = readList<int>(value, N, 0, flagOf, loss);
    std::copy(flags.begin(), flags.end(), out.begin());
}

CollectedData collectedOf(const json* value, bool* loss) {
    CollectedData c;
    if (!value || value->is_null()) return c;
    if (!value->is_object()) {
        *loss = true;
        return c;
    }
    auto star = [](const json* v, bool* l) { return wholeIn(v, 0, 2, 0, l); };
    auto stars = readList<int>(member(*value, "stars"), c.stars.size(), 0, star, loss);
    std::copy(stars.begin(), stars.end(), c.stars.begin());
    c.orb = wholeIn(member(*value, "orb"), 0, 1, 0, loss);
    for (auto it = value->begin(); it != value->end(); ++it)
        if (it.key() != "stars" && it.key() != "orb") *loss = true;
    return c;
}

json number(double v) {
    if (v == std::floor(v) && std::fabs(v) < 9e15) return json(static_cast<long long>(v));
    return json(v);
}

}  // namespace

SaveData defaults() { return SaveData{}; }

SaveData fromJson(const json& object, std::vector<std::string>* lost) {
    SaveData d;
    if (!object.is_object()) return d;
    const Losses losses{lost};
    // Each key read on its own: a loss in one names that key and leaves the others.
    auto readKey = [&](const char* key, auto read) {
        bool loss = false;
        read(member(object, key), &loss);
        if (loss) losses.add(key);
    };
    if (const json* v = member(object, "version"); v && v->is_number()) d.version = v->get<double>();
    readKey("unlockedLevel", [&](const json* v, bool* loss) { d.unlockedLevel = wholeIn(v, 0, MAX_UNLOCKED_LEVEL, 0, loss); });

    // Entry n of each per-level list is story level n.
    readKey("numDeaths", [&](const json* v, bool* loss) {
        auto deaths = readList<int>(v, NUM_LEVEL_SLOTS, -1, [](const json* e, bool* l) { return wholeIn(e, -1, MAX_COUNT, -1, l); }, loss);
        for (int n = 1; n <= NUM_LEVEL_SLOTS; ++n) d.level(n)->numDeaths = deaths[n - 1];
    });
    readKey("collectedData", [&](const json* v, bool* loss) {
        auto collected = readList<CollectedData>(v, NUM_LEVEL_SLOTS, CollectedData{}, collectedOf, loss);
        for (int n = 1; n <= NUM_LEVEL_SLOTS; ++n) d.level(n)->collected = collected[n - 1];
    });

    readKey("highScores", [&](const json* v, bool* loss) {
        // Every score of a table is read before it is sorted and cut to the
        // best ten, so a long table keeps its best.
        using Table = std::vector<int>;
        auto table = [](const json* t, bool* l) {
            std::vector<const json*> beyond;
            bool wrong = false;
            auto items = listOf(t, 0, &beyond, &wrong);
            if (wrong) *l = true;
            Table scores;
            for (const json* e : beyond) scores.push_back(wholeIn(e, 0, MAX_COUNT, 0, l));
            // The insertion of a new score and the locks read the first entry as the best.
            std::sort(scores.begin(), scores.end(), std::greater<int>());
            for (size_t k = NUM_TOP_SCORES; k < scores.size(); ++k)
                if (scores[k] != 0) *l = true;
            scores.resize(NUM_TOP_SCORES, 0);
            return scores;
        };
        auto tables = readList<Table>(v, NUM_SCORE_MODES, Table(NUM_TOP_SCORES, 0), table, loss);
        for (int m = 0; m < NUM_SCORE_MODES; ++m) std::copy(tables[m].begin(), tables[m].end(), d.highScores[m].begin());
    });

    readKey("modeRevealed", [&](const json* v, bool* loss) { readFlags(v, d.modeRevealed, loss); });
    readKey("achievements", [&](const json* v, bool* loss) { readFlags(v, d.achievements, loss); });
    // Absent or short, the reveal list reads as zeros in the gaps and is
    // written whole, ten entries, at the next save.
    readKey("cutscene", [&](const json* v, bool* loss) { readFlags(v, d.cutscene, loss); });

    readKey("totalDistance", [&](const json* v, bool* loss) {
        if (!v || v->is_null()) return;
        double m = v->is_number() ? v->get<double>() : 0;
        if (!v->is_number() || !(m >= 0 && m <= MAX_DISTANCE)) *loss = true;
        d.totalDistance = std::isfinite(m) ? std::clamp(m, 0.0, MAX_DISTANCE) : 0;
    });
    readKey("totalDeaths", [&](const json* v, bool* loss) { d.totalDeaths = wholeIn(v, 0, MAX_COUNT, 0, loss); });
    readKey("rateItShown", [&](const json* v, bool* loss) {
        if (!v || v->is_null()) return;
        if (v->is_boolean()) d.rateItShown = v->get<bool>();
        else *loss = true;
    });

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
