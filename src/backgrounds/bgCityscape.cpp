#include "backgrounds/bgCityscape.h"
#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/global.h"
#include "level/levelManager.h"

namespace bgCityscape {
namespace {

// Without the argument.
const std::vector<std::string> kPreload = {
    "sprites/bg/stars.png",
    "sprites/bg/city/city_bkg.png",
    "sprites/bg/city/building_1.png",
    "sprites/bg/city/building_2.png",
    "sprites/bg/city/building_3.png",
    "sprites/bg/city/building_4.png",
    "sprites/bg/city/green_highrise.png",
    "sprites/bg/city/building_close.png",
};
// With the argument true (story level 0): the city without the stars, then the intro strip.
const std::vector<std::string> kPreloadIntro = {
    "sprites/bg/city/city_bkg.png",
    "sprites/bg/city/building_1.png",
    "sprites/bg/city/building_2.png",
    "sprites/bg/city/building_3.png",
    "sprites/bg/city/building_4.png",
    "sprites/bg/city/green_highrise.png",
    "sprites/bg/city/building_close.png",
    "sprites/bg/intro/city_begin_game.jpg",
    "sprites/bg/intro/danger_room.jpg",
    "sprites/bg/intro/city_intro_endtile.jpg",
    "sprites/bg/intro/city_danger_end.jpg",
};

Parallax scene;

const PieceRow kSkyline[] = {
    {"sprites/bg/city/city_bkg.png", 720, 388.5, 1, 720},
    {"sprites/bg/city/city_bkg.png", 720, 388.5, 1, std::nullopt},
};
// Layer 2: a row of one building every 180 units, as long as its wrap width.
// A passed building comes back from beyond the right edge only when the row
// is longer than the visible width and one building: four buildings (720)
// at 3:2 and 4:3, five at 16:9.
const PieceRow kRowBuilding = {"sprites/bg/city/building_1.png", 171, 129.5, 2, 180};
int rowBuildings() {
    return std::max(4, static_cast<int>(std::ceil((global::MAX_WIDTH + kRowBuilding.w) / *kRowBuilding.advance)));
}
// Layers 3 to 7.
const PieceRow kNearer[] = {
    {"sprites/bg/city/building_2.png", 62.5, 195, 3, 500},
    {"sprites/bg/city/building_4.png", 287, 195, 4, 500},
    {"sprites/bg/city/building_4.png", 287, 195, 4, 500},
    {"sprites/bg/city/building_3.png", 168, 223, 5, 600},
    {"sprites/bg/city/green_highrise.png", 180, 165, 6, 500},
    {"sprites/bg/city/green_highrise.png", 180, 165, 6, 800},
    {"sprites/bg/city/green_highrise.png", 180, 165, 6, 300},
    {"sprites/bg/city/green_highrise.png", 180, 165, 6, 180},
    {"sprites/bg/city/green_highrise.png", 180, 165, 6, 600},
    {"sprites/bg/city/building_close.png", 218, 277, 7, std::nullopt},
};

// Story level 0's scenery in layer 8, which moves with the level and never
// repeats; sizes are the authored ones times UI_SCALE.
void makeIntroStrip() {
    const double s = global::UI_SCALE;
    scene.createObject("sprites/bg/intro/city_begin_game.jpg", 1024 * s, 604 * s, 8, 480);
    for (int i = 0; i < 8; ++i) scene.createObject("sprites/bg/intro/danger_room.jpg", 480, 360, 8, 480);
    // Neighbours overlap by one unit.
    for (int i = 0; i < 8; ++i) scene.createObject("sprites/bg/intro/city_intro_endtile.jpg", 170, 360, 8, 169);
    scene.createObject("sprites/bg/intro/city_danger_end.jpg", 480, 360, 8, 480);
}

}  // namespace

void init(bool arg, double /*levelOffset*/) {
    using namespace global;
    // factor, wrap width, start x, baseline
    scene.begin({.multiJump = false, .retires = true},
                {
                    {0.04, 2 * 720.0, FAR_LEFT, ALL_DEVICE_BOTTOM},
                    {0.06, rowBuildings() * *kRowBuilding.advance, FAR_LEFT, ALL_DEVICE_BOTTOM},
                    {0.08, 680, 500, ALL_DEVICE_BOTTOM},
                    {0.1, 1000, FAR_LEFT, ALL_DEVICE_BOTTOM},
                    {0.14, 1000, FAR_RIGHT + 200, ALL_DEVICE_BOTTOM},
                    {0.25, 2380, 150, ALL_DEVICE_BOTTOM},
                    {0.4, 1.2 * 720, FAR_RIGHT + 300, ALL_DEVICE_BOTTOM},
                    {1, 0, FAR_LEFT, ALL_DEVICE_BOTTOM},  // the intro strip
                });
    scene.makeBackdrop("sprites/bg/stars.png");
    scene.createObjects(kSkyline);
    for (int i = 0; i < rowBuildings(); ++i) scene.createObjects({&kRowBuilding, 1});
    scene.createObjects(kNearer);
    if (arg) makeIntroStrip();
    startLevel();
    setCheckpoint();
    scene.group()->toBack();
}

void show() {}

void update(double /*dt*/) { scene.step(); }

void startLevel() {
    // Story level 1 begun in the screen of level 0: the intro strip passed so far goes for good.
    if (levelManager::getLevelNum() == 1) scene.destroyRetired();
    scene.snapshotStart();
}

void setCheckpoint() { scene.snapshotCheckpoint(); }
void resetToCheckpoint() { scene.restoreCheckpoint(); }
void restartLevel() { scene.restoreStart(); }
void clean() { scene.clean(); }

const Parallax& scenery() { return scene; }


BackgroundModule& module() {
    static ListedBackground m("bgCityscape", kPreload, &kPreloadIntro,
                              {init, show, update, startLevel, setCheckpoint, resetToCheckpoint, restartLevel, clean});
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgCityscape
