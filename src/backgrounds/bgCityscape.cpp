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

PreloadList cursor;

class Module : public BackgroundModule {
public:
    const char* name() const override { return "bgCityscape"; }
    void startPreload(bool arg) override { bgCityscape::startPreload(arg); }
    std::optional<std::string> preload() override { return bgCityscape::preload(); }
    int getNumFiles() override { return bgCityscape::getNumFiles(); }
};

}  // namespace

void startPreload(bool arg) { cursor.start(arg ? kPreloadIntro : kPreload); }
std::optional<std::string> preload() { return cursor.next(); }
int getNumFiles() { return cursor.list ? cursor.size() : static_cast<int>(kPreload.size()); }

BackgroundModule& module() {
    static Module m;
    return m;
}

}  // namespace bgCityscape
