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

PreloadList cursor;

class Module : public BackgroundModule {
public:
    const char* name() const override { return "bgIndustrial"; }
    void startPreload(bool arg) override { bgIndustrial::startPreload(arg); }
    std::optional<std::string> preload() override { return bgIndustrial::preload(); }
    int getNumFiles() override { return bgIndustrial::getNumFiles(); }
};

}  // namespace

void startPreload(bool /*arg*/) { cursor.start(kPreload); }
std::optional<std::string> preload() { return cursor.next(); }
int getNumFiles() { return cursor.list ? cursor.size() : static_cast<int>(kPreload.size()); }

BackgroundModule& module() {
    static Module m;
    return m;
}

}  // namespace bgIndustrial
