// Bytes as data/storyParts.txt: the whole story part list is built from it.
// Every part it gives lies under maps/ and names no place outside it.
#include <cstdint>
#include <string>
#include "fuzzSupport.h"
#include "engine/Files.h"
#include "level/modeStory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = fuzz::scratch("storyparts");
    eng::files::setResourceRoot(root);
    fuzz::write(root + "/data/storyParts.txt", data, size);
    const std::vector<std::string> list = ModeStory::buildPartList();
    if (list.empty() || list.back() != "maps/end.map") fuzz::fail("the list does not end with the story's end");
    for (const std::string& p : list) {
        if (p.rfind("maps/", 0) != 0) fuzz::fail("a part outside maps/");
        const std::string path = p.substr(0, p.find(':'));
        const bool endsUp = path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0;
        if (path.find("/../") != std::string::npos || endsUp) fuzz::fail("a part that climbs out of maps/");
        (void)eng::files::resourcePath(path);
    }
    return 0;
}
