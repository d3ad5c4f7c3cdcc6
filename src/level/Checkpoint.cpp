/*
 * Puts a marker in the level and, as the heroine passes, hands its map record and her colour to
 * the level. init builds the drawing and sets the state to waiting, update runs the animation and
 * makes the one change to reached, and clean undoes init so that it can run again. The drawing is
 * optional: without it the checkpoint still counts.
 */
#include "level/Checkpoint.h"

#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/menuDebug.h"
#include "services/spriteManager.h"

Checkpoint::Checkpoint(const MapRecord& record) : LevelObject(record) { spawnOffset = 50; }

Checkpoint::~Checkpoint() {
    if (initialised_) clean();
}

void Checkpoint::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    state = "waiting";
    // Either flag drops only the drawing; the group is still made, because body() reads its place.
    noCheckpoint = r.has("hide") || levelManager::properties().noCheckpoint;
    bodyGroup = eng::display::newGroup();
    bodyGroup->x = r.x + r.width / 2;
    bodyGroup->y = r.y + r.height;
    level::addObject(bodyGroup, 3);
    if (!noCheckpoint) {
        auto make = [&](const char* key, bool shown) {
            eng::SpriteSetPtr set = spriteManager::getSpriteSet(key);
            // A missing sprite set yields null, so the sprites are tested before use.
            if (!set) return eng::SpritePtr();
            eng::SpritePtr s = eng::display::newSprite(bodyGroup, set);
            s->setReferencePoint(eng::RefPoint::BottomCenter);
            s->x = 0;
            s->y = 0;
            s->xScale = s->yScale = 0.55;
            s->isVisible = shown;
            return s;
        };
        white = make("white_check", true);
        red = make("red_check", false);
        blue = make("blue_check", false);
        checkpointImage = spriteManager::getObject("checkpoint");
        if (checkpointImage) {
            checkpointImage->x = r.x + r.width / 2;
            checkpointImage->y = r.y + r.height + 6;
            checkpointImage->isVisible = true;
            level::addObject(checkpointImage, 5);
        }
    }
    currentFrame = 1;
}

void Checkpoint::update(double dt) {
    if (menuDebug::isCaptureMode()) return;
    if (!noCheckpoint) {
        currentFrame += 30 * dt;
        if (currentFrame >= 20) currentFrame = 1;
        if (white) white->setCurrentFrame(currentFrame);
        if (red) red->setCurrentFrame(currentFrame * 0.5);
        if (blue) blue->setCurrentFrame(currentFrame * 0.5);
    }
    Character* hero = level::getPlayer();
    if (state != "waiting" || !hero) return;
    const Character::Body& b = hero->getBody();
    // Her x is the middle of her body: a record at 1000, 64 wide, has its centre at 1032, and her
    // 50-wide body triggers it from x 1007.
    if (b.x + b.width / 2 >= properties.x + properties.width / 2) {
        level::setCheckpoint(properties, hero->polarity, !properties.has("hide"));
        // Leaving the waiting state keeps later frames from setting the checkpoint again.
        state = "reached";
        if (!noCheckpoint) {
            eng::SpritePtr mine = hero->polarity == "red" ? red : blue;
            if (mine) mine->isVisible = true;
            if (white) {
                white->isVisible = false;
                white->alpha = 0;
            }
        }
    }
}

void Checkpoint::hide(bool flag) {
    if (noCheckpoint || !initialised_) return;
    if (bodyGroup) bodyGroup->isVisible = !flag;
    if (checkpointImage) checkpointImage->isVisible = !flag;
}

void Checkpoint::clean() {
    if (!initialised_) return;
    initialised_ = false;
    if (bodyGroup) bodyGroup->removeSelf();
    bodyGroup.reset();
    white = red = blue = nullptr;
    // This image was added to the level by itself, outside the group, so it has to be given back
    // separately.
    if (checkpointImage) spriteManager::freeObject(checkpointImage);
    checkpointImage.reset();
}

std::optional<LevelObject::Extent> Checkpoint::body() const {
    if (!initialised_ || !bodyGroup) return std::nullopt;
    return Extent{bodyGroup->x, bodyGroup->width()};
}
