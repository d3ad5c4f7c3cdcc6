// Bytes as the map name table and the part width table: the input is split at
// its first line "%%" (names before it, widths after it). Every lookup answers.
#include <cstdint>
#include <string_view>
#include "fuzzSupport.h"
#include "engine/Files.h"
#include "level/levelManager.h"
#include "level/namesManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = fuzz::scratch("tables");
    eng::files::setResourceRoot(root);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find("\n%%\n");
    const size_t namesSize = cut == std::string_view::npos ? size : cut + 1;
    const size_t widthsFrom = cut == std::string_view::npos ? size : cut + 4;
    fuzz::write(root + "/data/names.dat", data, namesSize);
    fuzz::write(root + "/maps/width.dat", data + widthsFrom, size - widthsFrom);
    namesManager::reload();
    for (double i : {-1.0, 0.0, 1.0, 2.0, 3.0, 7.5, 1e300, 200.0}) (void)namesManager::getName(i);
    levelManager::resetForTests();
    for (const char* p : {"maps/startLevel.map", "maps/nextLevel.map", "maps/a.map", "", "|"})
        (void)levelManager::getWidth(p);
    return 0;
}
