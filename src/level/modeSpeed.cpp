// "Super Speed": its parts are recoloured whatever they hold.
#include "level/endlessMode.h"
#include "level/modes.h"

std::unique_ptr<ModeModule> makeModeSpeed() {
    EndlessMode::Config c;
    c.name = "modeSpeed";
    c.title = "SUPER SPEED";
    c.showDistance = true;
    c.startPart = "maps/start.map";
    c.background = "bgInnerIndustrial";
    c.score = EndlessMode::Score::Distance;
    return std::make_unique<RandomPartsMode>(c, expandPool({{"mode_speed", "1-10, b1-b6"}}), false);
}
