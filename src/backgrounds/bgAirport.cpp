/*
 * Builds and scrolls an airport scene of fifteen parallax layers whose entry points and limits
 * follow the run distances of four phases. init fills the shared scene from the layer and piece
 * tables, moves it on by the level offset and then takes the first snapshots. Each update moves
 * the layers by their factors, corrects some of them while level 42 loops, and then wraps passed
 * pieces. The other calls save, restore or clear that same scene, so init has to run first.
 */
#include "backgrounds/bgAirport.h"
#include <vector>

#include "frame/global.h"
#include "level/level.h"
#include "level/levelManager.h"

namespace bgAirport {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/stars.png",
    "sprites/bg/forest/cloud_3.png",
    "sprites/bg/airport/airport_city_tile.png",
    "sprites/bg/airport/airport_bkglamps.png",
    "sprites/bg/airport/airport_grassroad2_tile.jpg",
    "sprites/bg/airport/airport_grassroad_tile.jpg",
    "sprites/bg/airport/airport_building1.png",
    "sprites/bg/airport/airport_building2.png",
    "sprites/bg/airport/airport_building3.png",
    "sprites/bg/airport/airport_building4.png",
    "sprites/bg/airport/airport_building5.png",
    "sprites/bg/airport/airport_tower.png",
    "sprites/bg/airport/airport_bigstreetlamp.png",
    "sprites/bg/airport/airport_bottom_tile.jpg",
    "sprites/bg/airport/airport_runwaylights.png",
    "sprites/bg/airport/airport_cannister.png",
};

// Run distances of the act's four phases.
constexpr double D1 = 10000, D2 = 30000, D3 = 17000, D4 = 10000;

Parallax scene;

// A piece row plus a switch for overlaps. building2 is 442 wide but advances 422, so building3
// begins 20 units before its right end; the true on building3's row brings building2 forward over
// that strip.
struct AirportRow {
    PieceRow piece;
    bool previousToFront = false;  // the piece made just before comes to the front
};

// Back to front over the backdrop.
const AirportRow kPieces[] = {
    {{"sprites/bg/forest/cloud_3.png", 823.296, 219, 3, 706.56}},
    {{"sprites/bg/forest/cloud_3.png", 823.296, 219, 3, 706.56}},
    {{"sprites/bg/airport/airport_city_tile.png", 614.4, 85.2, 4, 614.4}},
    {{"sprites/bg/airport/airport_city_tile.png", 614.4, 85.2, 4, 614.4}},
    {{"sprites/bg/airport/airport_bkglamps.png", 614.4, 65.4, 5, 614.4}},
    {{"sprites/bg/airport/airport_bkglamps.png", 614.4, 65.4, 5, 614.4}},
    {{"sprites/bg/airport/airport_grassroad2_tile.jpg", 614.4, 5, 6, 613.4}},
    {{"sprites/bg/airport/airport_grassroad2_tile.jpg", 614.4, 5, 6, 613.4}},
    {{"sprites/bg/airport/airport_grassroad_tile.jpg", 614.4, 10.5, 7, 613.4}},
    {{"sprites/bg/airport/airport_grassroad_tile.jpg", 614.4, 10.5, 7, 613.4}},
    {{"sprites/bg/airport/airport_building2.png", 442, 75, 9, 422}},
    {{"sprites/bg/airport/airport_building3.png", 405, 86.5, 9, 385}, true},
    {{"sprites/bg/airport/airport_tower.png", 73.5, 128, 9, 573.5}},
    {{"sprites/bg/airport/airport_building1.png", 373, 89, 8, 373}},
    {{"sprites/bg/airport/airport_building1.png", 373, 89, 8, 373}},
    {{"sprites/bg/airport/airport_building1.png", 373, 89, 8, 373}},
    {{"sprites/bg/airport/airport_building1.png", 373, 89, 8, 373}},
    {{"sprites/bg/airport/airport_building4.png", 305.5, 163, 8, 285.5}},
    {{"sprites/bg/airport/airport_building1.png", 373, 89, 8, 353}, true},
    {{"sprites/bg/airport/airport_building1.png", 373, 89, 8, 373}},
    {{"sprites/bg/airport/airport_bigstreetlamp.png", 512, 123, 15, 512}},
    {{"sprites/bg/airport/airport_bigstreetlamp.png", 512, 123, 15, 512}},
    {{"sprites/bg/airport/airport_bigstreetlamp.png", 512, 123, 15, 512}},
    {{"sprites/bg/airport/airport_building5.png", 415, 62.5, 10, 1215}},
    {{"sprites/bg/airport/airport_bottom_tile.jpg", 614.4, 137, 11, 613.4}},
    {{"sprites/bg/airport/airport_bottom_tile.jpg", 614.4, 137, 11, 613.4}},
    {{"sprites/bg/airport/airport_runwaylights.png", 256, 81, 12, 256}},
    {{"sprites/bg/airport/airport_runwaylights.png", 256, 81, 12, 256}},
    {{"sprites/bg/airport/airport_runwaylights.png", 256, 81, 12, 256}},
    {{"sprites/bg/airport/airport_runwaylights.png", 256, 81, 12, 256}},
    {{"sprites/bg/airport/airport_runwaylights.png", 256, 81, 12, 256}},
    {{"sprites/bg/airport/airport_runwaylights.png", 256, 81, 12, 256}},
    {{"sprites/bg/airport/airport_cannister.png", 163.5, 71, 14, 163.5 + 2000}},
};

