#include "backgrounds/bgForest.h"
#include <vector>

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

}  // namespace

BackgroundModule& module() {
    static ListedBackground m("bgForest", kPreload);
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgForest
