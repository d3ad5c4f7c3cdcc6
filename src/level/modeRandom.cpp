// "Random - Normal": the first endless mode, always open.
#include "level/endlessMode.h"
#include "level/modes.h"

// Builds a mode scored by distance; the hard and insane modes are built the same way and differ in
// name, title, background and part list.
std::unique_ptr<ModeModule> makeModeRandom() {
    EndlessMode::Config c;
    c.name = "modeRandom";
    c.title = "RANDOM - NORMAL";
    c.showDistance = true;
    c.startPart = "maps/start.map";
    c.background = "bgCityscape";
    c.score = EndlessMode::Score::Distance;
    // Each entry has to match a map that exists: the loader turns a missing one into an empty part
    // of width 0 and logs an error instead of stopping. The final true is the one argument that
    // differs in kind from modeSpeed, which passes false for its recoloured parts.
    return std::make_unique<RandomPartsMode>(c,
                                             expandPool({
                                                 {"bigwheel", "1, 3-5, 7, 8"},
                                                 {"bomb", "1-20"},
                                                 {"conveyor", "1-11"},
                                                 {"enemies", "1, 2, 4, 5, 7, 8, 11, b1, c6, c7"},
                                                 {"firework", "1-3, 6, 9"},
                                                 {"fountain", "1-3, 7, 12, b6"},
                                                 {"gravity", "1-11"},
                                                 {"laser", "1-9"},
                                                 {"spring", "1-12"},
                                                 {"switch", "1-11"},
                                                 {"turrets", "1-5, 7-9, b1-b3"},
                                                 {"turretsAlt", "1-10, 12, 13"},
                                             }),
                                             true);
}
