#include "backgrounds/bgAirport.h"
#include <vector>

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

}  // namespace

BackgroundModule& module() {
    static ListedBackground m("bgAirport", kPreload);
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgAirport
