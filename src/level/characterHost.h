#pragma once
// What the heroine needs of the level and of the run-long services. The level
// screen supplies the real one; tests run her on a small fake.
#include <string>
#include "engine/Display.h"
#include "engine/Sprite.h"

class CharacterHost {
public:
    virtual ~CharacterHost() = default;

    // The level: put a display object on top of a scrolling layer (1..5).
    virtual void addObject(const eng::DisplayObjectPtr& obj, int layer) = 0;
    virtual bool hasCurrentBoss() const { return false; }
    virtual std::string currentBossState() const { return {}; }
    virtual int storyLevel() const { return 0; }

    // The HUD.
    virtual void hudDisableInput() {}
    virtual void hudEnableInput() {}
    virtual void hudHide() {}
    virtual void hudPlayerDied() {}

    // The intro crane takes her red and blue sprites into its hook.
    virtual void craneAttach(const eng::SpritePtr& red, const eng::SpritePtr& blue) {
        (void)red;
        (void)blue;
    }

    // Sounds, effects, achievements, statistics, progress.
    virtual void playSound(const std::string& key) { (void)key; }
    virtual void stopSound(const std::string& key) { (void)key; }
    virtual void explosion(double x, double y, const std::string& polarity) {
        (void)x;
        (void)y;
        (void)polarity;
    }
    // "switchedColor", "slowedDown", "outsideWheel"
    virtual void achievementFlag(const std::string& flag) { (void)flag; }
    virtual void addStat(const std::string& key, int amount) {
        (void)key;
        (void)amount;
    }
    virtual void addDistance(double metres) { (void)metres; }

    // Debug switches.
    virtual bool isAutoTest() const { return false; }
    virtual bool isCaptureMode() const { return false; }
};
