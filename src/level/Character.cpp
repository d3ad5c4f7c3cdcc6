/*
 * Runs the heroine: turns buffered input, gravity zones and contacts into movement, animation and
 * sound. update settles state and animation first, then builds a wanted position, sweeps her box
 * towards it and reacts to what was hit; updateAfter closes the frame's laser and wheel flags. The
 * state string is the hub: switchState picks the sprite sequence from it, and isOnGround derives
 * ground contact from it. body holds her real place, and the sprites and collision boxes are
 * recomputed from it after a move. The host may be null, so calls to it are guarded.
 */
#include "level/Character.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "level/heroineSheets.h"

namespace {

struct Sequence {
    const char* name;
    int first, count;
};
// Every sequence is declared with a playback time, but frames are set by hand.
constexpr double SEQUENCE_MS = 300;
// The rows run without gaps, so the last one gives the frame total passed to makeSprite: "stand"
// is one frame at 114, and in the walk table "walk" ends at 78 + 30 - 1 = 107. The counts are
// repeated in maxFrames and must change together with it.
constexpr Sequence COLOUR_SEQUENCES[] = {
    {"run", 1, 19},    {"flip", 20, 10},  {"boost", 30, 1},  {"jump", 31, 24},
    {"jump2", 55, 24}, {"jump3", 79, 24}, {"slide", 103, 11}, {"stand", 114, 1},
};
constexpr Sequence WALK_SEQUENCES[] = {
    {"run2walk", 1, 47},
    {"walk2stand", 48, 30},
    {"walk", 78, 30},
};

// Her sheets are only ever drawn at SPRITE_SCALE: every load of them, the
// loading screen's preload included, keeps them at that size.
[[maybe_unused]] const bool kSheetScales = [] {
    for (const char* sheet : {"blue", "red", "walk"})
        eng::textures::setMaxDrawScale(heroineSheets::imagePath(sheet), Character::SPRITE_SCALE);
    return true;
}();

bool airborneState(const std::string& s) { return s == "jump" || s == "flip" || s == "boost"; }
bool walkingState(const std::string& s) { return s == "run2walk" || s == "walk" || s == "walk2stand"; }

// Sets both properties because switchState tests isVisible and alpha together to decide whether
// the walk sprite is the one on show.
void setShown(const eng::SpritePtr& s, bool shown) {
    if (!s) return;
    s->isVisible = shown;
    s->alpha = shown ? 1 : 0;
}

eng::SpritePtr makeSprite(const std::string& sheetName, eng::SpriteSheetPtr& sheetOut, int setCount,
                          const Sequence* seqs, size_t nSeqs) {
    // Her sprites are drawn at SPRITE_SCALE: the sheet is kept at that size, not at twice or four times it.
    sheetOut = heroineSheets::getSpriteSheetData(sheetName).makeSheet(heroineSheets::imagePath(sheetName),
                                                                      Character::SPRITE_SCALE);
    auto set = std::make_shared<eng::SpriteSet>(sheetOut, 1, setCount);
    for (size_t i = 0; i < nSeqs; ++i) set->addSequence(seqs[i].name, seqs[i].first, seqs[i].count, SEQUENCE_MS, 0);
    auto sprite = eng::display::newSprite(nullptr, set);
    // Her sprites hang from a point 8 units above the frame's centre.
    sprite->setReferenceOffset(0, -8);
    sprite->xScale = Character::SPRITE_SCALE;
    sprite->yScale = Character::SPRITE_SCALE;
    return sprite;
}

}  // namespace

// The frame at which animate wraps, holds or moves to the next state. A state missing from the
// table, such as "collectOrb", counts as one frame long.
int Character::maxFrames(const std::string& s) {
    static const std::map<std::string, int> table = {
        {"run", 19},      {"flip", 10}, {"boost", 1},       {"jump", 24},  {"jump2", 24}, {"jump3", 24},
        {"slide", 11},    {"stand", 1}, {"run2walk", 47},   {"walk", 30},  {"walk2stand", 30},
    };
    auto it = table.find(s);
    return it == table.end() ? 1 : it->second;
}

bool Character::loops(const std::string& s) { return s == "run" || s == "slide" || s == "stand" || s == "walk"; }

Character::Character(CharacterHost* host) : physics(this), host_(host) {
    red = makeSprite("red", redSpriteSheet, 114, COLOUR_SEQUENCES, std::size(COLOUR_SEQUENCES));
    blue = makeSprite("blue", blueSpriteSheet, 114, COLOUR_SEQUENCES, std::size(COLOUR_SEQUENCES));
    walk = makeSprite("walk", walkSpriteSheet, 107, WALK_SEQUENCES, std::size(WALK_SEQUENCES));
    // Built as "run" (a fresh state, so the sequence is selected).
    state.clear();
    switchState("run");
    placeSprites();
    if (host_) {
        host_->addObject(red, 3);
        host_->addObject(blue, 3);
        host_->addObject(walk, 3);
    }
    calcCollisionBox();
    lineStart_ = lineEnd_ = {body.x, body.y};
    traceHook_ = eng::trace::addStateHook([this](nlohmann::json& s) {
        s["heroine"] = {{"x", body.x},         {"y", body.y},      {"vx", physics.velocity.x},
                        {"vy", physics.velocity.y}, {"polarity", polarity}, {"state", state}};
    });
}

Character::~Character() { clean(); }

// May run before the destructor does; cleaned_ makes the second call do nothing. The trace hook
// captures this, so it has to go before the object does, and the sprites are removed before the
// sheets they draw from are disposed.
void Character::clean() {
    if (cleaned_) return;
    cleaned_ = true;
    eng::trace::removeStateHook(traceHook_);
    for (auto* s : {&red, &blue, &walk})
        if (*s) (*s)->removeSelf();
    for (auto* sh : {&redSpriteSheet, &blueSpriteSheet, &walkSpriteSheet})
        if (*sh) (*sh)->dispose();
}

// Gravity turns over only in a zone of her own colour: in a "red" zone she falls up (-1) while red
// and down (1) once she switches to blue.
int Character::getDownDirection() const {
    return gravityModifier && *gravityModifier == polarity ? -1 : 1;
}

// Ground contact is read from the state, not from geometry. With graceMs, an airborne state still
// counts as grounded for that long after she ran off an edge, which lets a slightly late jump
// through.
bool Character::isOnGround(std::optional<double> graceMs) const {
    if (!airborneState(state)) return true;
    if (graceMs) return eng::clock::nowMs() - fallOffEdgeTime < *graceMs;
    return false;
}

bool Character::canTakeDamage() const { return !canNotUpdate(); }

// Asking for the current state restarts its timer and frame but keeps the chosen sequence. A real
// change clears disableJumpRelease, so callers that want the flag must set it after this call.
// "fall" is stored as "jump", so the airborne tests need no extra name.
void Character::switchState(const std::string& name) {
    if (airborneState(name)) switchBlockWallSound = false;
    if (state != name) {
        disableJumpRelease = false;
        state = name;
        if (name == "fall") {
            state = "jump";
            red->prepare("jump");
            blue->prepare("jump");
        } else if (name == "jump") {
            const double r = eng::rng::random();
            const char* seq = "jump";
            // While she moves, 80% of jumps use "jump" and 10% each the other two; r = 0.85 gives
            // "jump2". state stays "jump" for all three, which works because each has 24 frames.
            if (runSpeed != 0) seq = r <= 0.8 ? "jump" : (r <= 0.9 ? "jump2" : "jump3");
            red->prepare(seq);
            blue->prepare(seq);
        } else if (walkingState(name)) {
            // The walk poses live on a sheet of their own, so the two colour sprites are hidden
            // and parked on "stand" meanwhile.
            walk->prepare(name);
            walk->isVisible = true;
            walk->alpha = 1;
            red->prepare("stand");
            blue->prepare("stand");
            setShown(red, false);
            setShown(blue, false);
        } else {
            red->prepare(name);
            blue->prepare(name);
            setShown(walk, false);
        }
    }
    stateTimer = 0;
    currentFrame = 1;
    showFrame();
    if (!(walk->isVisible && walk->alpha > 0)) {
        setShown(red, polarity == "red");
        setShown(blue, polarity != "red");
    }
}

