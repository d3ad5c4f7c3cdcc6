/*
 * Builds a hidden backdrop of stars and two planets, reveals it on request and shifts the planets
 * sideways from the hero's position. The functions share one group and three image handles: init
 * fills them, clean empties them, and show and update do nothing while they are empty. The
 * checkpoint and restart hooks are empty because each update works out the planets' places afresh
 * from the hero's x, so there is no progress to store or restore.
 */
#include "backgrounds/bgSpace.h"
#include <vector>

#include "backgrounds/Parallax.h"
#include "engine/Display.h"
#include "frame/global.h"
#include "services/menuDebug.h"

namespace bgSpace {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/stars.png",
    "sprites/bg/space/purple_planet.png",
    "sprites/bg/space/green_planet.png",
};

eng::GroupPtr group;
eng::ImagePtr stars, purple, green;

eng::ImagePtr planet(const char* path, double size, double x, double y) {
    auto img = eng::display::newImage(group, path, size, size);
    img->x = x;
    img->y = y;
    img->isVisible = false;
    return img;
}

}  // namespace

void init(bool /*arg*/, double /*levelOffset*/) {
    using namespace global;
    // Drops the group of an earlier init, so a second call does not leave two backdrops.
    clean();
    group = eng::display::newGroup();
    group->name = "background";
    stars = eng::display::newImage(group, "sprites/bg/stars.png", MAX_WIDTH, MAX_HEIGHT);
    stars->x = SCREEN_WIDTH / 2;
    stars->y = SCREEN_HEIGHT / 2;
    stars->isVisible = false;
    purple = planet("sprites/bg/space/purple_planet.png", 80, 350, 120);
    green = planet("sprites/bg/space/green_planet.png", 312, 600, 250);
    group->toBack();
}

void show() {
    for (auto* img : {&stars, &purple, &green})
        if (*img) (*img)->isVisible = true;
}

void update(double /*dt*/) {
    const std::optional<double> px = parallax::heroX();
    // Testing purple covers green too: init makes both and clean resets both.
    if (!px || !purple) return;
    // The planets drift by tiny shares of her run; in capture mode they move with the level.
    const bool capture = menuDebug::isCaptureMode();
    // With the hero at 1000, purple stands at 350 - 0.5 = 349.5 and green at 600 - 4 = 596; in
    // capture mode they stand at -650 and -400.
    purple->x = 350 - *px * (capture ? 1 : 0.0005);
    green->x = 600 - *px * (capture ? 1 : 0.004);
}

void startLevel() {}
void setCheckpoint() {}
void resetToCheckpoint() {}
void restartLevel() {}

void clean() {
    for (auto* img : {&stars, &purple, &green}) {
        if (*img) (*img)->isVisible = false;
        img->reset();
    }
    if (group) group->removeSelf();
    group.reset();
}

BackgroundModule& module() {
    static ListedBackground m("bgSpace", kPreload, nullptr,
                              {init, show, update, startLevel, setCheckpoint, resetToCheckpoint, restartLevel, clean});
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgSpace
