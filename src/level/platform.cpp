/*
 * Draws terrain from map records as repeating tile strips, and the coloured strip with end caps
 * that gimmick objects carry. createPlatform picks a shape from the record's height and y, gathers
 * its strips under one group and hands ownership to the caller, who then calls updatePlatform with
 * the screen position and ends with freePlatform. The gimmick half has the same create, update and
 * free order but draws into its owner's group. It reads the ceiling flag of a platform record, so
 * that platform has to exist first.
 */
#include "level/platform.h"

#include <algorithm>
#include <cmath>

#include "frame/global.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/spriteManager.h"

namespace platform {
namespace {

// Places a strip by a corner of its tiles' extent as it is now; later shifts
// move the tiles inside the strip, not the strip.
void place(RepeatTile& strip, eng::RefPoint corner, double x, double y, eng::Group& into) {
    const eng::GroupPtr& g = strip.getDisplayObject();
    into.insert(g);
    // The corner is chosen before x and y are set, so that the two coordinates mean that corner.
    g->setReferencePoint(corner);
    g->x = x;
    g->y = y;
}

}  // namespace

// Height is tested before the sign of y: a record of height 32 becomes a floating section even
// above y = 0, though its ceiling flag is still set. The caller owns the result.
std::unique_ptr<PlatformRecord> createPlatform(const MapRecord& r) {
    auto p = std::make_unique<PlatformRecord>();
    p->baseGroup = eng::display::newGroup();
    p->ceiling = r.y < 0;
    if (r.height == 32) {
        auto s = std::make_unique<RepeatTile>("float_section", SMALL_TILE, r.width, false, "float_section_wide",
                                              WIDE_TILE);
        place(*s, eng::RefPoint::TopLeft, r.x, r.y, *p->baseGroup);
        p->repeatTiles.push_back(std::move(s));
    } else if (p->ceiling) {
        // Row i (from 1) ends at bottomEdge - 98 (i - 1). Only rows that can
        // be seen are built: ending below the visible top and starting above
        // the visible bottom (with a row's margin), so a block of any height
        // costs the few rows of the screen's height and no more.
        const double bottomEdge = r.y + r.height;
        const double lowest = global::FAR_BOTTOM + CEILING_ROW_HEIGHT + CEILING_ROW;
        const double rows = std::ceil(r.height / CEILING_ROW);
        // The floor can start one row too early, which the test against lowest in the loop skips.
        // With bottomEdge 100 beyond lowest, i starts at 2, whose bottom is still 2 too low, and
        // row 3 is the first one built.
        double i = std::max(1.0, std::floor((bottomEdge - lowest) / CEILING_ROW) + 1);
        const int band = static_cast<int>(std::ceil((lowest - global::FAR_TOP) / CEILING_ROW)) + 2;
        for (int n = 0; n < band && i <= rows; ++n, ++i) {
            const double bottom = bottomEdge - CEILING_ROW * (i - 1);
            if (bottom <= global::FAR_TOP) break;
            if (bottom > lowest) continue;
            auto s = std::make_unique<RepeatTile>("ceiling", SMALL_TILE, r.width, false, "ceiling_wide", WIDE_TILE);
            place(*s, eng::RefPoint::BottomLeft, r.x, bottom, *p->baseGroup);
            p->repeatTiles.push_back(std::move(s));
        }
    } else {
        const bool tutorial = levelManager::getGameMode().value_or("") == "modeTutorial";
        auto s = std::make_unique<RepeatTile>("ground", SMALL_TILE, r.width, false, tutorial ? "" : "ground_wide",
                                              tutorial ? 0 : WIDE_TILE);
        place(*s, eng::RefPoint::TopLeft, r.x - 1, r.y, *p->baseGroup);
        p->repeatTiles.push_back(std::move(s));
    }
    level::addObject(p->baseGroup, 4);
    return p;
}

void updatePlatform(PlatformRecord& p, double screenX) {
    for (auto& s : p.repeatTiles) s->update(screenX);
}

void cullPlatform(PlatformRecord&) {}

// A second call does nothing, because the list is empty and the group pointer null by then.
void freePlatform(PlatformRecord& p) {
    for (auto& s : p.repeatTiles) s->clean();
    p.repeatTiles.clear();
    if (p.baseGroup) p.baseGroup->removeSelf();
    p.baseGroup.reset();
}

void createGimmickWalls(GimmickWalls& o, const MapRecord& r) {
    o.walls.clear();
    const bool ceiling = o.platform && o.platform->ceiling;
    // The centre line lies 8 inside the exposed edge: the bottom of a ceiling, the top of anything
    // else. A ceiling with y = -100 and height 60 gives -48, and the art is flipped to face down.
    const double middle = ceiling ? r.y + r.height - 8 : r.y + 8;
    const double yScale = ceiling ? -1 : 1;
    const bool red = o.polarity == "red";
    const std::string colour = red ? "red" : "blue";

    o.wallTiles = std::make_unique<RepeatTile>("platform_" + colour, SMALL_TILE, r.width - 16, false,
                                               "platformWide_" + colour, WIDE_TILE);
    o.wallTileObject = o.wallTiles->getDisplayObject();
    if (o.sprites) o.sprites->insert(o.wallTileObject);
    o.wallTileObject->setReferencePoint(eng::RefPoint::CenterLeft);
    o.wallTileObject->x = r.x + 8;
    o.wallTileObject->y = middle;
    o.wallTileObject->yScale = yScale;

    // A cap whose sprite can't be had is skipped, so walls may hold fewer than two entries.
    auto cap = [&](const std::string& key, double left) {
        eng::DisplayObjectPtr c = spriteManager::getObject(key);
        if (!c) return;
        c->setReferencePoint(eng::RefPoint::CenterLeft);
        c->x = left;
        c->y = middle;
        c->yScale = yScale;
        c->isVisible = true;
        if (o.sprites) o.sprites->insert(c);
        o.walls.push_back(c);
    };
    cap("platformLeft_" + colour, r.x - 8);
    cap("platformRight_" + colour, r.x + r.width - 56);
}

void updateGimmickWalls(GimmickWalls& o, double screenX) {
    if (o.wallTiles) o.wallTiles->update(screenX);
}

void freeGimmickWalls(GimmickWalls& o) {
    if (o.wallTiles) o.wallTiles->clean();
    o.wallTiles.reset();
}

}  // namespace platform
