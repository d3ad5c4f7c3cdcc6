// A story level's end: the frame loop's update (nothing drawn) of the frames
// in which story level 1 completes, its results open and the platform
// answers the dozen achievement reports, with the saves going to the files'
// writer as the game does it; then the same frames with every write waited
// for in the frame, as a frame loop that wrote its files itself would. The
// documents folder is on the disk, so each write syncs for real. She plays
// by herself and cannot die (the debug "Automated Test"); the save she
// starts from has five levels with every letter, the orb and no death, so
// the completion reports each counting achievement with progress to send.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/Harness.h"
#include "frame/main.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/achievementManager.h"
#include "services/gameState.h"
#include "services/menuDebug.h"
#include "services/saveData.h"
#include "services/spriteManager.h"

namespace {

constexpr double BUDGET_MS = 16.6667;

struct Run {
    double completionMs = 0;  // the frame the completion saves in
    double resultsMs = 0;     // the frame the results open in
    double worstEndMs = 0;    // the worst from the completion to 5 frames after the results
    double medianMs = 0;      // every frame of the level
};

Run play(bool waitInFrame) {
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        c.documents = eng::test::makeTempDir("kivexe-bench-levelend");
        return c;
    }()};
    nlohmann::json save = saveData::toJson(saveData::defaults());
    save["unlockedLevel"] = 1;
    for (int k = 20; k < 25; ++k) {
        save["numDeaths"][k] = 0;
        save["collectedData"][k] = {{"stars", {1, 2, 1, 2, 1, 2}}, {"orb", 1}};
    }
    std::ofstream(h.documents() + "/saveFile") << save.dump();
    eng::gamenet::useBackend(eng::gamenet::Backend::Local);
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    menuDebug::setAutoTest(true);
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeStory", 1));
    for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();

    Run out;
    std::vector<double> all;
    // The completion is the level's first save (she cannot die): the first
    // frame that hands a write over.
    bool completed = false;
    int afterResults = -1;
    for (int f = 0; f < 20000 && afterResults < 5; ++f) {
        const long batches = eng::files::writeStats().batches;
        const auto start = std::chrono::steady_clock::now();
        h.frame();
        if (waitInFrame) eng::files::waitWrites();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        all.push_back(ms);
        if (!completed && eng::files::writeStats().batches != batches) {
            completed = true;
            out.completionMs = ms;
        }
        if (completed) out.worstEndMs = std::max(out.worstEndMs, ms);
        if (afterResults >= 0) ++afterResults;
        else if (level::getState() == "results") afterResults = 0, out.resultsMs = ms;
    }
    eng::files::waitWrites();
    std::sort(all.begin(), all.end());
    out.medianMs = all.empty() ? 0 : all[all.size() / 2];
    if (afterResults < 0 || !completed) std::fprintf(stderr, "levelEnd_bench: the level never ended\n");

    menuDebug::setAutoTest(false);
    level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    levelManager::resetForTests();
    gameState::resetModule();
    achievementManager::resetModule();
    eng::test::removeTree(h.documents());
    return out;
}

void print(const char* name, const Run& r) {
    std::printf("{\"bench\":\"levelEnd\",\"case\":\"%s\",\"completion_frame_ms\":%.3f,\"results_frame_ms\":%.3f,"
                "\"worst_end_frame_ms\":%.3f,\"median_frame_ms\":%.3f,\"budget_fraction\":%.4f}\n",
                name, r.completionMs, r.resultsMs, r.worstEndMs, r.medianMs, r.worstEndMs / BUDGET_MS);
}

}  // namespace

int main() {
    print("writes off the frame loop", play(false));
    print("writes waited for in the frame", play(true));
    return 0;
}
