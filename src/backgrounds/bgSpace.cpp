#include "backgrounds/bgSpace.h"
#include <vector>

namespace bgSpace {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/stars.png",
    "sprites/bg/space/purple_planet.png",
    "sprites/bg/space/green_planet.png",
};

}  // namespace

BackgroundModule& module() {
    static ListedBackground m("bgSpace", kPreload);
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgSpace
