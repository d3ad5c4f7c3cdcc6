#include "backgrounds/bgCityscape.h"
#include <vector>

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

}  // namespace

BackgroundModule& module() {
    static ListedBackground m("bgCityscape", kPreload, &kPreloadIntro);
    return m;
}

void startPreload(bool arg) { module().startPreload(arg); }
std::optional<std::string> preload() { return module().preload(); }
int getNumFiles() { return module().getNumFiles(); }

}  // namespace bgCityscape
