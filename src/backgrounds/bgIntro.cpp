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

constexpr int kRooms = 10, kEndTiles = 8;
constexpr double kEndTileStep = 169;
constexpr double kOpening = 480 + kRooms * 480;  // the street and the rooms, to the corridor

const PieceRow kPieces[] = {
    {"sprites/bg/intro/city_begin_game.jpg", 1024 * global::UI_SCALE, 604 * global::UI_SCALE, 1, 480},
};

}  // namespace

void init(bool /*arg*/, double /*levelOffset*/) {
    using namespace global;
    // Both layers move with the level. The opening (the street and the
    // danger rooms): a passed piece goes far ahead, out of the tutorial's
    // reach. The corridor of end tiles after it: a passed tile comes back
    // behind the last one, so the corridor goes on for as long as she runs,
    // however long the tutorial's closing scene keeps her running.
    const double corridorStart = FAR_LEFT + kOpening;
    scene.begin({.singleWalk = true}, {{1, 10000, FAR_LEFT, ALL_DEVICE_BOTTOM},
                                       {1, kEndTiles * kEndTileStep, corridorStart, ALL_DEVICE_BOTTOM}});
    scene.createObjects(kPieces);
    for (int i = 0; i < kRooms; ++i) scene.createObject("sprites/bg/intro/danger_room.jpg", 480, 360, 1, 480);
    // Neighbours overlap by one unit, also where a tile comes back.
    for (int i = 0; i < kEndTiles; ++i)
        scene.createObject("sprites/bg/intro/city_intro_endtile.jpg", kEndTileStep + 1, 360, 2, kEndTileStep);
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
