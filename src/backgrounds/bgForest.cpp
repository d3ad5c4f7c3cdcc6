/*
 * Shows a stormy forest of seven wrapping layers in which one cloud at a time flashes and can
 * light up a row of trees. init builds the pieces and keeps pointers to the clouds and to two tree
 * rows, whose pictures the lightning then switches. update scrolls the scene and advances the
 * lightning through wait and flash. resetToCheckpoint restores the scene and also puts the
 * lightning back to its first state.
 */
#include "backgrounds/bgForest.h"
#include <array>
#include <vector>

#include "engine/Random.h"
#include "frame/global.h"
#include "services/audioManager.h"

namespace bgForest {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/forest/full_sky.jpg",
    "sprites/bg/forest/cloud_3.png",
    "sprites/bg/forest/lightning_3.png",
    "sprites/bg/forest/cloud_2.png",
    "sprites/bg/forest/lightning_2.png",
    "sprites/bg/forest/top_cloud.png",
    "sprites/bg/forest/trees_back_lit.png",
    "sprites/bg/forest/trees_back_dark.png",
    "sprites/bg/forest/trees_mid_lit.png",
    "sprites/bg/forest/trees_mid_dark.png",
    "sprites/bg/forest/trees_front.png",
};

constexpr double kWaitMin = 0.2, kWaitSpread = 1.8;  // a wait in [0.2, 2) s before each flash
constexpr double kFlashLength = 0.5;
// The count restarts at this value and carries no remainder, so at 60 frames a second the picture
// changes every third frame, 0.05 s apart.
constexpr double kTogglePeriod = 0.04;

Parallax scene;
Lightning bolt;

struct Cloud {
    BackgroundPiece* piece = nullptr;  // bg1 the cloud, bg2 its lightning
    std::vector<BackgroundPiece*>* forest = nullptr;  // the tree row it lights
    double flashTime = 0;
    bool flashForest = false;
};
std::array<Cloud, 4> clouds;
std::vector<BackgroundPiece*> forestBack, forestMid;

// Switches only bg2, the dark picture. bg1, the lit one, is left alone, so hiding bg2 leaves the
// lit trees on show.
void setTreesDark(const std::vector<BackgroundPiece*>& trees, bool dark) {
    for (BackgroundPiece* t : trees) t->bg2->isVisible = dark;
}

void plainClouds() {
    for (Cloud& c : clouds) {
        c.piece->bg1->isVisible = true;
        c.piece->bg2->isVisible = false;
    }
}

// One call does the work of one state: Init draws a wait and a cloud, the wait counts down, and
// the flash toggles until its time is up and goes back to Init. A new state first runs on the next
// call.
void stepLightning(double dt) {
    if (bolt.state == Lightning::State::Init) {
        bolt.state = Lightning::State::WaitForLightning;
        bolt.timer = kWaitMin + eng::rng::random() * kWaitSpread;
        bolt.cloud = eng::rng::random(4);
        return;
    }
    // Clouds are numbered from 1, so cloud 4 is clouds[3].
    Cloud& c = clouds[static_cast<size_t>(bolt.cloud - 1)];
    if (bolt.state == Lightning::State::WaitForLightning) {
        bolt.timer -= dt;
        if (bolt.timer <= 0) {
            bolt.timer = kFlashLength;
            c.flashTime = 0;
            bolt.state = Lightning::State::Flash;
            // Decided once per flash: trees lit at its start stay in it.
            const double centre = c.piece->x + c.piece->width / 2;
            // x is the left edge: a cloud 614.4 wide at x -300 has its centre at 7.2 and lights
            // the trees; at -310 the centre is -2.8 and they stay dark.
            c.flashForest = centre > 0 && centre < global::SCREEN_WIDTH;
        }
        return;
    }
    c.flashTime -= dt;
    if (c.flashTime <= 0) {
        // flashTime is 0 as a flash starts, so its first step already shows the lightning.
        const bool lit = !c.piece->bg2->isVisible;
        c.piece->bg2->isVisible = lit;
        c.piece->bg1->isVisible = !lit;
        c.flashTime = kTogglePeriod;
        if (c.flashForest) setTreesDark(*c.forest, !lit);
    }
    bolt.timer -= dt;
    if (bolt.timer <= 0) {
        // Comes after the toggle, which may have lit the cloud in this same call, so that a flash
        // ends with a plain cloud and dark trees.
        c.piece->bg1->isVisible = true;
        c.piece->bg2->isVisible = false;
        setTreesDark(*c.forest, true);
        bolt.timer = 0;
        bolt.state = Lightning::State::Init;
    }
}

}  // namespace

