#pragma once
// The game played in the test's own process over a fixture of
// tests/fixtures/overlays/: the fixture's maps and data over the game's own
// art and sounds, and the modules put back as they were afterwards.
#include <filesystem>
#include <string>

#include "frame/main.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/achievementManager.h"
#include "services/gameState.h"
#include "services/spriteManager.h"

namespace storyfixture {

// DIR/res holding the fixture's maps and data (and the game's service
// settings) with the game's sprites, sounds and music linked in; its path.
inline std::filesystem::path resources(const std::string& dir, const std::string& fixture) {
    namespace fs = std::filesystem;
    const fs::path res = fs::path(dir) / "res";
    fs::create_directories(res / "data");
    const fs::path game = KIVEXE_RESOURCE_DIR, fix = fs::path(KIVEXE_TEST_FIXTURES) / "overlays" / fixture;
    for (const char* d : {"sprites", "sounds", "music", "music_android"}) fs::create_directory_symlink(game / d, res / d);
    fs::copy_file(game / "data" / "services.json", res / "data" / "services.json");
    for (const auto& e : fs::directory_iterator(fix / "data")) fs::copy_file(e.path(), res / "data" / e.path().filename());
    fs::create_directory_symlink(fix / "maps", res / "maps");
    return res;
}

// The level screen and the game stopped, the modules a level touches reset.
inline void stopGame() {
    level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    levelManager::resetForTests();
    gameState::resetModule();
    achievementManager::resetModule();
}

}  // namespace storyfixture
