#include "backgrounds/bgIntro.h"
#include <vector>

namespace bgIntro {
namespace {

// Preloaded in this order.
const std::vector<std::string> kPreload = {
    "sprites/bg/intro/city_begin_game.jpg",
    "sprites/bg/intro/danger_room.jpg",
    "sprites/bg/intro/city_intro_endtile.jpg",
    "sprites/bg/intro/city_danger_end.jpg",
};

}  // namespace

BackgroundModule& module() {
    static ListedBackground m("bgIntro", kPreload);
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgIntro
