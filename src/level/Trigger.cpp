/*
 * Runs a named event when the heroine reaches a place in the level. init copies the name and
 * offset out of the map record, update waits for her position and calls fire, and fire looks the
 * name up in a table of small functions that act on the boss, the enemy ships, the level, the
 * music or the heroine. The "loop" name is the exception, as its work is done in the constructor.
 */
#include "level/Trigger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "bosses/Boss.h"
#include "level/Character.h"
#include "level/level.h"
#include "engine/Log.h"
#include "level/levelAudio.h"
#include "level/partLimits.h"
#include "objects/enemyManager.h"

namespace {

using Action = std::function<void(Trigger&)>;

void onBoss(void (Boss::*phase)()) {
    // A respawn inside a fight can reach a phase trigger before the boss is back.
    if (Boss* b = level::getCurrentBoss()) (b->*phase)();
}

// The factor a part gives, within what the level can stream and draw: a
// factor far out of range would carry her (and the scenery) past whole parts
// in one frame.
double boundedScaleSpeed(double v) {
    // NaN and the infinities become 1, as clamp could give no useful factor for NaN. Since NaN
    // differs from every number, the test below reports it as well.
    const double bounded = std::isfinite(v) ? std::clamp(v, partLimits::MIN_SCALE_SPEED, partLimits::MAX_SCALE_SPEED) : 1;
    if (bounded != v) {
        char line[160];
        std::snprintf(line, sizeof line, "ERROR: Trigger: scaleSpeed %g is outside %g to %g; using %g", v,
                      partLimits::MIN_SCALE_SPEED, partLimits::MAX_SCALE_SPEED, bounded);
        eng::log::print(line);
    }
    return bounded;
}

// Built on the first call and shared by all triggers, so an entry must take what it needs from the
// Trigger passed in.
const std::map<std::string, Action>& events() {
    static const std::map<std::string, Action> table = {
        {"loop", [](Trigger&) {}},
        {"bossPhase2", [](Trigger&) { onBoss(&Boss::startPhase2); }},
        {"bossPhase3", [](Trigger&) { onBoss(&Boss::startPhase3); }},
        {"bossPhase4", [](Trigger&) { onBoss(&Boss::startPhase4); }},
        {"bossPhase5", [](Trigger&) { onBoss(&Boss::startPhase5); }},
        {"bossPhase6", [](Trigger&) { onBoss(&Boss::startPhase6); }},
        {"bossEnd",
         [](Trigger&) {
             // The boss is removed while the pointer is still held, then the level's current boss
             // is cleared, so a later phase trigger finds none and does nothing.
             if (Boss* b = level::getCurrentBoss()) {
                 b->remove();
                 level::setCurrentBoss(nullptr);
             }
         }},
        {"shipBomb",
         [](Trigger& t) {
             // The bomb gets the middle height of the trigger's box: y 100 with height 40 gives
             // 120.
             enemyManager::triggerBomb(t.properties.y + t.properties.height / 2, t.properties.name("polarity"));
         }},
        {"shipBombEnd", [](Trigger&) { enemyManager::endBomb(); }},
        {"shipTrackPlayer", [](Trigger&) { enemyManager::trackPlayer(); }},
        {"shipTrackEnd", [](Trigger&) { enemyManager::trackPlayerEnd(); }},
        {"comm", [](Trigger& t) { level::showCommScreen(t.properties.whole("commIndex")); }},
        {"results", [](Trigger&) { level::showResults(false); }},
        {"resultsBoss", [](Trigger&) { level::showResults(true); }},
        {"scaleSpeed",
         [](Trigger& t) {
             // Without a "value" in the record her speed factor stays as it is.
             if (Character* hero = level::getPlayer(); hero && t.properties.has("value"))
                 hero->setScaleSpeed(boundedScaleSpeed(t.properties.number("value")));
         }},
        {"levelComplete", [](Trigger&) { level::levelComplete(); }},
        {"startLevel", [](Trigger&) { level::startLevel(); }},
        {"triggerStory",
         [](Trigger& t) {
             if (t.properties.isSet("alternate"))
                 level::escapeStory();
             else
                 level::endLevelStory();
         }},
        {"bossMusic", [](Trigger&) { levelAudio::playBossMusic(); }},
        {"stopRunning",
         [](Trigger& t) {
             if (Character* hero = level::getPlayer(); hero && t.properties.has("value"))
                 hero->stopRunning(t.properties.whole("value"));
         }},
        {"disableInput",
         [](Trigger&) {
             if (Character* hero = level::getPlayer()) hero->disableInput();
         }},
    };
    return table;
}

}  // namespace

Trigger::Trigger(const MapRecord& record) : LevelObject(record) {
    // Read from the record, since triggerName is not filled until init runs.
    if (record.name("triggerName") == "loop") {
        killOnReset = true;
        level::setLoop();
    }
}

void Trigger::init() {
    triggered = false;
    offset = properties.number("offset", 0);
    triggerName = properties.name("triggerName");
}

void Trigger::update(double) {
    if (triggered) return;
    Character* hero = level::getPlayer();
    // The offset moves the firing point: x 500 with offset -50 fires from 450 on.
    if (!hero || hero->getBody().x < properties.x + offset) return;
    // Set before firing, so that a change an event makes to the flag, for instance through reset,
    // is not overwritten afterwards.
    triggered = true;
    fire();
}

void Trigger::fire() {
    auto it = events().find(triggerName);
    // A name that is not in the table does nothing, but the trigger still counts as used.
    if (it != events().end()) it->second(*this);
}

void Trigger::reset() {
    Character* hero = level::getPlayer();
    if (hero && hero->getBody().x < properties.x) triggered = false;
}
