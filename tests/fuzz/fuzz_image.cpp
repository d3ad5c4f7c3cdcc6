// Bytes as an image file of the game's resources, loaded through the game's
// own texture loader (decoded and uploaded to the software renderer) and
// drawn at its own size and scaled to the screen. A frame over 2 s is a
// finding, and so is libFuzzer's memory limit (512 MB).
#include <cstdint>
#include <string>
#include <unistd.h>
#include "fuzzSupport.h"
#include "engine/Display.h"
#include "engine/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::harness(true);
    static const std::string root = fuzz::scratch("image");
    static long count = 0;
    eng::files::setResourceRoot(root);
    // A fresh name each time: nothing the loader remembers of one input
    // stands in for the next.
    const std::string name = "sprites/fuzz" + std::to_string(++count) + ".png";
    fuzz::write(root + "/" + name, data, size);
    auto whole = eng::display::newImage(&eng::display::stage(), name);
    auto scaled = eng::display::newImage(&eng::display::stage(), name, 480, 320);
    if (whole) whole->x = 100, whole->y = 80;
    fuzz::frameWithin(2.0);
    if (whole) whole->removeSelf();
    if (scaled) scaled->removeSelf();
    fuzz::frameWithin(2.0);
    ::unlink((root + "/" + name).c_str());
    return 0;
}