void Character::showFrame() {
    for (auto* s : {&red, &blue, &walk}) (*s)->setCurrentFrame(currentFrame);
}

void Character::animate(double dt) {
    if (canNotUpdate()) return;
    // Frames advance at 30 a second and the fraction is kept, so a dt of 1/60 adds half a frame.
    // Running also follows scaleSpeed: at 0.8 it plays 24 a second.
    currentFrame += dt * 30 * (state == "run" ? scaleSpeed : 1);
    const int max = maxFrames(state);
    if (currentFrame >= max) {
        if (state == "run2walk") {
            if (walkCycles > 0) {
                switchState("walk");
            } else {
                switchState("walk2stand");
                // From WALK_SPEED at -WALK_SPEED per second she stops after one second, about as
                // long as the 30 frames of "walk2stand" last.
                runSpeed = WALK_SPEED;
                acceleration = -WALK_SPEED;
                minSpeed = 0;
            }
        } else if (state == "walk") {
            // Counts completed cycles: with walkCycles at 2 the walk plays twice, the first end
            // leaving 1 and the second leaving 0.
            walkCycles -= 1;
            if (walkCycles <= 0) {
                switchState("walk2stand");
                runSpeed = WALK_SPEED;
                acceleration = -WALK_SPEED;
                minSpeed = 0;
            } else {
                currentFrame = 1;
            }
        } else if (loops(state)) {
            currentFrame = 1;
        } else {
            // Other sequences hold their last frame until something switches the state.
            currentFrame = max;
        }
    }
    showFrame();
}

void Character::updateState(double dt) {
    if (canNotUpdate()) return;
    stateTimer += dt;
    // HOOP_TIME is also how long boost turns gravity off, so the pose and the level flight end
    // together. The release flag and frame 5 are set after switchState, which would overwrite
    // them.
    if (state == "boost" && stateTimer >= HOOP_TIME) {
        switchState("fall");
        disableJumpRelease = true;
        currentFrame = 5;
        showFrame();
    }
}

void Character::checkForDeath() {
    const bool below = body.y > DEATH_Y;
    // The upper limit applies only while a gravity zone is active. Without one she may rise past
    // it.
    const bool above = gravityModifier && body.y < DEATH_Y_GRAVITY;
    if (!below && !above) return;
    if (host_ && host_->isAutoTest()) {
        const int d = getDownDirection();
        if ((body.y > DEATH_Y && d == 1) || (body.y < DEATH_Y_GRAVITY && d == -1)) {
            // The test run throws her back instead of ending: with d at 1 the speed is negative,
            // which is up, and with d at -1 it is positive.
            jump();
            physics.jump(-JUMP_SPEED * SPRING_FACTOR * d);
        }
        return;
    }
    killPlayer();
}

void Character::updateJump() {
    if (canNotUpdate()) return;
    // A press waits here until she is grounded or within the edge grace. If it is younger than
    // JUMP_BUFFER_MS by then she jumps, otherwise it is dropped; either way the press is used up.
    // A release that came while waiting cuts the jump short as it starts.
    if (jumpTriggeredTime != 0 && isOnGround(EDGE_GRACE_MS)) {
        if (eng::clock::nowMs() - jumpTriggeredTime < JUMP_BUFFER_MS) {
            if (host_) {
                host_->addStat("jumps", 1);
                host_->playSound("jump");
            }
            switchState("jump");
            physics.jump(-JUMP_SPEED * getDownDirection());
            stopGroundSound();
            if (triggerStopJump) physics.stopJump();
        }
        jumpTriggeredTime = 0;
        triggerStopJump = false;
    }
}

