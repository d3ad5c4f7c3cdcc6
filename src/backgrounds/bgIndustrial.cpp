/*
 * Scrolls an industrial yard of four wrapping layers over a backdrop, with a black cover below the
 * fence line. init builds the scene from the layer and piece tables and takes both snapshots;
 * update then steps it, and the other scene calls save, restore or clear it. The module object
 * carries these functions together with the preload list.
 */
#include "backgrounds/bgIndustrial.h"
#include <vector>

#include "frame/global.h"

namespace bgIndustrial {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/industrial/OuterIndustrial_BKG.jpg",
    "sprites/bg/industrial/OI_treeline.png",
    "sprites/bg/industrial/OI_sec1.png",
    "sprites/bg/industrial/OI_sec2.png",
    "sprites/bg/industrial/OI_sec3.png",
    "sprites/bg/industrial/OI_sec4.png",
    "sprites/bg/industrial/OI_fence.png",
};

Parallax scene;

// The advances of a layer have to add up to its wrap width in init: for layer 3, 500 + 800 + 300 +
// 180 + 600 = 2380. The second treeline has no advance, as no piece follows it in its layer, but
// the width still counts 613.4 for it.
const PieceRow kPieces[] = {
    {"sprites/bg/industrial/OI_treeline.png", 614.4, 87, 1, 613.4},
    {"sprites/bg/industrial/OI_treeline.png", 614.4, 87, 1, std::nullopt},
    {"sprites/bg/industrial/OI_sec3.png", 417.5, 216, 2, 417.5},
    {"sprites/bg/industrial/OI_sec4.png", 413, 244, 2, 413},
    {"sprites/bg/industrial/OI_sec2.png", 230.5, 209.5, 2, 230.5},
    {"sprites/bg/industrial/OI_sec1.png", 144.5, 352, 3, 500},
    {"sprites/bg/industrial/OI_sec1.png", 144.5, 352, 3, 800},
    {"sprites/bg/industrial/OI_sec1.png", 144.5, 352, 3, 300},
    {"sprites/bg/industrial/OI_sec1.png", 144.5, 352, 3, 180},
    {"sprites/bg/industrial/OI_sec1.png", 144.5, 352, 3, 600},
    {"sprites/bg/industrial/OI_fence.png", 345.5, 49.5, 4, 345.5},
    {"sprites/bg/industrial/OI_fence.png", 345.5, 49.5, 4, 345.5},
    {"sprites/bg/industrial/OI_fence.png", 345.5, 49.5, 4, 345.5},
};

}  // namespace

void init(bool /*arg*/, double /*levelOffset*/) {
    using namespace global;
    // factor, wrap width, start x, baseline
    scene.begin({},
                {
                    {0.01, 2 * (614.4 - 1), FAR_LEFT, 245},
                    {0.05, 417.5 + 413 + 230.5, FAR_LEFT, 280},
                    {0.2, 2380, SCREEN_WIDTH + 150, 280},
                    {0.6, 3 * 345.5, FAR_LEFT, 245},
                });
    scene.makeBackdrop("sprites/bg/industrial/OuterIndustrial_BKG.jpg");
    // The pieces are made before the cover so that it lies over them: layers 2 and 3 reach down to
    // 280, 35 units past the line at 245.
    scene.createObjects(kPieces);
    // Everything below the fence line is the level's own ground: keep it dark.
    auto cover = eng::display::newRect(scene.group(), FAR_LEFT, 245, MAX_WIDTH, SCREEN_HEIGHT / 2);
    cover->setFillColor(0, 0, 0);
    cover->name = "fenceCover";
    // With both snapshots taken here, a restore has a state to return to from the start.
    startLevel();
    setCheckpoint();
    scene.group()->toBack();
}

void show() {}
void update(double /*dt*/) { scene.step(); }
void startLevel() { scene.snapshotStart(); }
void setCheckpoint() { scene.snapshotCheckpoint(); }
void resetToCheckpoint() { scene.restoreCheckpoint(); }
void restartLevel() { scene.restoreStart(); }
void clean() { scene.clean(); }

const Parallax& scenery() { return scene; }

BackgroundModule& module() {
    static ListedBackground m("bgIndustrial", kPreload, nullptr,
                              {init, show, update, startLevel, setCheckpoint, resetToCheckpoint, restartLevel, clean});
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgIndustrial
