// Bytes as a level part, read against the game's own name table inside a
// running level with the heroine: every record is built by the factory,
// brought into range, initialised, updated and drawn by the software
// renderer at 960 x 640 for a few frames, then the level restarts and frees
// it all. A part within the part limits must play at frame rate: a frame
// over 2 s is a finding (and libFuzzer's memory limit, 512 MB, another).
#include <cstdint>
#include <filesystem>
#include "fuzzSupport.h"
#include "engine/Files.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelInternal.h"
#include "level/levelManager.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"

namespace fs = std::filesystem;

namespace {

// A resource folder that is the game's own, but for a "maps" folder of our own
// that also holds the part under test.
std::string makeRoot() {
    const fs::path real = KIVEXE_FUZZ_RESOURCES;
    const fs::path root = fuzz::scratch("mappart");
    for (const auto& e : fs::directory_iterator(real)) {
        if (e.path().filename() == "maps") continue;
        fs::create_directory_symlink(e.path(), root / e.path().filename());
    }
    fs::create_directories(root / "maps");
    for (const auto& e : fs::directory_iterator(real / "maps")) {
        if (e.is_directory())
            fs::create_directory_symlink(e.path(), root / "maps" / e.path().filename());
        else
            fs::create_symlink(e.path(), root / "maps" / e.path().filename());
    }
    return root.string();
}

bool startLevel() {
    auto& h = fuzz::harness(true);
    static const std::string root = makeRoot();
    eng::files::setResourceRoot(root);
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeTest"));
    for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
    return level::getState().has_value();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool running = startLevel();
    if (!running) fuzz::fail("the level did not start");
    static const std::string part = eng::files::resourceRoot() + "/maps/fuzz.map";
    fuzz::write(part, data, size);
    level::restartLevel();
    // The part starts where she stands, so its records come into range at once.
    if (Character* hero = level::getPlayer()) mapLoader::state().loadedEnd = hero->body.x - 200;
    level::internal::readPart("maps/fuzz.map");
    for (int i = 0; i < 6 && level::getState(); ++i) fuzz::frameWithin(2.0);
    if (!level::getState()) fuzz::fail("the level screen ended");
    return 0;
}