// One frame, in an order that matters: input and state first, then speed and the wanted position,
// then the sweep and its reactions, and last the sprites and boxes, which need the final body
// position.
void Character::update(double dt) {
    isHitByLaser = false;
    if (host_ && host_->isCaptureMode()) {
        body.y = -1000;
        body.isVisible = false;
        for (auto* s : {&red, &blue, &walk}) (*s)->isVisible = false;
        return;
    }
    if (state == "collectOrb") return;

    const int d = getDownDirection();
    body.yScale = d < 0 ? -1 : 1;
    // Covers both causes of a turn, a change of zone and a change of colour inside one, by
    // comparing with the last frame's direction.
    if (d != lastDownDirection) switchState("flip");
    lastDownDirection = d;

    updateJump();
    updateState(dt);
    animate(dt);
    checkForDeath();
    if (isDead()) {
        stopGroundSound();
        return;
    }

    // acceleration lasts until a limit is met and is then cleared. After stopRunning, for example,
    // the speed falls by RUN_SPEED per second until it reaches minSpeed, which is WALK_SPEED
    // there.
    runSpeed += acceleration * dt;
    if (runSpeed >= RUN_SPEED) {
        runSpeed = RUN_SPEED;
        acceleration = 0;
    } else if (runSpeed <= minSpeed) {
        runSpeed = minSpeed;
        acceleration = 0;
    }
    targetPosition.x += runSpeed * scaleSpeed * dt;

    // Draws her to the hoop's x by at most HOOP_PULL per update, whatever dt is. An offset of 2.5
    // times HOOP_PULL takes three updates: two full steps and the remaining half.
    if (boostOffsetX) {
        if (*boostOffsetX > HOOP_PULL) {
            *boostOffsetX -= HOOP_PULL;
            targetPosition.x += HOOP_PULL;
        } else if (*boostOffsetX < -HOOP_PULL) {
            *boostOffsetX += HOOP_PULL;
            targetPosition.x -= HOOP_PULL;
        } else {
            targetPosition.x += *boostOffsetX;
            boostOffsetX.reset();
        }
    }

    physics.update(dt);

    // Here velocity is this frame's displacement, not a speed per second.
    velocity = {targetPosition.x - body.x, targetPosition.y - body.y};
    // Pressing her towards the floor makes the sweep touch it on level ground. Without that, a
    // grounded frame would find no contact and be taken for running off an edge below.
    if (isOnGround()) velocity.y += d * GROUND_PRESS;
    lastPosition = {body.x, body.y};

    physicsManager::Vec2 move{velocity.x, velocity.y};
    bool headHit = false;
    if (physicsManager::checkBoxSweep(collisionBox, move, d == -1)) {
        velocity = {move.x, move.y};
        body.x += move.x;
        body.y += move.y;
        contactReaction(physicsManager::sweepResult(), d, headHit);
    } else {
        if (isOnGround()) {
            // She ran off an edge.
            switchState("fall");
            // Set after switchState, which goes back to frame 1. The time stored next starts the
            // grace that updateJump allows.
            currentFrame = 13;
            showFrame();
            disableJumpRelease = true;
            fallOffEdgeTime = eng::clock::nowMs();
            if (host_ && host_->isAutoTest()) jump();
        }
        body.x += velocity.x;
        body.y += velocity.y;
        stopGroundSound();
    }
    // Drops whatever part of the wanted move was blocked, so it does not pile up while she pushes
    // against a wall.
    targetPosition = {body.x, body.y};

    // Measured from the end of the last update. Moving back subtracts nothing, and being carried
    // by the crane does not count.
    const double dx = body.x - lastEndX_;
    if (dx > 0 && !attached) {
        distance += dx;
        if (host_) host_->addDistance(dx / UNITS_PER_METRE);
    }

    if (host_ && host_->isAutoTest() && runSpeed > 0) {
        if (autoTestWait) {
            *autoTestWait -= dt;
            if (*autoTestWait <= 0) autoTestWait.reset();
        }
        if (headHit) {
            switchPolarity();
            // For the next second the stuck test below is skipped, giving the new colour time to
            // take effect before another jump is tried.
            autoTestWait = 1.0;
        }
        if (!autoTestWait && std::fabs(body.x - lastPosition.x) < 0.1) {
            jump();
            physics.jump(-JUMP_SPEED * d);
        }
    }

    placeSprites();
    calcCollisionBox();
    autoTestBossSteps();
    lastEndX_ = body.x;
}

// Sorts a contact by side relative to gravity: collideY equal to d is the floor, -d is her head,
// and anything else is a wall. With gravity turned over, d is -1 and a ceiling becomes the floor.
void Character::contactReaction(const physicsManager::SweepResult& r, int d, bool& headHit) {
    PhysicsBody* b = r.body;
    const std::string type = b ? b->type : std::string();
    if (r.collideY == d) {
        bool thrown = false, ownConveyor = false, switchBlock = false;
        if (type == "Conveyor") {
            ownConveyor = handleConveyor(b);
        } else if (type == "SpringBox") {
            thrown = handleSpringBox(b, d).value_or(false);
        } else if (type == "SwitchBox") {
            switchBlock = true;
        }
        // A spring has already put her in "jump"; landing now would stop that throw and set her
        // running.
        if (!thrown) {
            const bool wasAirborne = airborneState(state);
            if (ownConveyor) {
                // Only the vertical part stops here, so the push handleConveyor has just added
                // survives the landing.
                physics.stopY();
            } else if (wasAirborne) {
                physics.stop();
            }
            if (wasAirborne) {
                if (host_) host_->playSound(switchBlock ? "energy_land" : "land");
                switchState(runSpeed == 0 ? "stand" : "run");
            }
        }
        if (ownConveyor) {
            startConveyorSound();
        } else if (!switchBlock) {
            stopGroundSound();
        }
    } else if (r.collideY == -d) {
        headHit = true;
        bool thrown = false;
        if (type == "SpringBox") thrown = handleSpringBox(b, -d).value_or(false);
        if (!thrown) physics.stopY();
        stopGroundSound();
    } else {
        // Sounds once per stretch along the wall: the flag stays set until switchState is asked
        // for "jump", "flip" or "boost". A type of "SwitchBox" implies that b is not null.
        if (!switchBlockWallSound && type == "SwitchBox" && b->polarity == polarity) {
            if (host_) host_->playSound("energy_land");
            switchBlockWallSound = true;
        }
        physics.stopX();
        stopGroundSound();
    }
}

void Character::placeSprites() {
    // On the crane the sprites are children of its group, so their place is relative to it and
    // stays at zero.
    if (attached) {
        for (auto* s : {&red, &blue, &walk}) {
            (*s)->x = 0;
            (*s)->y = 0;
        }
        return;
    }
    for (auto* s : {&red, &blue, &walk}) {
        (*s)->x = body.x;
        (*s)->y = body.y;
        (*s)->yScale = body.yScale * SPRITE_SCALE;
    }
}

void Character::autoTestBossSteps() {
    if (!host_ || !host_->isAutoTest() || !host_->hasCurrentBoss()) return;
    const int level = host_->storyLevel();
    if (level == 20) {
        jump();
    } else if (level == 40) {
        if (host_->currentBossState() != "phase2" || body.y > 200) jump();
    }
}

// Must run after whatever reports laser hits and the wheel for this frame. isHitByLaser is cleared
// at the start of update, so the burn sound stops in the first frame without a hit.
void Character::updateAfter(double) {
    if (host_) {
        if (isHitByLaser && !isDead())
            host_->playSound("laser_burn");
        else
            host_->stopSound("laser_burn");
        if (switchPressed && !isInsideWheel) host_->achievementFlag("outsideWheel");
    }
    isInsideWheel = false;
    switchPressed = false;
}

void Character::jump() {
    if (host_ && host_->isCaptureMode()) {
        body.x += 480;
        red->x += 480;
        blue->x += 480;
        return;
    }
    // While the crane holds her nothing may move her invisible body.
    if (canNotUpdate() || attached) return;
    // Only notes the press; updateJump decides whether and when it becomes a jump.
    jumpTriggeredTime = eng::clock::nowMs();
}

void Character::stopJump() {
    if (canNotUpdate()) return;
    if (!disableJumpRelease) physics.stopJump();
    // The press is still waiting, so the release is remembered and applied when the jump begins.
    if (jumpTriggeredTime != 0) triggerStopJump = true;
}

void Character::switchPolarity() {
    if (canNotUpdate() || attached) return;
    polarity = polarity == "red" ? "blue" : "red";
    const double timer = stateTimer, frame = currentFrame;
    // The same state again, called just to show the sprite of the new colour. It resets timer and
    // frame, so both are put back; otherwise a colour change during a boost would prolong it.
    switchState(state);
    stateTimer = timer;
    currentFrame = frame;
    showFrame();
    switchPressed = true;
    if (host_) {
        host_->achievementFlag("switchedColor");
        host_->addStat("colorSwitch", 1);
        host_->playSound("colour_shift");
    }
}

void Character::killPlayer() {
    if (host_ && host_->isCaptureMode()) return;
    // While the crane holds her she cannot be hurt.
    if (attached) return;
    if (host_ && host_->isAutoTest()) {
        // The short wait stops a lasting hazard from flipping her colour on each call.
        if (!autoTestWait) {
            switchPolarity();
            autoTestWait = 0.2;
        }
        return;
    }
    if (canNotUpdate()) return;
    body.isVisible = false;
    for (auto* s : {&red, &blue, &walk}) setShown(*s, false);
    state = "dead";
    if (host_) host_->explosion(body.x, body.y, polarity);
    // Called once state is "dead", so it silences the sound without its switch from "slide" back
    // to "run".
    stopGroundSound();
    if (host_) {
        host_->hudPlayerDied();
        host_->playSound("death");
    }
}

void Character::boost(double x, double y, double dirX, double dirY) {
    if (canNotUpdate()) return;
    // Only the x offset is spread over later updates; y jumps to the hoop at once, on body,
    // sprites and target alike, so the boxes are rebuilt here.
    boostOffsetX = x - targetPosition.x;
    body.y = y;
    red->y = blue->y = walk->y = y;
    targetPosition.y = y;
    calcCollisionBox();
    physics.stop();
    physics.jump(dirY * HOOP_SPEED);
    physics.setForceX(dirX * HOOP_SPEED);
    physics.disableGravity(0, HOOP_TIME);
    switchState("boost");
    disableJumpRelease = true;
    if (host_) host_->playSound("hoop_boost");
}

// Nothing means the spring is not her colour, and the caller treats it as an ordinary block.
// direction is the side that was hit: 1 throws her up, -1 throws her down.
std::optional<bool> Character::handleSpringBox(PhysicsBody* b, int direction) {
    if (!b || b->polarity != polarity) return std::nullopt;
    if (b->parentObject) b->parentObject->spring();
    physics.jump(-JUMP_SPEED * SPRING_FACTOR * direction);
    switchState("jump");
    disableJumpRelease = true;
    return true;
}

bool Character::handleConveyor(PhysicsBody* b) {
    if (!b || b->polarity != polarity) {
        // A belt of the other colour ends any push still acting and then counts as plain floor.
        physics.stopX();
        return false;
    }
    double force = 0;
    if (b->direction == "right") {
        force = 50;
    } else if (b->direction == "left") {
        force = -500;
        if (host_) host_->achievementFlag("slowedDown");
    }
    // A conveyor with no known direction gives no push and changes no limit.
    if (force != 0) physics.AddForceX(force, (force > 0 ? 1 : -1) * (RUN_SPEED + force));
    return true;
}

void Character::setGravity(const std::string& zonePolarity) { gravityModifier = zonePolarity; }
void Character::endGravity() { gravityModifier.reset(); }

// Set directly, without switchState, so the picture stays as it is. update returns early in this
// state until another one is set.
void Character::collectOrb() { state = "collectOrb"; }

