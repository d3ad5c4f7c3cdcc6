// Backgrounds benchmark: a level frame of the real level screen with each
// background behind it, ms per frame and as a share of the 16.67 ms budget.
//   bench_background_bench            headless software renderer, 960x640
//   bench_background_bench --window   the window's renderer (run it under a
//                                     virtual display where there is no GPU)
// Figures per background (medians of the frames): the level update, the whole
// draw, and the draw of the background alone (the same frame drawn with and
// without it). The window's draw is timed to the end of the renderer's work,
// without the present's wait for the display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <ctime>
#include <SDL.h>

#include "engine/App.h"
#include "engine/Display.h"
#include "engine/Renderer.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/spriteManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWidth = 960, kHeight = 640;

struct Case {
    const char* background;
    const char* mode;
    int level;  // 0 and up: a story level
};

using GlFinish = void (*)();
GlFinish glFinish = nullptr;

// One frame's drawing, timed to the end of the renderer's work (a GL
// renderer's commands finished), without the wait for the display in the
// present that follows.
double timedDraw() {
    auto t0 = Clock::now();
    eng::render::drawStage();
    SDL_RenderFlush(eng::render::renderer());
    if (glFinish) glFinish();
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    SDL_RenderPresent(eng::render::renderer());
    return took;
}

// The median of a run of frame times: a shared machine's stalls stay out of it.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// CPU time of the whole process (a software GL rasteriser's threads included),
// which a busy machine's waits do not inflate.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void figure(const char* renderer, const char* background, const char* what, double value) {
    std::printf("{\"bench\":\"background\",\"renderer\":\"%s\",\"background\":\"%s\",\"figure\":\"%s\","
                "\"ms_per_frame\":%.3f,\"budget_fraction\":%.3f}\n",
                renderer, background, what, value, value / kBudgetMs);
    std::fflush(stdout);
}

bool runCase(const Case& c, bool window) {
    eng::Config cfg;
    cfg.headless = !window;
    cfg.render = false;  // frames update only; the draw is timed here
    cfg.audio = false;
    cfg.seed = 1;
    cfg.width = kWidth;
    cfg.height = kHeight;
    if (!eng::app::init(cfg)) return false;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    if (!window) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!software) return false;
        eng::render::init(software, eng::render::makeView(kWidth, kHeight, eng::render::visibleAreaFor(1.5)), surface);
    }
    std::string rendererName = "software";
    if (window) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(eng::render::renderer(), &info) == 0) rendererName = std::string("window-") + info.name;
        if (rendererName.find("opengl") != std::string::npos)
            glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    }
    appMain::start();
    if (c.level >= 0)
        appMain::setStartRequest(ScreenRequest::level(c.mode, c.level));
    else
        appMain::setStartRequest(ScreenRequest::level(c.mode));
    bool ok = false;
    for (int i = 0; i < 3000 && !ok; ++i) {
        eng::app::runFrame();
        ok = level::getState().has_value();
    }
    if (ok) {
        // Into the level a little, so the scenery and the terrain are all in.
        for (int i = 0; i < 240; ++i) eng::app::runFrame();
        const int frames = window ? 300 : 200;
        std::vector<double> updateMs, drawMs;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            if (!window) eng::app::runFrame();  // a window's frames also wait for the next 60th
            auto t1 = Clock::now();
            drawMs.push_back(timedDraw());
            if (window) eng::app::runFrame();
            updateMs.push_back(ms(t0, t1));
        }
        // The same frame drawn over and over, first with the background, then
        // without it.
        eng::DisplayObject* bg = eng::display::findByName("background");
        double cpu = 0;
        auto drawn = [&](bool shown) {
            if (bg) bg->isVisible = shown;
            for (int i = 0; i < 10; ++i) timedDraw();
            std::vector<double> took;
            const double c0 = cpuMs();
            for (int i = 0; i < frames; ++i) took.push_back(timedDraw());
            cpu = (cpuMs() - c0) / frames;
            return median(took);
        };
        const double withMs = drawn(true);
        const double withCpu = cpu;
        const double withoutMs = drawn(false);
        const double withoutCpu = cpu;
        if (bg) bg->isVisible = true;
        const char* name = c.background;
        if (!window) figure(rendererName.c_str(), name, "level_update", median(updateMs));
        figure(rendererName.c_str(), name, "level_draw", median(drawMs));
        std::vector<double> frameMs;
        for (size_t i = 0; i < drawMs.size(); ++i) frameMs.push_back(updateMs[i] + drawMs[i]);
        if (!window) figure(rendererName.c_str(), name, "level_frame", median(frameMs));
        figure(rendererName.c_str(), name, "background_draw", withMs - withoutMs);
        figure(rendererName.c_str(), name, "background_draw_cpu", withCpu - withoutCpu);
        if (const char* dir = std::getenv("KIVEXE_BENCH_SHOTS"))
            eng::render::capture(std::string(dir) + "/" + name + (window ? "-window" : "-software") + ".png");
    } else {
        std::printf("{\"bench\":\"background\",\"background\":\"%s\",\"error\":\"the level did not start\"}\n",
                    c.background);
    }
    level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    levelManager::resetForTests();
    eng::display::clearStage();
    eng::app::shutdown();
    if (software) SDL_DestroyRenderer(software);
    if (surface) SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool window = argc > 1 && std::string(argv[1]) == "--window";
    const std::vector<Case> cases = {
        {"bgCityscape", "modeStory", 1},       {"bgCityscape+intro", "modeStory", 0},
        {"bgIndustrial", "modeStory", 11},     {"bgInnerIndustrial", "modeStory", 21},
        {"bgForest", "modeStory", 31},         {"bgAirport", "modeStory", 41},
        {"bgIntro", "modeTutorial", -1},
    };
    bool ok = true;
    const char* only = std::getenv("KIVEXE_BENCH_ONLY");  // one background by name
    for (const Case& c : cases)
        if (!only || std::string(only) == c.background) ok = runCase(c, window) && ok;
    return ok ? 0 : 1;
}
