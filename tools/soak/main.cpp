// soak: one headless run through the real frame loop that plays story levels
// 1 to 50 and the six endless modes back to back, lap after lap, with the
// heroine playing by herself ("Automated Test": she jumps by herself and
// cannot die), until the asked game time has passed. Every 600 frames it
// prints one JSON line with the resident memory and the texture memory; at
// the end of each lap, the lap's peak figures; at the end, the count of
// "object not freed" lines. Exit 1 when a lap after the second peaks above
// the second (by more than 1 %: the allocator takes memory in steps of a few
// megabytes and gives it back when it likes), or a leak line was printed.
//   soak [--minutes 60] [--level-frames 900] [--endless-frames 900]
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/menuDebug.h"

namespace {

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

struct Segment {
    ScreenRequest request;
    int frames;
    std::string name;
};

}  // namespace

int main(int argc, char** argv) {
    double minutes = 60;
    int levelFrames = 900, endlessFrames = 900;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--minutes") minutes = std::atof(argv[i + 1]);
        else if (a == "--level-frames") levelFrames = std::atoi(argv[i + 1]);
        else if (a == "--endless-frames") endlessFrames = std::atoi(argv[i + 1]);
    }
    const long totalFrames = static_cast<long>(minutes * 60 * 60);

    std::vector<Segment> lap;
    for (int n = 1; n <= 50; ++n) lap.push_back({ScreenRequest::level("modeStory", n), levelFrames, "story " + std::to_string(n)});
    for (const char* m : {"modeRandom", "modeGravity", "modeRandomHard", "modeSpeed", "modeSwitch", "modeRandomInsane"})
        lap.push_back({ScreenRequest::level(m), endlessFrames, m});

    auto config = eng::test::Harness::defaultConfig();
    config.width = 480;  // one pixel per unit: the drawing is not what is measured
    config.height = 320;
    eng::test::Harness h(config);
    eng::files::setResourceRoot(KIVEXE_DEFAULT_RESOURCE_DIR);
    menuDebug::setAutoTest(true);
    eng::log::startCapture();
    appMain::start();

    long frame = 0;
    int laps = 0;
    std::vector<std::pair<long, double>> lapPeaks;  // resident KB, texture MB: each lap's highest
    std::pair<long, double> peak{0, 0};
    auto sample = [&](const std::string& where) {
        peak.first = std::max(peak.first, residentKb());
        peak.second = std::max(peak.second, eng::native::textureMemoryUsed() / 1048576.0);
        std::printf("{\"soak\":\"memory\",\"frame\":%ld,\"gameMinutes\":%.1f,\"residentKb\":%ld,\"textureMb\":%.2f,"
                    "\"at\":\"%s\"}\n",
                    frame, frame / 3600.0, residentKb(), eng::native::textureMemoryUsed() / 1048576.0, where.c_str());
        std::fflush(stdout);
    };
    while (frame < totalFrames) {
        for (const Segment& s : lap) {
            appMain::setStartRequest(s.request);
            for (int i = 0; i < s.frames && frame < totalFrames; ++i) {
                h.frame();
                ++frame;
                if (frame % 600 == 0) sample(s.name);
            }
            if (frame >= totalFrames) break;
        }
        ++laps;
        // Each lap ends in the menu, so the figures compare like with like.
        appMain::setStartRequest(ScreenRequest::menu());
        h.frames(200);
        frame += 200;
        lapPeaks.push_back(peak);
        std::printf("{\"soak\":\"lap\",\"lap\":%d,\"frame\":%ld,\"residentKb\":%ld,\"textureMb\":%.2f,"
                    "\"peakResidentKb\":%ld,\"peakTextureMb\":%.2f}\n",
                    laps, frame, residentKb(), eng::native::textureMemoryUsed() / 1048576.0, peak.first, peak.second);
        peak = {0, 0};
        std::fflush(stdout);
    }
    appMain::stop();
    int leakLines = 0;
    for (const std::string& l : eng::log::stopCapture()) leakLines += l.find("object not freed") != std::string::npos;

    // Flat: no lap after the second peaks above the second.
    bool grew = false;
    for (size_t i = 2; i < lapPeaks.size(); ++i)
        grew = grew || lapPeaks[i].first > lapPeaks[1].first * 1.01 || lapPeaks[i].second > lapPeaks[1].second * 1.01;
    std::printf("{\"soak\":\"end\",\"frames\":%ld,\"gameMinutes\":%.1f,\"laps\":%d,\"leakLines\":%d,\"grew\":%s}\n", frame,
                frame / 3600.0, laps, leakLines, grew ? "true" : "false");
    return grew || leakLines > 0 ? 1 : 0;
}
