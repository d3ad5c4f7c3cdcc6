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

PreloadList cursor;

class Module : public BackgroundModule {
public:
    const char* name() const override { return "bgIntro"; }
    void startPreload(bool arg) override { bgIntro::startPreload(arg); }
    std::optional<std::string> preload() override { return bgIntro::preload(); }
    int getNumFiles() override { return bgIntro::getNumFiles(); }
};

}  // namespace

void startPreload(bool /*arg*/) { cursor.start(kPreload); }
std::optional<std::string> preload() { return cursor.next(); }
int getNumFiles() { return cursor.list ? cursor.size() : static_cast<int>(kPreload.size()); }

BackgroundModule& module() {
    static Module m;
    return m;
}

}  // namespace bgIntro
