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

PreloadList cursor;

class Module : public BackgroundModule {
public:
    const char* name() const override { return "bgSpace"; }
    void startPreload(bool arg) override { bgSpace::startPreload(arg); }
    std::optional<std::string> preload() override { return bgSpace::preload(); }
    int getNumFiles() override { return bgSpace::getNumFiles(); }
};

}  // namespace

void startPreload(bool /*arg*/) { cursor.start(kPreload); }
std::optional<std::string> preload() { return cursor.next(); }
int getNumFiles() { return cursor.list ? cursor.size() : static_cast<int>(kPreload.size()); }

BackgroundModule& module() {
    static Module m;
    return m;
}

}  // namespace bgSpace
