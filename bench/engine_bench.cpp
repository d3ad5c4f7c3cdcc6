// Engine loop benchmark: frames per second of a headless run that draws
// nothing (input, timers, tweens, frame listeners, trace hooks), one JSON line
// per figure with the fraction of the 16.67 ms frame budget.
#include <chrono>
#include <cstdio>

#include "engine/App.h"
#include "engine/Events.h"
#include "engine/Harness.h"

int main() {
    using Clock = std::chrono::steady_clock;
    const double budgetMs = 1000.0 / 60.0;
    eng::Config cfg = eng::test::Harness::defaultConfig();
    cfg.render = false;
    eng::test::Harness h(cfg);
    long listenerCalls = 0;
    eng::events::addFrameListener([&] { ++listenerCalls; });
    h.frames(1000);  // warm up
    const int frames = 200000;
    auto t0 = Clock::now();
    h.frames(frames);
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    double perFrame = ms / frames;
    std::printf(
        "{\"bench\":\"engine_empty_frame\",\"frames\":%d,\"fps\":%.0f,\"ms_per_frame\":%.6f,\"budget_fraction\":%.7f}\n",
        frames, 1000.0 / perFrame, perFrame, perFrame / budgetMs);

    // The same with drawing on: clearing and presenting a 960x640 software surface.
    eng::test::Harness d;
    d.frames(10);
    const int drawn = 500;
    t0 = Clock::now();
    d.frames(drawn);
    ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    perFrame = ms / drawn;
    std::printf(
        "{\"bench\":\"engine_empty_frame_drawn_960x640\",\"frames\":%d,\"fps\":%.0f,\"ms_per_frame\":%.6f,"
        "\"budget_fraction\":%.7f}\n",
        drawn, 1000.0 / perFrame, perFrame, perFrame / budgetMs);
    return listenerCalls > 0 ? 0 : 1;
}
