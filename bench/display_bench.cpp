// Display benchmark: 1,000 moving, rotating, alpha-blended sprites, updated
// and drawn with the software renderer into a 960x640 off-screen surface.
// Prints one JSON line per figure.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>
#include <SDL.h>
#include <SDL_image.h>
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

using namespace eng;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// The fraction is the time over the 60 Hz frame: 4.2 ms against 16.67 ms prints 0.252.
void figure(const std::string& name, int units, double ms) {
    std::printf("{\"bench\":\"display\",\"figure\":\"%s\",\"sprite_units\":%d,\"ms_per_frame\":%.3f,"
                "\"budget_fraction\":%.3f}\n",
                name.c_str(), units, ms, ms / kBudgetMs);
    std::fflush(stdout);
}

// A 4-frame sheet of cells of `units` base pixels, with its @2 variant.
bool makeSheet(const std::string& dir, int units) {
    const uint32_t colours[4] = {0xFFFF4040, 0xFF40A0FF, 0xFFFFFF40, 0xFF40FF80};
    for (int scale : {1, 2}) {
        // For 16 units the two passes draw cells of 16 and 32 pixels, so the files differ in
        // resolution but show the same picture.
        int cell = units * scale;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cell * 4, cell, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        // Zero is fully transparent in ARGB8888, so the eighth of a cell left round each square
        // blends as empty: a 32-pixel cell gets a 24-pixel square at offset 4.
        SDL_FillRect(s, nullptr, 0);
        for (int i = 0; i < 4; ++i) {
            SDL_Rect r{i * cell + cell / 8, cell / 8, cell * 3 / 4, cell * 3 / 4};
            SDL_FillRect(s, &r, colours[i]);
        }
        std::string base = dir + "/sheet" + std::to_string(units);
        std::string path = base + (scale == 1 ? ".png" : "@2.png");
        bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        if (!ok) return false;
    }
    return true;
}

// The rates are per second and are scaled by the frame's dt in the update.
struct Mover {
    SpritePtr sprite;
    double vx, vy, spin, frameRate;
};

// Runs the scene with sprites of `units` x `units` content units (before
// their random scale of 0.75 to 1.25); prints update, draw and the sum.
bool runScene(int units, bool all) {
    const int kSprites = 1000, kWarmup = 30, kFrames = 300;
    // Frames 1 to 4 of the grid, matching the four cells makeSheet draws; the name must match the
    // one it writes.
    auto set = std::make_shared<SpriteSet>(
        SpriteSheet::fromGrid("sheet" + std::to_string(units) + ".png", units, units), 1, 4);
    if (!set->sheet()->texture().valid()) return false;
    auto layer = display::newGroup();
    std::vector<Mover> movers;
    // A fixed seed gives every run the same scene, so figures can be compared. The top 24 bits of
    // the state over 2^24 give values from 0 up to, but not including, 1.
    uint32_t seed = 12345;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int i = 0; i < kSprites; ++i) {
        auto sp = display::newSprite(layer, set);
        sp->x = rnd() * 480;
        sp->y = rnd() * 320;
        sp->alpha = 0.3 + 0.7 * rnd();
        sp->xScale = sp->yScale = 0.75 + 0.5 * rnd();
        // Braced initialisers are evaluated left to right, which keeps the order of the random
        // draws fixed. Speeds fall within 100 units a second either way, frame rates between 5 and
        // 25.
        movers.push_back({sp, (rnd() - 0.5) * 200, (rnd() - 0.5) * 200, (rnd() - 0.5) * 360, 5 + rnd() * 20});
    }
    const double dt = 1.0 / 60.0;
    auto update = [&]() {
        for (auto& m : movers) {
            auto& s = *m.sprite;
            s.x += m.vx * dt;
            s.y += m.vy * dt;
            // The time step is constant, so the reversed velocity takes back the step that crossed
            // the edge on the next frame.
            if (s.x < 0 || s.x > 480) m.vx = -m.vx;
            if (s.y < 0 || s.y > 320) m.vy = -m.vy;
            s.rotation += m.spin * dt;
            double f = s.currentFrame() + m.frameRate * dt;
            // Frames count from 1, so 5 is one past the last: 5.2 wraps to 1.2. One subtraction is
            // enough, as a step is at most 25/60 of a frame.
            s.setCurrentFrame(f >= 5 ? f - 4 : f);
        }
    };
    // Untimed frames first, so the cost of first use stays out of the averages.
    for (int i = 0; i < kWarmup; ++i) {
        update();
        render::drawFrame();
    }
    double updateMs = 0, drawMs = 0;
    for (int i = 0; i < kFrames; ++i) {
        auto t0 = Clock::now();
        update();
        auto t1 = Clock::now();
        render::drawFrame();
        auto t2 = Clock::now();
        updateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        drawMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    if (all) {
        figure("sprites1000_update", units, updateMs / kFrames);
        figure("sprites1000_draw", units, drawMs / kFrames);
    }
    figure("sprites1000_update_draw", units, (updateMs + drawMs) / kFrames);
    // Captured after the timed loop, and only in the scene that prints all figures, so the second
    // scene does not overwrite the picture.
    if (const char* shot = std::getenv("KIVEXE_BENCH_SHOT"); shot && all) render::capture(shot);
    // Takes this scene's sprites off the stage, or the next scene would draw them too.
    layer->removeSelf();
    return true;
}

}  // namespace

int main() {
    const int W = 960, H = 640;
    std::string dir = test::makeTempDir("kivexe-bench");
    if (dir.empty() || !makeSheet(dir, 16) || !makeSheet(dir, 32)) {
        std::printf("{\"bench\":\"display\",\"error\":\"cannot write the sheets\"}\n");
        return 1;
    }
    files::setResourceRoot(dir);
    // Set before any sheet is loaded; 960x640 pixels over the 480x320 units the sprites move in is
    // two pixels a unit.
    textures::setContentScale(2);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        std::printf("{\"bench\":\"display\",\"error\":\"no software renderer\"}\n");
        return 1;
    }
    render::init(renderer, render::makeView(W, H, render::visibleAreaFor(double(W) / H)), surface);
    // 16-unit sprites are bullet- and particle-sized; 32-unit ones show how
    // the cost grows with the pixels filled.
    bool ok = runScene(16, true) && runScene(32, false);
    // Teardown runs from user to resource: the stage and the render module first, then the SDL
    // renderer, then the surface it draws into.
    display::clearStage();
    render::shutdown();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    test::removeTree(dir);
    return ok ? 0 : 1;
}
