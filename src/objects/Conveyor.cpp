/*
 * Dresses a coloured gimmick block as a conveyor: the base class supplies the block and its
 * update, while init picks the direction and lays a row of belt tiles closed by a separate end
 * piece.
 */
#include "objects/Conveyor.h"

#include <cmath>

#include "level/level.h"
#include "services/spriteManager.h"

void Conveyor::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    polarity = r.name("polarity", "red");
    direction = r.name("direction", "left");
    buildBlock();
    // Only whole tiles are solid: the drawn end beyond them is not.
    buildBase("Conveyor", std::floor(r.width / 64) * 64);
    body.direction = direction;

    const bool right = direction == "right";
    // The belt lies 9 units inside one edge: with y 100 and height 64 that is 109, or 155 for a
    // ceiling.
    const double line = ceiling() ? r.y + r.height - 9 : r.y + 9;
    auto row = std::make_unique<RepeatTile>("conveyor", 64, r.width - 64, true, "conveyorWide", 256, right);
    const eng::GroupPtr& g = row->getDisplayObject();
    g->setReferencePoint(eng::RefPoint::CenterLeft);
    g->x = r.x + 4;
    g->y = line;
    eng::SpritePtr end;
    if (auto set = spriteManager::getSpriteSet(right ? "conveyorSmRight" : "conveyorSm")) {
        end = eng::display::newSprite(nullptr, set);
        end->xScale = right ? -0.5 : 0.5;
        end->yScale = 0.5;
        end->x = r.x + r.width - 32;  // from x + width - 60 to x + width - 4
        end->y = line;
    }
    // The row's ownership moves on here, so its group has to be placed before.
    buildArrows(std::move(row), end);
    level::addObject(walls.sprites, 4);
}

void Conveyor::update(double) { updateBase(); }