// Layers that stand still while story level 42 holds its loop.
constexpr int kHeldLayers[] = {8, 9, 10, 14, 15};
// Layer numbers count the rows of layers() from 1. A row added in the middle shifts the numbers
// used here, in kHeldLayers, in kPieces and for layer 8 in init.
constexpr int kRunwayLights = 12;

// A start x of distance * factor brings a layer's start to x 0 once that distance has been run:
// layer 12 starts at 10000 * 0.3 = 3000. Layer 15 has its end limit at 5135 + 27500 * 0.13 = 8710,
// which is also where layer 10 starts.
std::vector<ParallaxLayer> layers() {
    using namespace global;
    constexpr double none = -1;
    // Used by layers 1 and 2, which have no row in kPieces.
    const double top = ALL_DEVICE_TOP + 154.8;
    // The upper edge of the near grass road, which is 10.5 high and stands on the 137 high bottom
    // tile. The far grass road stands on this line and is 5 high, hence road - 5 for layers 4, 5
    // and 9.
    const double road = ALL_DEVICE_BOTTOM - 137 - 10.5;
    // factor, wrap width (grown by the advances), start x, baseline, end limit
    return {
        {0.01, 0, FAR_LEFT, top, none},
        {0.03, 0, FAR_LEFT - 50, top, none},
        {0.05, 0, FAR_LEFT - 100, ALL_DEVICE_TOP + 219 - 37, none},
        {0.02, 0, FAR_LEFT, road - 5, none},
        {0.03, 0, FAR_LEFT, road - 5, 5135 + (D3 + D4 + 500) * 0.03},
        {0.04, 0, FAR_LEFT, road, none},
        {0.13, 0, FAR_LEFT, ALL_DEVICE_BOTTOM - 137, none},
        {0.13, 0, (D1 + D2) * 0.13, road, none},
        {0.04, 0, (D1 + D2 + D3 + 1000) * 0.04, road - 5, none},
        {0.13, 0, (D1 + D2 + D3 + D4) * 0.13, road + 3, none},
        {0.3, 0, FAR_LEFT, ALL_DEVICE_BOTTOM, none},
        {0.3, 0, D1 * 0.3, ALL_DEVICE_BOTTOM - 137, D1 * 0.3 + D2 * 0.3},
        {0.3, 0, (D1 + D2 + D3) * 0.3, ALL_DEVICE_BOTTOM - 137, (D1 + D2 + D3) * 0.3 + D4 * 0.3},
        {0.3, 0, (D1 + 2000) * 0.3, ALL_DEVICE_BOTTOM - 137 * 0.75, (D1 + 2000) * 0.3 + D2 * 0.3},
        {0.13, 0, (D1 + D2 - 500) * 0.13, road, (D1 + D2 - 500) * 0.13 + (D3 + D4 + 500) * 0.13},
    };
}

}  // namespace

void init(bool /*arg*/, double levelOffset) {
    scene.begin({.multiJump = true, .retires = true}, layers());
    scene.makeBackdrop("sprites/bg/stars.png");
    // While this is on, a created piece adds its advance to its layer's wrap width, which layers()
    // leaves at 0. Layer 12 gets 6 * 256 = 1536 this way.
    scene.addAdvanceToWrap = true;
    for (const AirportRow& r : kPieces)
        scene.createObject(r.piece.path, r.piece.w, r.piece.h, r.piece.layer, r.piece.advance, r.previousToFront);
    scene.addAdvanceToWrap = false;
    scene.group()->toBack();
    // The buildings of layer 8 pass once.
    scene.layer(8).wrapWidth = 0;
    // Open where the act stands: every layer moved on by its share of the run
    // before this level, the repeating ones come round as often as that needs.
    for (BackgroundPiece* p : scene.pieces()) {
        // With a levelOffset of 10000, layer 12 moves left by 3000 and its first piece stands at x
        // 0.
        p->setX(p->x - levelOffset * scene.layer(p->layer).factor);
        scene.jumpBack(*p);
    }
    // Both snapshots come after the shift, so a restart or a return to the checkpoint finds the
    // layers at this level's place in the run.
    startLevel();
    setCheckpoint();
}

void show() {}

// Split into move, incomingWalk and wrapWalk so that the level 42 correction is made before pieces
// are wrapped.
void update(double /*dt*/) {
    const double d = scene.move();
    scene.incomingWalk();
    if (level::isLooping() && levelManager::getLevelNum() == 42) {
        // Level 42's fight: the near scenery stands still, and the runway keeps coming.
        for (int l : kHeldLayers) scene.shiftLayer(l, d * scene.layer(l).factor);
        // The limit moves on by as much as the layer travels in this frame, so the loop uses up
        // none of the lights' stretch.
        scene.layer(kRunwayLights).endLimit += d * scene.layer(kRunwayLights).factor;
    }
    scene.wrapWalk();
}

void startLevel() {
    scene.snapshotStart();
    // Layers that have ended stay behind for good once a new level begins.
    scene.destroyRetired();
}

void setCheckpoint() { scene.snapshotCheckpoint(); }
void resetToCheckpoint() { scene.restoreCheckpoint(); }
void restartLevel() { scene.restoreStart(); }
void clean() { scene.clean(); }

const Parallax& scenery() { return scene; }

// Built on the first call and shared from then on. The function list goes by position and several
// entries have the same signature, so a swapped pair would still compile.
BackgroundModule& module() {
    static ListedBackground m("bgAirport", kPreload, nullptr,
                              {init, show, update, startLevel, setCheckpoint, resetToCheckpoint, restartLevel, clean});
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgAirport
