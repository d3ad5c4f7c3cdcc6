// "Random - Hard".
#include "level/endlessMode.h"
#include "level/modes.h"

// The opening part is the same map as in the normal mode, so an edit to maps/start.map reaches
// both, along with the other modes that name it.
std::unique_ptr<ModeModule> makeModeRandomHard() {
    EndlessMode::Config c;
    c.name = "modeRandomHard";
    c.title = "RANDOM - HARD";
    c.showDistance = true;
    c.startPart = "maps/start.map";
    c.background = "bgIndustrial";
    c.score = EndlessMode::Score::Distance;
    // Some maps are shared with the normal mode: the bigwheel, firework and fountain lists here
    // take in every number used there, so changing one of those maps alters both modes. The bomb,
    // conveyor, gravity, laser and spring lists have none in common with it.
    return std::make_unique<RandomPartsMode>(c,
                                             expandPool({
                                                 {"bigwheel", "1-12"},
                                                 {"bomb", "b1-b10"},
                                                 {"conveyor", "b1-b12"},
                                                 {"enemies", "9, 10, b5, c1, c4, c8"},
                                                 {"firework", "1-12"},
                                                 {"fountain", "1-12, b6, c1-c5, c7-c10"},
                                                 {"gravity", "b1-b10, b12"},
                                                 {"laser", "b1-b11"},
                                                 {"launchpad", "1, 3-6, 9-12"},
                                                 {"spring", "b1-b11"},
                                                 {"turrets", "c1-c4, c6-c12"},
                                                 {"turretsAlt", "b1-b10"},
                                             }),
                                             true);
}
