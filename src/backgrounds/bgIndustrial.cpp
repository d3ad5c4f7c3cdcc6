#include "backgrounds/bgIndustrial.h"
#include <vector>

namespace bgIndustrial {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/industrial/OuterIndustrial_BKG.jpg",
    "sprites/bg/industrial/OI_treeline.png",
    "sprites/bg/industrial/OI_sec1.png",
    "sprites/bg/industrial/OI_sec2.png",
    "sprites/bg/industrial/OI_sec3.png",
    "sprites/bg/industrial/OI_sec4.png",
    "sprites/bg/industrial/OI_fence.png",
};

}  // namespace

BackgroundModule& module() {
    static ListedBackground m("bgIndustrial", kPreload);
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgIndustrial
