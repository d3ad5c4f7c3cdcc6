#pragma once
// The coloured laser turret: map type "Laser" (a turret on an optional pole
// shooting a straight beam of its colour), and the laser part every boss
// builds its weapons from.
//
// A beam of her colour stops at the heroine and only burns her; a beam of
// the other colour kills her, and so does a move of hers straight through it
// between two frames. With `collide` the beam is cut at the first solid; a
// boss can give it a fixed length instead (or aim it at another laser's
// turret), and then the solid test is skipped.
//
// Boss use, in the order of a fight:
//   Laser laser(record);                  // {x, y, width 0, height 0, angle, polarity, collide}
//   bossGroup->insert(laser.init(true));  // no pole, a hidden warning flash
//   laser.update(dt, angleOffset, note, length, true);   // every boss update
//   laser.rotate(a, true) / rotate(step, false), aim(&other) / aim(nullptr),
//   changeState("on" | "off" | "flash"), switchPolarity(...) then
//   turretToFront() on every laser, flashTurret() / unflashTurret(),
//   reset() when the boss resets, clean() when it is cleaned.
// `speed`, `targetAngle` and `parentBody` are the boss framework's own; the
// laser never reads them.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Display.h"
#include "engine/Sprite.h"
#include "level/levelObject.h"
#include "level/physicsManager.h"
#include "services/FlashableSprite.h"

class Character;

class Laser : public LevelObject {
public:
    static constexpr double DEFAULT_LENGTH = 600;
    static constexpr double SPAWN_OFFSET = 150;
    static constexpr double DEFAULT_POST = 360;
    static constexpr double FLASH_PERIOD = 0.03;  // seconds per blink step
    static constexpr double AIM_TURN_RATE = 360;  // degrees per second
    static constexpr double AIM_SHORT = 8;        // an aimed beam ends this far from the target turret
    static constexpr double SPARK_FPS = 30;
    static constexpr int SPARK_FRAMES = 16;
    static constexpr double SPARK_SCALE = 0.5;

    // The heroine as every laser sees her in one frame: taken once per play
    // frame, after she and the background moved and before the objects run.
    struct Snapshot {
        Character* player = nullptr;
        Bounds box;                  // her hazard box (10 by 52)
        bool canTakeDamage = false;
        physicsManager::Vec2 lineStart, lineEnd;  // her move this frame
        double scroll = 0;           // the scroll the display shows
    };
    static void preCalc();
    static const Snapshot& snapshot();

    // Keeps the record; a record without `angle`, or with one of
    // `lengthRed` / `lengthBlue` but not the other, gets a default (and one
    // "ERROR: " line) so that every later read is defined.
    explicit Laser(const MapRecord& record);
    ~Laser() override;

    // Map laser: the level's init and update.
    void init() override;
    void update(double dt) override;
    // Builds the laser and answers its group: in scroll layer 3 for a map
    // laser, in no layer for a part (the boss inserts it).
    eng::GroupPtr init(bool part);
    // One frame. A boss passes its angle offset (or nothing), its own note of
    // the laser's state (not read: the laser follows `state`), a length (0 or
    // nothing: cut at the first solid; above 0: that fixed length) and true.
    void update(double dt, std::optional<double> angleOffset, std::string_view stateNote,
                std::optional<double> fixedLength, bool part);
    void hide(bool flag) override;
    void clean() override;
    void reset() override;
    std::optional<Extent> body() const override;

    void rotate(double value, bool absolute = false);
    void calcLaserRotation();
    // To the given colour, or to the other one; nothing when it has it.
    void switchPolarity(std::optional<std::string> colour = std::nullopt);
    void changeState(const std::string& newState);
    void aim(Laser* target) { aimAtObject = target; }
    // One aiming step from the origin (level units); answers the distance
    // to the target turret less 8.
    double CalcAimAtObject(double dt, double originX, double originY);
    void animate(double dt);
    void updateFlash(double dt);
    void flashTurret();
    void unflashTurret();
    void turretToFront();

    // The turret's place on screen (the record centre through the groups).
    eng::Point turretScreenPosition() const;
    bool hasBeam() const { return hasBeam_; }
    // What the last update drew: the beam's length from the turret (0 when
    // hidden) and whether the sparks show.
    double drawnLength() const { return drawnLength_; }
    bool sparksShown() const;

    double angle = 0;
    double laserLength = DEFAULT_LENGTH;
    std::string polarity, startPolarity;
    std::string state = "on";
    eng::GroupPtr group;
    eng::DisplayObjectPtr post;
    FlashableSpritePtr turret;
    eng::DisplayObjectPtr laser;  // the beam image
    double xOffset = 0, yOffset = 1;  // the beam's unit direction
    eng::SpritePtr sparks;
    eng::DisplayObjectPtr flash;
    double flashTime = 0;
    bool flashState = true;
    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
    } bodyBox;  // what the level reads to decide when the laser has been passed
    physicsManager::Vec2 laserStart, laserEnd;
    Laser* aimAtObject = nullptr;
    // Kept by the boss framework.
    double speed = 0;
    double targetAngle = 0;
    eng::DisplayObjectPtr parentBody;

private:
    void updateOn(double dt, std::optional<double> angleOffset, std::optional<double> fixedLength, bool part);
    physicsManager::Vec2 origin(bool part) const;
    double centreX() const { return properties.x + properties.width / 2; }
    double centreY() const { return properties.y + properties.height / 2; }
    void setBeamShown(bool shown);
    void setSparksAlpha(double a);
    void placeBeam(double length);
    void makeSparks(double x, double y);
    bool initialised_ = false;
    bool part_ = false;
    bool hasBeam_ = false;
    bool turretShown_ = true;
    bool beamShown_ = false;
    double sparksAlpha_ = 0;
    double drawnLength_ = 0;
};
