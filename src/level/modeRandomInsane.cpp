// "Random - Insane".
#include "level/endlessMode.h"
#include "level/modes.h"

// No map in this list also stands in the normal or hard list, so its parts can be changed without
// touching those modes.
std::unique_ptr<ModeModule> makeModeRandomInsane() {
    EndlessMode::Config c;
    c.name = "modeRandomInsane";
    c.title = "RANDOM - INSANE";
    c.showDistance = true;
    c.startPart = "maps/start.map";
    c.background = "bgAirport";
    c.score = EndlessMode::Score::Distance;
    // The gaps count: in mixed_hard, "c1-c3, c5-c7, c9, c10" leaves out c4 and c8, and shortening
    // it to c1-c10 would bring both into play.
    return std::make_unique<RandomPartsMode>(
        c,
        expandPool({
            {"bigwheel", "b1-b10, c1-c10, d1-d10"},
            {"boost", "1-20, b1-b10"},
            {"conveyor_hard", "1-10"},
            {"enemies", "b6, c2, c3"},
            {"firework", "b1-b10, c1-c10"},
            {"fountain", "b1-b5, b7-b10, c6"},
            {"gravity", "c1-c11"},
            {"gravity_conveyor", "1-10"},
            {"gravity_hard", "1-10"},
            {"gravity_laser", "1-10"},
            {"mixed_hard", "1-10, b1-b10, c1-c3, c5-c7, c9, c10, d1-d3, d5-d8, d10"},
            {"spring", "c1-c10"},
            {"spring_hard", "1-10"},
            {"switch", "b1-b11, c1-c10"},
            {"switch_hard", "1-10"},
            {"turretsAlt", "c1-c10"},
        }),
        true);
}
