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

PreloadList cursor;

class Module : public BackgroundModule {
public:
    const char* name() const override { return "bgInnerIndustrial"; }
    void startPreload(bool arg) override { bgInnerIndustrial::startPreload(arg); }
    std::optional<std::string> preload() override { return bgInnerIndustrial::preload(); }
    int getNumFiles() override { return bgInnerIndustrial::getNumFiles(); }
};

}  // namespace

void startPreload(bool /*arg*/) { cursor.start(kPreload); }
std::optional<std::string> preload() { return cursor.next(); }
int getNumFiles() { return cursor.list ? cursor.size() : static_cast<int>(kPreload.size()); }

BackgroundModule& module() {
    static Module m;
    return m;
}

}  // namespace bgInnerIndustrial
