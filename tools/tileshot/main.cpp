// tileshot OUT.png: four level tiles side by side on a dark backdrop, from a
// made-up save: level 3 flawless with all six letters and the orb, level 4
// completed with three deaths, some letters and no orb, level 5 the next to
// play (grey with the caution door) and level 6 unplayed (shown here although
// the story page hides it, to check its grey base).
#include <cstdio>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/global.h"
#include "menus/levelTile.h"
#include "services/gameState.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tileshot OUT.png\n");
        return 2;
    }
    eng::test::Harness h;
    eng::files::setResourceRoot(KIVEXE_DEFAULT_RESOURCE_DIR);
    global::initFor(1.5);
    auto& d = gameState::data();
    d.unlockedLevel = 5;
    *d.level(3) = LevelRecord{0, {{1, 2, 1, 2, 1, 2}, 1}};
    *d.level(4) = LevelRecord{3, {{1, 0, 2, 0, 0, 1}, 0}};
    auto back = eng::display::newRect(nullptr, 0, 0, 480, 320);
    back->setFillColor(20, 24, 36);
    std::vector<menuStory::LevelTilePtr> tiles;
    for (int n : {3, 4, 5, 6}) {
        auto t = menuStory::loadLevelTile(n);
        eng::display::stage().insert(t->group);
        t->group->x = 60 + 120 * (n - 3);
        t->group->y = 160;
        t->group->xScale = t->group->yScale = 1.4;
        menuStory::formatTile(*t, n);
        t->group->isVisible = true;
        tiles.push_back(t);
    }
    h.frame();
    return h.capture(argv[1]) ? 0 : 1;
}
