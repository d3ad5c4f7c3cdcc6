/*
 * Turns the lines of a text table into two lookups, from index to value and from text to index.
 * Both lookups and size go through init first, so the table is read on first use. A reload empties
 * and refills both containers together, which keeps them in step.
 */
#include "level/namesManager.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>
#include "engine/Files.h"
#include "engine/Log.h"

namespace namesManager {
namespace {
const char* kPath = "data/names.dat";

bool loaded = false;
std::vector<MapValue> names;                    // index n at names[n - 1]
std::unordered_map<std::string, int> indices;   // name -> last line

// Whole numbers below 1e15 keep all their digits, where %.14g would round a 15-digit one.
// Fractions, NaN and infinities take the snprintf path.
std::string formatIndex(double index) {
    if (std::isfinite(index) && index == std::floor(index) && std::fabs(index) < 1e15)
        return std::to_string(static_cast<long long>(index));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", index);
    return buf;
}
}  // namespace

void reload() {
    // Set before the read, so that a missing file is not tried again at every lookup.
    loaded = true;
    names.clear();
    indices.clear();
    auto lines = eng::files::readLines(kPath, eng::files::Root::Resource);
    if (!lines) {
        // Without the table every index reads as the empty name and builds nothing.
        eng::log::print(std::string("ERROR: ") + kPath + " not found");
        return;
    }
    names.reserve(lines->size());
    for (size_t i = 0; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (line == "true")
            names.emplace_back(true);
        else if (line == "false")
            names.emplace_back(false);
        else
            names.emplace_back(line);
        // Keyed by the raw text, so "true" is found here although names holds a boolean.
        indices[line] = static_cast<int>(i + 1);
    }
}

void init() {
    if (!loaded) reload();
}

MapValue getName(double index) {
    init();
    if (index >= 1 && index <= static_cast<double>(names.size()) && index == std::floor(index))
        return names[static_cast<size_t>(index) - 1];
    eng::log::print("ERROR: " + formatIndex(index) + " not found");
    return std::string();
}

int getNameIndex(const std::string& name) {
    init();
    auto it = indices.find(name);
    if (it != indices.end()) return it->second;
    eng::log::print("ERROR: " + name + " not found");
    return -99;
}

int size() {
    init();
    return static_cast<int>(names.size());
}

}  // namespace namesManager
