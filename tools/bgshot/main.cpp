// bgshot OUTDIR: the level screen run headless through the real loading path
// for each background's level; three captures each (the level's start, 2,000
// units of run later, and just after a respawn) at three aspects, then one
// contact sheet per aspect: a row per background, the three moments across.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Display.h"
#include "engine/Harness.h"
#include "engine/Renderer.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/gameState.h"
#include "services/spriteManager.h"

namespace {

struct Case {
    const char* name;
    const char* mode;
    int level;  // a story level, or -1
};

struct Aspect {
    const char* name;
    int w, h;
};

bool inPlay() { return level::getState() == std::optional<std::string>("play"); }

// Frames until the predicate holds (at most n); answers whether it did.
template <class F>
bool until(F pred, int n) {
    for (int i = 0; i < n; ++i) {
        if (pred()) return true;
        eng::app::runFrame();
    }
    return pred();
}

bool shoot(const Case& c, const Aspect& a, const std::string& dir, std::vector<std::string>& shots) {
    eng::Config cfg;
    cfg.headless = true;
    cfg.audio = false;
    cfg.seed = 1;
    cfg.width = a.w;
    cfg.height = a.h;
    // A save of its own, never the player's; with the act intros seen, so the
    // levels that open an act show their background, not the intro's panels.
    const std::string docs = eng::test::makeTempDir("kivexe-bgshot");
    cfg.documents = docs;
    if (!eng::app::init(cfg)) return false;
    appMain::start();
    for (int i = 1; i <= 3; ++i) gameState::setCutsceneRevealed(i);
    appMain::setStartRequest(c.level >= 0 ? ScreenRequest::level(c.mode, c.level) : ScreenRequest::level(c.mode));
    const std::string base = dir + "/" + c.name + "-" + a.name;
    bool ok = until([] { return level::getState().has_value(); }, 3000);
    if (ok) {
        eng::app::runFrame();
        shots.push_back(base + "-start.png");
        ok = eng::render::capture(shots.back());
        // A story scene or the crane first: then her run begins.
        until(inPlay, 3000);
        Character* hero = level::getPlayer();
        const double x0 = hero->getBody().x;
        until([&] { return hero->getBody().x >= x0 + 2000; }, 3000);
        shots.push_back(base + "-2000.png");
        ok = eng::render::capture(shots.back()) && ok;
        if (!hero->isDead()) hero->killPlayer();
        until([&] { return hero->isDead(); }, 120);
        until([&] { return !hero->isDead() && inPlay(); }, 600);
        for (int i = 0; i < 3; ++i) eng::app::runFrame();
        shots.push_back(base + "-respawn.png");
        ok = eng::render::capture(shots.back()) && ok;
    }
    level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    levelManager::resetForTests();
    eng::display::clearStage();
    eng::app::shutdown();
    eng::test::removeTree(docs);
    return ok;
}

// A row per background, its three moments across, each scaled to 320 pixels high.
bool sheet(const std::vector<std::string>& shots, int perRow, const std::string& out) {
    const int cellH = 320, gap = 6;
    std::vector<SDL_Surface*> imgs;
    int cellW = 0;
    for (const auto& p : shots) {
        SDL_Surface* s = IMG_Load(p.c_str());
        imgs.push_back(s);
        if (s) cellW = std::max(cellW, s->w * cellH / s->h);
    }
    const int rows = (static_cast<int>(imgs.size()) + perRow - 1) / perRow;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, perRow * (cellW + gap) + gap, rows * (cellH + gap) + gap, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!dst) return false;
    SDL_FillRect(dst, nullptr, SDL_MapRGB(dst->format, 90, 90, 90));
    for (size_t i = 0; i < imgs.size(); ++i) {
        if (!imgs[i]) continue;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(imgs[i], SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Rect r{gap + static_cast<int>(i % perRow) * (cellW + gap), gap + static_cast<int>(i / perRow) * (cellH + gap),
                   s->w * cellH / s->h, cellH};
        SDL_BlitScaled(s, nullptr, dst, &r);
        SDL_FreeSurface(s);
        SDL_FreeSurface(imgs[i]);
    }
    const bool ok = IMG_SavePNG(dst, out.c_str()) == 0;
    SDL_FreeSurface(dst);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bgshot OUTDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<Case> cases = {
        {"cityscape-intro", "modeStory", 0}, {"cityscape", "modeStory", 1}, {"industrial", "modeStory", 11},
        {"innerIndustrial", "modeStory", 21}, {"forest", "modeStory", 31},  {"airport", "modeStory", 41},
        {"intro", "modeTutorial", -1},
    };
    const std::vector<Aspect> aspects = {{"3x2", 960, 640}, {"16x9", 1136, 640}, {"4x3", 960, 720}};
    bool ok = true;
    for (const Aspect& a : aspects) {
        std::vector<std::string> shots;
        for (const Case& c : cases) {
            if (!shoot(c, a, dir, shots)) {
                std::fprintf(stderr, "bgshot: %s at %s did not run through\n", c.name, a.name);
                ok = false;
            }
        }
        const std::string out = dir + "/sheet-" + a.name + ".png";
        ok = sheet(shots, 3, out) && ok;
        std::printf("%s: rows %s; columns start, +2000, respawn\n", out.c_str(),
                    "cityscape-intro, cityscape, industrial, innerIndustrial, forest, airport, intro");
    }
    return ok ? 0 : 1;
}
