/*
 * Builds and runs the common part of a coloured block: its collision body, terrain, top strip and
 * arrows. A derived class sets polarity first, then calls buildBlock, buildBase and buildArrows in
 * that order, because the strip points at the terrain block and the arrows go into the strip's
 * group. It then calls updateBase as the level scrolls. The derived class must also set
 * initialised_, or hide and clean do nothing.
 */
#include "objects/GimmickBlock.h"

#include <cmath>

#include "level/Character.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "services/spriteManager.h"

GimmickBlock::~GimmickBlock() {
    // During destruction a virtual call no longer reaches a derived class, so cleanExtra would run
    // empty here. A derived class with extras must clean them in its own destructor.
    if (initialised_) GimmickBlock::clean();
}

void GimmickBlock::buildBlock() {
    if (properties.height > 16) platform = platform::createPlatform(properties);
}

void GimmickBlock::buildBase(const std::string& type, double bodyWidth) {
    const MapRecord& r = properties;
    body = PhysicsBody{};
    // The body is placed by its centre: a record at x 100 with body width 64 gives 132.
    body.x = r.x + bodyWidth / 2;
    body.y = r.y + r.height / 2;
    body.width = bodyWidth;
    body.height = r.height;
    body.type = type;
    body.polarity = polarity;
    bodyRect = eng::display::newRect(nullptr, r.x, r.y, bodyWidth, r.height);
    bodyRect->isVisible = false;
    level::addObject(bodyRect, 2);
    // A record narrower than one tile has no solid part.
    if (bodyWidth > 0) {
        // The world gets the address of a member, so this object must stay where it is until clean
        // removes the body.
        physicsManager::addBody(&body);
        inWorld_ = true;
    }
    ioOn = true;
    walls.polarity = polarity;
    // A record of 16 or less draws no block, but still hangs when it lies
    // above the screen.
    flagOnly_.ceiling = ceiling();
    // This plain pointer leads to a member of this object and owns nothing.
    walls.platform = platform ? platform.get() : &flagOnly_;
    walls.sprites = eng::display::newGroup();
    platform::createGimmickWalls(walls, r);
}

void GimmickBlock::buildArrows(std::unique_ptr<RepeatTile> row, eng::SpritePtr end) {
    arrowTiles = std::move(row);
    arrowEnd = std::move(end);
    if (arrowTiles) walls.sprites->insert(arrowTiles->getDisplayObject());
    if (arrowEnd) walls.sprites->insert(arrowEnd);
    showArrows("On");
}

void GimmickBlock::showArrows(const std::string& suffix) {
    // The sequence name is colour plus suffix, such as redOff.
    const std::string seq = polarity + suffix;
    if (arrowTiles)
        for (auto& t : arrowTiles->getObjectList())
            if (auto* s = dynamic_cast<eng::Sprite*>(t.get())) s->prepare(seq);
    if (arrowEnd) arrowEnd->prepare(seq);
}

void GimmickBlock::updateBase() {
    const double screenX = properties.x - level::getScroll();
    if (arrowTiles) arrowTiles->update(screenX);
    platform::updateGimmickWalls(walls, screenX);
    if (platform) {
        platform::updatePlatform(*platform, screenX);
        platform::cullPlatform(*platform);
    }
    if (walls.sprites && walls.sprites->isVisible) cullPlatform(walls.walls);
    Character* hero = level::getPlayer();
    if (!hero) return;
    // The frames change only when her colour starts or stops matching.
    const bool match = hero->polarity == polarity;
    if (match && !ioOn) {
        showArrows("On");
        ioOn = true;
    } else if (!match && ioOn) {
        showArrows("Off");
        ioOn = false;
    }
}

void GimmickBlock::cullPlatform(const std::vector<eng::DisplayObjectPtr>& list) {
    for (const auto& o : list) {
        // The scale can be negative on a mirrored cap, so the size is taken without its sign.
        const double w = std::fabs(o->width() * o->xScale);
        const double cx = o->x + w / 2;  // the caps are placed by their left end
        o->isVisible = !(level::offScreenLeft(cx, w) || level::offScreenRight(cx, w));
    }
}

void GimmickBlock::hide(bool flag) {
    if (!initialised_) return;
    if (walls.sprites) walls.sprites->isVisible = !flag;
    if (platform && platform->baseGroup) platform->baseGroup->isVisible = !flag;
    hideExtra(flag);
}

void GimmickBlock::clean() {
    if (!initialised_) return;
    initialised_ = false;
    // The walls are freed while the platform they point at still exists; the group goes near the
    // end, after its contents.
    platform::freeGimmickWalls(walls);
    if (arrowTiles) arrowTiles->clean();
    arrowTiles.reset();
    arrowEnd.reset();
    if (inWorld_) physicsManager::removeBody(&body);
    inWorld_ = false;
    if (bodyRect) bodyRect->removeSelf();
    bodyRect.reset();
    for (auto& cap : walls.walls) spriteManager::freeObject(cap);
    walls.walls.clear();
    if (platform) platform::freePlatform(*platform);
    platform.reset();
    cleanExtra();
    if (walls.sprites) walls.sprites->removeSelf();
    walls.sprites.reset();
    walls.wallTileObject.reset();
}