void init(bool /*arg*/, double /*levelOffset*/) {
    using namespace global;
    // Layers 1 to 4 add their own piece height to this, which puts their upper edges on it.
    const double top = ALL_DEVICE_TOP;
    // factor, wrap width (twice the advance), start x, baseline
    scene.begin({},
                {
                    {0.01, 2 * 612.2, FAR_LEFT, top + 225.6},
                    {0.05, 2 * 614.4, FAR_LEFT, top + 199.8},
                    {0.08, 2 * 614.4, FAR_LEFT, top + 161.4},
                    {0.12, 2 * 614.4, FAR_LEFT, top + 116.4},
                    {0.12, 2 * 614.4, FAR_LEFT, 204},
                    {0.3, 2 * 614.4, FAR_LEFT, 219},
                    {0.6, 2 * 614.4, FAR_LEFT, 270},
                });
    // What a gap in the ground looks down into; not in the preload list, so
    // read here, while the level is still being built.
    scene.makeBackdrop("sprites/bg/forest/forest_depths.png", 200, 340);
    forestBack.clear();
    forestMid.clear();
    // The order of creation fixes the piece numbers that bgForest.h gives, such as 3 to 6 for the
    // clouds.
    for (int i = 0; i < 2; ++i) scene.createObject("sprites/bg/forest/full_sky.jpg", 613.2, 225.6, 1, 612.2);
    for (int i = 0; i < 2; ++i) {
        clouds[static_cast<size_t>(i)].piece = &scene.createObject2(
            "sprites/bg/forest/cloud_3.png", "sprites/bg/forest/lightning_3.png", 614.4, 199.8, 2, 614.4);
        // Points at the vector itself, so the trees added further down are seen through it.
        clouds[static_cast<size_t>(i)].forest = &forestBack;
    }
    for (int i = 2; i < 4; ++i) {
        clouds[static_cast<size_t>(i)].piece = &scene.createObject2(
            "sprites/bg/forest/cloud_2.png", "sprites/bg/forest/lightning_2.png", 614.4, 161.4, 3, 614.4);
        clouds[static_cast<size_t>(i)].forest = &forestMid;
    }
    for (int i = 0; i < 2; ++i) scene.createObject("sprites/bg/forest/top_cloud.png", 614.4, 116.4, 4, 614.4);
    for (int i = 0; i < 2; ++i)
        forestBack.push_back(&scene.createObject2("sprites/bg/forest/trees_back_lit.png",
                                                  "sprites/bg/forest/trees_back_dark.png", 614.4, 52.2, 5, 614.4));
    for (int i = 0; i < 2; ++i)
        forestMid.push_back(&scene.createObject2("sprites/bg/forest/trees_mid_lit.png",
                                                 "sprites/bg/forest/trees_mid_dark.png", 614.4, 85.2, 6, 614.4));
    for (int i = 0; i < 2; ++i) scene.createObject("sprites/bg/forest/trees_front.png", 614.4, 89.4, 7, 614.4);
    for (Cloud& c : clouds) {
        c.piece->bg2->isVisible = false;
        c.flashTime = 0;
        c.flashForest = false;
    }
    startLevel();
    setCheckpoint();
    scene.group()->toBack();
    bolt = {};
    // The storm rumbles for the whole level; the level's clean stops it with every other sound.
    audioManager::playSound("Thunder");
}

void show() {}

void update(double dt) {
    // Scrolling comes first, so a flash that begins in this call judges the cloud at its new
    // position.
    scene.step();
    stepLightning(dt);
}

void startLevel() { scene.snapshotStart(); }
void setCheckpoint() { scene.snapshotCheckpoint(); }

void resetToCheckpoint() {
    scene.restoreCheckpoint();
    // A death during a flash leaves no lightning and no lit trees behind.
    bolt = {};
    // flashTime and flashForest may keep old values here; both are set anew when the next flash
    // starts.
    plainClouds();
    setTreesDark(forestBack, true);
    setTreesDark(forestMid, true);
    for (BackgroundPiece* t : forestBack) t->bg1->isVisible = true;
    for (BackgroundPiece* t : forestMid) t->bg1->isVisible = true;
}

void restartLevel() { scene.restoreStart(); }

void clean() {
    scene.clean();
    forestBack.clear();
    forestMid.clear();
    // From here until init the clouds hold null pieces, so neither update nor resetToCheckpoint
    // may be called in between.
    clouds = {};
}

const Parallax& scenery() { return scene; }
const Lightning& lightning() { return bolt; }

BackgroundModule& module() {
    static ListedBackground m("bgForest", kPreload, nullptr,
                              {init, show, update, startLevel, setCheckpoint, resetToCheckpoint, restartLevel, clean});
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgForest
