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

PreloadList cursor;

class Module : public BackgroundModule {
public:
    const char* name() const override { return "bgForest"; }
    void startPreload(bool arg) override { bgForest::startPreload(arg); }
    std::optional<std::string> preload() override { return bgForest::preload(); }
    int getNumFiles() override { return bgForest::getNumFiles(); }
};

}  // namespace

void startPreload(bool /*arg*/) { cursor.start(kPreload); }
std::optional<std::string> preload() { return cursor.next(); }
int getNumFiles() { return cursor.list ? cursor.size() : static_cast<int>(kPreload.size()); }

BackgroundModule& module() {
    static Module m;
    return m;
}

}  // namespace bgForest
