#include "backgrounds/bgInnerIndustrial.h"
#include <vector>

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

}  // namespace

BackgroundModule& module() {
    static ListedBackground m("bgInnerIndustrial", kPreload);
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgInnerIndustrial
