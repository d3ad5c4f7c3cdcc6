#include "backgrounds/bgInnerIndustrial.h"
#include <vector>

#include "frame/global.h"

namespace bgInnerIndustrial {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/innerIndustrial/II_mainwall.jpg",
    "sprites/bg/innerIndustrial/II_leftindentwall.jpg",
    "sprites/bg/innerIndustrial/II_centerindentwall.jpg",
    "sprites/bg/innerIndustrial/II_rightindentwall.jpg",
    "sprites/bg/innerIndustrial/II_industrial_chunk1.png",
    "sprites/bg/innerIndustrial/II_industrial_chunk2.png",
    "sprites/bg/innerIndustrial/II_industrial_chunk3.png",
    "sprites/bg/innerIndustrial/II_industrial_chunk4.png",
    "sprites/bg/innerIndustrial/II_industrial_chunk5.png",
};

Parallax scene;

// Each piece moves its layer's cursor by its own width.
const PieceRow kPieces[] = {
    {"sprites/bg/innerIndustrial/II_mainwall.jpg", 480, 298, 1, 480},
    {"sprites/bg/innerIndustrial/II_mainwall.jpg", 480, 298, 1, 480},
    {"sprites/bg/innerIndustrial/II_leftindentwall.jpg", 229, 298, 1, 229},
    {"sprites/bg/innerIndustrial/II_centerindentwall.jpg", 415, 298, 1, 415},
    {"sprites/bg/innerIndustrial/II_rightindentwall.jpg", 229, 298, 1, 229},
    {"sprites/bg/innerIndustrial/II_industrial_chunk1.png", 422, 249.5, 2, 422},
    {"sprites/bg/innerIndustrial/II_industrial_chunk4.png", 184.5, 87, 2, 184.5},
    {"sprites/bg/innerIndustrial/II_industrial_chunk2.png", 247.5, 283.5, 2, 247.5},
    {"sprites/bg/innerIndustrial/II_industrial_chunk3.png", 143, 97, 2, 143},
    {"sprites/bg/innerIndustrial/II_industrial_chunk5.png", 414.5, 276, 2, 414.5},
};

}  // namespace

void init(bool /*arg*/, double /*levelOffset*/) {
    using namespace global;
    // factor, wrap width (the sum of the layer's piece widths), start x, baseline
    scene.begin({},
                {
                    {0.4, 2 * SCREEN_WIDTH + 229 + 415 + 229, FAR_LEFT, ALL_DEVICE_TOP + 258},
                    {0.5, 422 + 184.5 + 247.5 + 143 + 414.5, 0, 300},
                    {0.6, 0, 0, 220},  // holds no piece
                });
    // What a gap in the ground looks down into; not in the preload list, so
    // read here, while the level is still being built.
    scene.makeBackdrop("sprites/bg/innerIndustrial/II_depths.png", 200, 340);
    scene.createObjects(kPieces);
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
    static ListedBackground m("bgInnerIndustrial", kPreload, nullptr,
                              {init, show, update, startLevel, setCheckpoint, resetToCheckpoint, restartLevel, clean});
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgInnerIndustrial
