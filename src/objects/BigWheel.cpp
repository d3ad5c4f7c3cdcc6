/*
 * Turns a map record into a spinning two-coloured hazard. Set-up derives the angle and scale,
 * computes the rim in level coordinates and, where sprite pools exist, borrows an image into a
 * group that carries the turn. An update tests the heroine against the wheel as it stands and then
 * advances the angle, so drawing and hit test rest on the same rotation. Cleaning returns the
 * image and drops the group; a flag keeps it from running twice.
 */
#include "objects/BigWheel.h"

#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/spriteManager.h"

namespace {

constexpr double DEG = std::numbers::pi / 180;

// Each half's rim in the wheel image's own coordinates; three segments, 1-2,
// 2-3 and 3-4. At no turn the red half is on the left.
constexpr double RED_RIM[4][2] = {{-20, 80}, {-80, 25}, {-80, -25}, {-20, -80}};
constexpr double BLUE_RIM[4][2] = {{20, 80}, {80, 25}, {80, -25}, {20, -80}};

}  // namespace

BigWheel::BigWheel(const MapRecord& record) : LevelObject(record) {
    spawnOffset = SPAWN_OFFSET;
    if (isDouble() && !properties.has("scale"))
        eng::log::print("ERROR: BigWheel: double wheel without scale; using 1");
}

BigWheel::~BigWheel() {
    if (initialised_) clean();
}

void BigWheel::init() {
    // A second init gives back the first one's image and marks before borrowing again.
    if (initialised_) clean();
    initialised_ = true;
    MapRecord& r = properties;
    // Half a turn swaps the halves, so at angle 0 a blue wheel starts with blue on the left.
    rotation = r.number("angle", 0) + (r.name("polarity") == "blue" ? 180 : 0);
    scale = 1;
    if (r.has("scale")) {
        // The record's width sets the size, whatever number `scale` held: 132 wide gives 66 / 88 =
        // 0.75. A later init derives it from the width again, so writing it back doesn't compound.
        scale = r.width * 0.5 / RADIUS;
        r.set("scale", scale);
    }
    double groupScale = scale;
    std::string key = "bigWheel";
    if (isDouble()) {
        key = "doubleWheel";
        // The half-size image needs twice the group scale: 0.5 is drawn at 1, while `scale` stays
        // 0.5 for a hit circle of radius 44.
        if (scale < HALF_IMAGE_BELOW) {
            groupScale = scale * 2;
            key = "doubleWheel_half";
        }
    }
    if (r.has("scale")) bodyBox = {centreX(), centreY(), r.width, r.height};
    else bodyBox = {centreX(), centreY(), UNSCALED_SIZE, UNSCALED_SIZE};
    computeRim();

    // A headless tool (the part prover) has no pools: the wheel then keeps
    // only its geometry.
    if (!spriteManager::holdingGroup()) return;
    group = eng::display::newGroup();
    group->x = centreX();
    group->y = centreY();
    group->rotation = rotation;
    group->xScale = group->yScale = groupScale;
    if (!isDouble()) {
        // Marks 0 to 3 sit on the red points and 4 to 7 on the blue; computeRim has to run first
        // to supply the positions.
        for (size_t i = 0; i < rimMarks.size(); ++i) {
            const auto& p = i < 4 ? redLine[i] : blueLine[i - 4];
            rimMarks[i] = eng::display::newCircle(nullptr, p.x, p.y, RIM_MARK_RADIUS);
            rimMarks[i]->isVisible = false;
            level::addObject(rimMarks[i], 5);
        }
    }
    if ((laserWheel = spriteManager::getObject(key))) {
        laserWheel->x = 0;
        laserWheel->y = 0;
        laserWheel->isVisible = true;
        group->insert(laserWheel);
        lasers.push_back(laserWheel);
    }
    level::addObject(group, 1);
}

void BigWheel::computeRim() {
    const double c = std::cos(rotation * DEG), s = std::sin(rotation * DEG);
    const double cx = centreX(), cy = centreY();
    for (int i = 0; i < 4; ++i) {
        // Rotate, scale, then shift to the centre: at 90 degrees and scale 1 the red point (-80,
        // 25) lands at (cx - 25, cy - 80).
        redLine[i] = {cx + scale * (RED_RIM[i][0] * c - RED_RIM[i][1] * s),
                      cy + scale * (RED_RIM[i][0] * s + RED_RIM[i][1] * c)};
        blueLine[i] = {cx + scale * (BLUE_RIM[i][0] * c - BLUE_RIM[i][1] * s),
                       cy + scale * (BLUE_RIM[i][0] * s + BLUE_RIM[i][1] * c)};
    }
    for (size_t i = 0; i < rimMarks.size(); ++i) {
        // The marks are still empty when init calls this, and stay so for a double wheel or
        // without pools.
        if (!rimMarks[i]) continue;
        const auto& p = i < 4 ? redLine[i] : blueLine[i - 4];
        rimMarks[i]->x = p.x;
        rimMarks[i]->y = p.y;
    }
}

void BigWheel::update(double dt) {
    if (!initialised_) return;
    Character* her = level::getPlayer();
    if (her) {
        if (isDouble()) {
            // The record's scale, not the doubled scale of the half-size image.
            if (physicsManager::checkCircleBox(centreX(), centreY(), RADIUS * scale, her->getCollisionBox()))
                her->killPlayer();
        } else {
            if (levelManager::getLevelNum() == INSIDE_WHEEL_LEVEL &&
                physicsManager::checkCirclePoint(centreX(), centreY(), RADIUS, her->body.x, her->body.y))
                her->setInsideWheel();
            computeRim();
            for (int i = 0; i < 3; ++i) checkLine(redLine[i].x, redLine[i].y, redLine[i + 1].x, redLine[i + 1].y, "red");
            for (int i = 0; i < 3; ++i)
                checkLine(blueLine[i].x, blueLine[i].y, blueLine[i + 1].x, blueLine[i + 1].y, "blue");
        }
    }
    // A speed factor of 2 at 60 fps turns it 45 * 2 / 60 = 1.5 degrees a frame.
    rotation += dt * TURN_RATE * properties.number("rotation", 1);
    if (group) group->rotation = rotation;
}

void BigWheel::checkLine(double x1, double y1, double x2, double y2, std::string_view colour) {
    Character* her = level::getPlayer();
    if (!her) return;
    const bool crossesBox = physicsManager::checkLineBoxCollision(x1, y1, x2, y2, her->getCollisionBox()).hit;
    // Her own colour looks just at where she is now; the path between frames counts against the
    // other colour alone.
    if (colour == her->polarity) {
        if (crossesBox) her->hitByLaser();
        return;
    }
    bool contact = crossesBox;
    if (!contact) {
        // A rim she crossed between two frames catches her too.
        auto [from, to] = her->getLineCheck();
        contact = physicsManager::checkLineLineCollision({x1, y1}, {x2, y2}, {from.x, from.y}, {to.x, to.y});
    }
    if (contact) her->killPlayer();
}

void BigWheel::hide(bool flag) {
    if (group) group->isVisible = !flag;
}

void BigWheel::reset() { hide(false); }

void BigWheel::clean() {
    if (!initialised_) return;
    initialised_ = false;
    // The pool gets its image back before the group that held it is removed.
    for (auto& o : lasers) spriteManager::freeObject(o);
    lasers.clear();
    laserWheel.reset();
    for (auto& m : rimMarks) {
        if (m) m->removeSelf();
        m.reset();
    }
    if (group) group->removeSelf();
    group.reset();
}

std::optional<LevelObject::Extent> BigWheel::body() const {
    if (!initialised_) return std::nullopt;
    return Extent{bodyBox.x, bodyBox.width};
}
