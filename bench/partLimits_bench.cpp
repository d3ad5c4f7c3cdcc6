// A level part at the limits of what a part may hold: as many records as a
// part may have, every one a block overlapping the others on screen. Prints
// the milliseconds one frame takes while the heroine runs over them, for the
// level's update alone and with the software renderer of the headless run.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "level/partLimits.h"
#include "services/spriteManager.h"

namespace {

double msPerFrame(const std::string& root, bool render) {
    auto config = eng::test::Harness::defaultConfig();
    config.render = render;
    eng::test::Harness h(config);
    eng::files::setResourceRoot(root);
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeTest"));
    for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
    h.frames(30);  // the part's blocks come into range and are built
    constexpr int kFrames = 300;
    auto start = std::chrono::steady_clock::now();
    h.frames(kFrames);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    const size_t active = level::activeObjects().size();
    if (active < static_cast<size_t>(partLimits::MAX_RECORDS)) std::fprintf(stderr, "only %zu objects active\n", active);
    level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    levelManager::resetForTests();
    return ms;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kivexe_limits_bench_" + std::to_string(::getpid()));
    fs::create_directories(root / "maps");
    fs::create_directories(root / "data");
    std::ofstream(root / "data/names.dat") << "Body\nCheckpoint\nTrigger\n";
    // The first part: ground under her, then every other record a block
    // 512 by 128 units (map values doubled) over the first screen.
    {
        std::ofstream part(root / "maps/nextLevel.map");
        part << "100,20\n1,0,480,3200,160\n";
        for (int i = 1; i < partLimits::MAX_RECORDS; ++i)
            part << "1," << 400 + (i % 50) * 4 << "," << 100 + (i % 40) * 4 << ",512,128\n";
    }
    for (const char* p : {"maps/nextLevelLoop.map", "maps/end.map"}) std::ofstream(root / p) << "50,20\n1,0,480,1600,160\n";

    const double update = msPerFrame(root.string(), false);
    const double drawn = msPerFrame(root.string(), true);
    fs::remove_all(root);
    std::printf("{\"bench\":\"partLimits\",\"figure\":\"ms_per_frame_update\",\"value\":%.3f,\"records\":%d,"
                "\"budget_fraction\":%.3f}\n",
                update, partLimits::MAX_RECORDS, update / 16.667);
    std::printf("{\"bench\":\"partLimits\",\"figure\":\"ms_per_frame_software_render\",\"value\":%.3f,\"records\":%d,"
                "\"budget_fraction\":%.3f}\n",
                drawn, partLimits::MAX_RECORDS, drawn / 16.667);
    return 0;
}
