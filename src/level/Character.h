#pragma once
// The heroine: one per level. She runs right by herself, jumps with a 100 ms
// press buffer and an edge grace, switches colour, turns over in gravity
// zones, and reacts to the bodies the collision world reports. Her frames
// are set by hand from three sprite sheets.
#include <map>
#include <optional>
#include <string>

#include "engine/Sprite.h"
#include "level/CharacterPhysics.h"
#include "level/characterHost.h"
#include "level/physicsManager.h"

class Character {
public:
    // Movement constants.
    static constexpr double RUN_SPEED = 330;
    static constexpr double WALK_SPEED = 34;
    static constexpr double JUMP_SPEED = 540;
    static constexpr double SPRING_FACTOR = 1.5;
    static constexpr double HOOP_SPEED = 550;
    static constexpr double HOOP_TIME = 0.15;
    static constexpr double HOOP_PULL = 2;
    static constexpr double JUMP_BUFFER_MS = 100;
    static constexpr double EDGE_GRACE_MS = 100;
    static constexpr double GROUND_PRESS = 5;
    static constexpr double DEATH_Y = 350;
    static constexpr double DEATH_Y_GRAVITY = -75;
    static constexpr double UNITS_PER_METRE = 35.5;
    static constexpr double START_X = 170, START_Y = 208;
    static constexpr double SPRITE_SCALE = 0.48;

    struct Body {
        double x = START_X, y = START_Y;
        double width = 50, height = 64;
        double yScale = 1;
        bool isVisible = true;
    };
    struct Vec {
        double x = 0, y = 0;
    };
    // The checkpoint record's box: she respawns with her feet on its bottom edge.
    struct CheckpointPlace {
        double x = 0, y = 0, height = 0;
    };

    explicit Character(CharacterHost* host);
    ~Character();
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    void clean();
    void pause() {}
    void unpause() {}

    // Frame steps.
    void update(double dt);
    void updateAfter(double dt);
    void switchState(const std::string& name);
    void animate(double dt);
    void updateState(double dt);
    void checkForDeath();
    void updateJump();

    // Input (HUD, story player, automated test).
    void jump();
    void stopJump();
    void switchPolarity();  // the colour switch ("switch" is a C++ keyword)

    // What hazards, movers and pickups call.
    void killPlayer();
    bool canTakeDamage() const;
    void absorbDamage() {}
    void hitByLaser() { isHitByLaser = true; }
    void boost(double x, double y, double dirX, double dirY);
    std::optional<bool> handleSpringBox(PhysicsBody* body, int direction);
    bool handleConveyor(PhysicsBody* body);
    void setGravity(const std::string& zonePolarity);
    void endGravity();
    void collectOrb();
    void hitDoor() {}
    void setInsideWheel() { isInsideWheel = true; }
    void setScaleSpeed(double factor) { scaleSpeed = factor; }
    void startConveyorSound();
    void startSwitchBlockSound() {}
    void stopGroundSound();

    // Queries.
    int getDownDirection() const;
    bool isOnGround(std::optional<double> graceMs = std::nullopt) const;
    bool isDead() const { return state == "dead"; }
    bool canNotUpdate() const { return state == "dead" || state == "collectOrb"; }
    const Body& getBody() const { return body; }
    Body& getBody() { return body; }
    void calcCollisionBox();
    const Bounds& getCollisionBox(bool terrain = false) const { return terrain ? collisionBox : collisionBoxSmall; }
    std::pair<Vec, Vec> getLineCheck();
    double getSpeed() const { return runSpeed; }
    int getDistance() const;

    // Level resets.
    void reset(std::optional<CheckpointPlace> checkpoint = std::nullopt,
               std::optional<std::string> newPolarity = std::nullopt);

    // Story and tutorial control.
    void startTutorial();
    void detachWinch();
    void endTutorial();
    void startIntroStory();
    void endIntroStory();
    void triggerStory();
    void stopRunning(int walkCycles);
    void disableInput();

    // State (read directly by most coloured objects).
    std::string polarity = "blue";
    std::optional<std::string> gravityModifier;
    int lastDownDirection = 1;
    double runSpeed = RUN_SPEED, acceleration = 0, minSpeed = 0;
    double scaleSpeed = 1;
    Vec targetPosition{START_X, START_Y};
    Vec lastPosition{START_X, START_Y};
    Vec velocity;
    CharacterPhysics physics;
    double jumpTriggeredTime = 0;
    bool triggerStopJump = false;
    bool disableJumpRelease = false;
    double fallOffEdgeTime = 0;
    std::optional<double> boostOffsetX;
    double distance = 0;
    bool attached = false;
    bool switchBlockWallSound = false;
    Body body;
    Bounds collisionBox, collisionBoxSmall;

    std::string state = "run";
    double stateTimer = 0;
    double currentFrame = 1;
    int walkCycles = 0;
    bool isHitByLaser = false, switchPressed = false, isInsideWheel = false;
    std::optional<double> autoTestWait;

    eng::SpritePtr blue, red, walk;
    eng::SpriteSheetPtr blueSpriteSheet, redSpriteSheet, walkSpriteSheet;

    static int maxFrames(const std::string& state);
    static bool loops(const std::string& state);

private:
    void contactReaction(const physicsManager::SweepResult& r, int d, bool& headHit);
    void showFrame();
    void placeSprites();
    void autoTestBossSteps();
    CharacterHost* host_;
    double lastEndX_ = START_X;  // her x at the end of the previous update
    Vec lineStart_, lineEnd_;
    int traceHook_ = 0;
    bool cleaned_ = false;
};
