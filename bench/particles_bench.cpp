// Particle benchmark: about 2,000 live smoke and fire particles, stepped and drawn
// with the software renderer into a 960x640 off-screen surface.
// Prints one JSON line per figure (ms per frame and the share of the
// 16.67 ms frame budget).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <SDL.h>
#include <SDL_image.h>
#include "engine/Clock.h"
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Particles.h"
#include "services/particleManager.h"
#include "engine/Random.h"
#include "engine/Renderer.h"

using namespace eng;
using Clock = std::chrono::steady_clock;
namespace pfx = eng::particles;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void figure(const std::string& name, size_t live, double ms) {
    std::printf("{\"bench\":\"particles\",\"figure\":\"%s\",\"live\":%zu,\"ms_per_frame\":%.3f,"
                "\"budget_fraction\":%.3f}\n",
                name.c_str(), live, ms, ms / kBudgetMs);
    std::fflush(stdout);
}

// A soft round blob of `px` pixels (and its @2 variant).
bool makeBlob(const std::string& path, const std::string& path2, int px) {
    for (int scale : {1, 2}) {
        int n = px * scale;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        auto* p = static_cast<uint32_t*>(s->pixels);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                double d = std::hypot(x - n / 2.0, y - n / 2.0) / (n / 2.0);
                uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d) * (1 - d));
                p[y * (s->pitch / 4) + x] = (a << 24) | 0xFFFFFF;
            }
        bool ok = IMG_SavePNG(s, (scale == 1 ? path : path2).c_str()) == 0;
        SDL_FreeSurface(s);
        if (!ok) return false;
    }
    return true;
}

// The game's "SmokeParticles" and "Fire" types, over the blob images made
// above: the live set is a steady state of births and deaths, at the sizes the
// game shows.
pfx::ParticleType smoke() {
    pfx::ParticleType t = particleManager::particleType("SmokeParticles");
    t.image = "smoke.png";
    return t;
}

pfx::ParticleType fire() {
    pfx::ParticleType t = particleManager::particleType("Fire");
    t.image = "fire.png";
    return t;
}

}  // namespace

int main() {
    const int W = 960, H = 640;
    std::string dir = test::makeTempDir("kivexe-pbench");
    if (dir.empty() || !makeBlob(dir + "/smoke.png", dir + "/smoke@2.png", 64) ||
        !makeBlob(dir + "/fire.png", dir + "/fire@2.png", 32)) {
        std::printf("{\"bench\":\"particles\",\"error\":\"cannot write the images\"}\n");
        return 1;
    }
    files::setResourceRoot(dir);
    textures::setContentScale(2);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::printf("{\"bench\":\"particles\",\"error\":\"no software renderer\"}\n");
        return 1;
    }
    render::init(renderer, render::makeView(W, H, render::visibleAreaFor(double(W) / H)), surface);
    clock::useVirtual(1000);
    rng::seed(1);

    pfx::init();
    pfx::defineType("Smoke", smoke());
    pfx::defineType("Fire", fire());
    // Ten smoke trails and ten fires spread over the screen; rates chosen so
    // that about 1,000 of each live at a time (smoke lives 3.5 s before its
    // alpha runs out, fire 1.17 s).
    for (int i = 0; i < 10; ++i) {
        std::string sn = "Smoke" + std::to_string(i), fn = "Fire" + std::to_string(i);
        pfx::defineEmitter(sn, 30 + 45 * i, 260, -20, true);
        pfx::attach(sn, "Smoke", 28.6, 9999, 0);
        pfx::defineEmitter(fn, 40 + 45 * i, 120, 0, true);
        pfx::attach(fn, "Fire", 85.7, 9999, 0);
        pfx::start(sn);
        pfx::start(fn);
    }
    // Full size (fill-bound in the software renderer), then the same count
    // at a fifth of the size (the per-particle cost).
    struct Run {
        const char* name;
        double scale;
    };
    size_t live = 0;
    for (Run run : {Run{"particles2000", 1.0}, Run{"particles2000_small", 0.2}}) {
        for (int i = 0; i < 10; ++i) {
            pfx::emitter("Smoke" + std::to_string(i))->scale = run.scale;
            pfx::emitter("Fire" + std::to_string(i))->scale = run.scale;
        }
        for (int i = 0; i < 300; ++i) {  // every particle born at this scale
            clock::advance(1000.0 / 60);
            pfx::step();
        }
        const int kWarmup = 30, kFrames = 200;
        for (int i = 0; i < kWarmup; ++i) {
            clock::advance(1000.0 / 60);
            pfx::step();
            render::drawFrame();
        }
        double stepMs = 0, drawMs = 0;
        for (int i = 0; i < kFrames; ++i) {
            clock::advance(1000.0 / 60);
            auto t0 = Clock::now();
            pfx::step();
            auto t1 = Clock::now();
            render::drawFrame();
            auto t2 = Clock::now();
            stepMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        live = pfx::liveCount();  // at the end; it hovers around 2,000
        std::string n = run.name;
        figure(n + "_step", live, stepMs / kFrames);
        figure(n + "_draw", live, drawMs / kFrames);
        figure(n + "_step_draw", live, (stepMs + drawMs) / kFrames);
        if (const char* shot = std::getenv("KIVEXE_BENCH_SHOT"); shot && run.scale == 1.0) render::capture(shot);
    }

    pfx::clear();
    display::clearStage();
    render::shutdown();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    test::removeTree(dir);
    return live > 1500 ? 0 : 1;
}
