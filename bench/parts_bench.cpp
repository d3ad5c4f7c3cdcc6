// Parse and build 1,000 level parts of 60 records each: microseconds per part
// and per record, one JSON line per figure.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include "engine/Files.h"
#include "engine/Log.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"

namespace {
class Plain : public LevelObject {
public:
    using LevelObject::LevelObject;
};

constexpr int kParts = 1000;
constexpr int kRecords = 60;
}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("kivexe_parts_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "data");
    fs::create_directories(root / "maps" / "bench");
    {
        std::ofstream names(root / "data" / "names.dat");
        for (const char* n : {"Body", "Laser", "Turret", "Coin", "polarity", "red", "blue", "angle", "length",
                              "offMask", "onMask", "switchMask", "direction", "left", "right", "rotation"})
            names << n << "\n";
    }
    // A mix like the game's parts: terrain, coloured hazards with name keys,
    // halved lengths and mask keys.
    const char* kinds[] = {"1,%d,560,320,80",
                           "2,%d,200,32,32,5,6,8,90,9,400",
                           "3,%d,120,32,32,5,7,8,-45,10,4",
                           "4,%d,300,24,24,11,2",
                           "2,%d,100,32,32,5,7,13,14,12,8,16,30"};
    for (int p = 0; p < kParts; ++p) {
        std::ofstream f(root / "maps" / "bench" / (std::to_string(p) + ".map"));
        f << "60,20\n";
        for (int r = 0; r < kRecords; ++r) {
            char line[128];
            std::snprintf(line, sizeof line, kinds[r % 5], r * 32);
            f << line << "\n";
        }
    }
    eng::files::setResourceRoot(root.string());
    namesManager::reload();
    for (const char* t : {"Body", "Laser", "Turret", "Coin"})
        objectFactory::registerType(t, [](const MapRecord& r) { return std::make_unique<Plain>(r); });
    mapLoader::resetState();
    objectFactory::clear();

    size_t built = 0;
    auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < kParts; ++p) {
        // Masks vary as in the endless modes; a quarter of the parts are switched.
        std::string name = "maps/bench/" + std::to_string(p) + ".map:" + std::to_string(p % 32) + (p % 4 ? "" : ":switch");
        mapLoader::loadNextMap(name);
        built += objectFactory::pending().size();
        objectFactory::clear();  // the level frees its objects as it goes
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    fs::remove_all(root);

    // The level reads at most one part per frame.
    std::printf("{\"bench\":\"parts\",\"figure\":\"us_per_part\",\"value\":%.3f,\"parts\":%d,\"records_per_part\":%d,"
                "\"budget_fraction\":%.5f}\n",
                us / kParts, kParts, kRecords, us / kParts / 16667.0);
    std::printf("{\"bench\":\"parts\",\"figure\":\"us_per_record\",\"value\":%.4f,\"records\":%d,\"objects_built\":%zu}\n",
                us / (kParts * kRecords), kParts * kRecords, built);
    return 0;
}