void Character::startConveyorSound() {
    if (canNotUpdate()) return;
    if (host_) host_->playSound("speed_slide");
    if (state != "slide") switchState("slide");
}

void Character::stopGroundSound() {
    if (host_) host_->stopSound("speed_slide");
    if (state == "slide") switchState("run");
}

void Character::calcCollisionBox() {
    // The box is shifted 6 units towards her feet, which are above her when she is turned over.
    // With a height of 52 they lie 6 + 26 = 32 units from body.y, the 32 that reset subtracts.
    const double cy = body.y + (body.yScale < 0 ? -6 : 6);
    physicsManager::getBounds(collisionBox, body.x, cy, 50, 52);
    physicsManager::getBounds(collisionBoxSmall, body.x, cy, 10, 52);
}

// Gives the segment covered by the latest update, so a test against it also catches things passed
// between two frames.
std::pair<Character::Vec, Character::Vec> Character::getLineCheck() {
    lineStart_ = lastPosition;
    lineEnd_ = {body.x, body.y};
    return {lineStart_, lineEnd_};
}

int Character::getDistance() const { return static_cast<int>(std::floor(distance / UNITS_PER_METRE)); }

void Character::reset(std::optional<CheckpointPlace> checkpoint, std::optional<std::string> newPolarity) {
    gravityModifier.reset();
    body.isVisible = true;
    lastDownDirection = 1;
    boostOffsetX.reset();
    distance = 0;
    if (checkpoint) {
        body.x = checkpoint->x;
        // Stands her on the checkpoint's lower edge: y 100 and height 80 give 148, with her feet
        // at 180.
        body.y = checkpoint->y + checkpoint->height - 32;
    } else {
        body.x = START_X;
        body.y = START_Y;
    }
    body.yScale = 1;
    // Chosen before switchState, which shows the sprite of the current colour.
    polarity = newPolarity.value_or("blue");
    targetPosition = {body.x, body.y};
    lastPosition = {body.x, body.y};
    // Without this the jump to the new place could count as distance run.
    lastEndX_ = body.x;
    calcCollisionBox();
    switchState("run");
    physics.reset();
    placeSprites();
}

void Character::startTutorial() {
    // The crane takes the two colour sprites; attached then blocks jumps, colour changes and death
    // until detachWinch.
    if (host_) host_->craneAttach(red, blue);
    attached = true;
    switchState("stand");
    runSpeed = acceleration = minSpeed = 0;
    scaleSpeed = 0.8;
    if (host_) host_->hudDisableInput();
}

void Character::detachWinch() {
    if (host_) {
        host_->addObject(red, 3);
        host_->addObject(blue, 3);
    }
    // Cleared before placeSprites, which would otherwise leave the sprites at zero instead of on
    // her body.
    attached = false;
    placeSprites();
}

void Character::endTutorial() {
    detachWinch();
    switchState("run");
    runSpeed = 0;
    // From a standstill she reaches full speed in one second.
    acceleration = RUN_SPEED;
    minSpeed = 0;
    if (host_) host_->hudEnableInput();
}

void Character::startIntroStory() { runSpeed = acceleration = minSpeed = 0; }

void Character::endIntroStory() {
    runSpeed = RUN_SPEED;
    if (host_) host_->hudEnableInput();
}

void Character::triggerStory() {
    if (host_) host_->hudDisableInput();
}

void Character::stopRunning(int cycles) {
    acceleration = -RUN_SPEED;
    minSpeed = WALK_SPEED;
    switchState("run2walk");
    // The number of walk cycles between slowing down and stopping; 0 goes from "run2walk" straight
    // to "walk2stand".
    walkCycles = cycles;
    if (host_) host_->hudDisableInput();
}

void Character::disableInput() {
    if (host_) {
        host_->hudDisableInput();
        host_->hudHide();
    }
    // Leaves her blue for what follows, unless switchPolarity refuses, as it does on the crane.
    if (polarity == "red") switchPolarity();
}
