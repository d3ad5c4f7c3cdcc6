#include "backgrounds/bgIntro.h"
#include <vector>

#include "frame/global.h"

namespace bgIntro {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/intro/city_begin_game.jpg",
    "sprites/bg/intro/danger_room.jpg",
    "sprites/bg/intro/city_intro_endtile.jpg",
    "sprites/bg/intro/city_danger_end.jpg",
};

Parallax scene;

const PieceRow kPieces[] = {
    {"sprites/bg/intro/city_begin_game.jpg", 1024 * global::UI_SCALE, 604 * global::UI_SCALE, 1, 480},
};

}  // namespace

void init(bool /*arg*/, double /*levelOffset*/) {
    using namespace global;
    // One layer that moves with the level; a passed piece goes far ahead, out of the tutorial's reach.
    scene.begin({.singleWalk = true}, {{1, 10000, FAR_LEFT, ALL_DEVICE_BOTTOM}});
    scene.createObjects(kPieces);
    for (int i = 0; i < 10; ++i) scene.createObject("sprites/bg/intro/danger_room.jpg", 480, 360, 1, 480);
    // Neighbours overlap by one unit.
    for (int i = 0; i < 8; ++i) scene.createObject("sprites/bg/intro/city_intro_endtile.jpg", 170, 360, 1, 169);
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
    static ListedBackground m("bgIntro", kPreload, nullptr,
                              {init, show, update, startLevel, setCheckpoint, resetToCheckpoint, restartLevel, clean});
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgIntro
