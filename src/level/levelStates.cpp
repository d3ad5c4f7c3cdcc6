// The level's state machine, checkpoints, resets, restart and story hooks.
#include <algorithm>

#include "backgrounds/backgroundModule.h"
#include "bosses/Boss.h"
#include "engine/Trace.h"
#include "level/GroundRepeat.h"
#include "level/ingameUI.h"
#include "level/level.h"
#include "level/levelAudio.h"
#include "level/levelInternal.h"
#include "level/levelManager.h"
#include "level/levelTitle.h"
#include "level/mapLoader.h"
#include "level/objectFactory.h"
#include "level/pauseScreen.h"
#include "level/physicsManager.h"
#include "level/resultsScreen.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"
#include "objects/starManager.h"
#include "objects/winch.h"
#include "services/achievementManager.h"
#include "services/debugStats.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "services/statsManager.h"
#include "story/commScreen.h"
#include "story/storyManager.h"

namespace level {

using internal::data;

namespace internal {
namespace {

// An unset state compares unequal to each name, so before the first setState the level does not
// count as paused.
bool isPausedState(const std::optional<std::string>& s) {
    return s == "paused" || s == "pausedWait" || s == "pausedStory";
}

// The x of the death is counted from the start of the part that was loaded last when the
// checkpoint was taken: with that start at 1600 and the heroine at 1850, statsManager gets 250.
// The trace event keeps the plain x. Entering "deadWait" zeroes the state clock, which starts the
// wait that stepState() measures.
void countDeath() {
    Data& d = data();
    Character* hero = d.hero.get();
    statsManager::death(hero->body.x - d.partStartAtCheckpoint, hero->body.y);
    gameStatsManager::addStat("deaths", 1);
    gameState::addDeath();
    eng::trace::event("death", {{"x", hero->body.x}, {"y", hero->body.y}, {"polarity", hero->polarity}});
    setState("deadWait");
}

// Results "continue" and comm "nextLevel": the run goes on into the next level.
void continueIntoNextLevel() {
    // Nothing is reset here: objects, checkpoint and loaded parts stay, and only the statistics
    // and the displays start over.
    Data& d = data();
    setState("wait");
    restartStatistics();
    ingameUI::startLevel();
    if (d.background) d.background->startLevel();
    ingameUI::show();
    levelTitle::show(levelManager::getLevelNum());
}

// Does nothing until the results screen has a selection. levelComplete() raises the level number
// by one, so after level 30 it reads 31 and a retry works with 30.
void resultsSelection() {
    Data& d = data();
    auto sel = resultsScreen::getSelection();
    if (!sel) return;
    const int levelNum = levelManager::getLevelNum();
    if (*sel == "retry") {
        const int n = levelNum - 1;
        if (n == 30 || n == 50) {
            storyManager::reset(n);
            d.hero->endIntroStory();
        }
        // The number has to be put back before restartLevel(), which reads it for the title.
        if (d.modeName == "modeStory") levelManager::setLevelNum(n);
        restartLevel();
    } else if (*sel == "quit") {
        d.quitRequest = true;
    } else if (*sel == "nextChapter") {
        // A number above 50 means that level 50 is done and no level follows, so both
        // "nextChapter" and "continue" turn into a quit.
        if (levelNum > 50) {
            d.quitRequest = true;
        } else {
            storyManager::signalNextChapter();
            d.nextChapterRequest = true;
        }
    } else if (*sel == "continue") {
        if (levelNum > 50)
            d.quitRequest = true;
        else
            continueIntoNextLevel();
    }
}

// "nextLevel" moves on with fresh statistics and gives back the input that escapeStory() takes
// away; "continue" resumes the same level, statistics untouched.
void commSelection() {
    auto sel = commScreen::getSelection();
    if (!sel) return;
    if (*sel == "nextLevel") {
        continueIntoNextLevel();
        ingameUI::enableInput();
    } else if (*sel == "continue") {
        setState("wait");
        ingameUI::show();
    }
}

}  // namespace

// Entering a state restarts its clock, even when the name is the one already set. The in-game UI
// follows only the three names below; for any other state a caller that needs it shown or hidden
// must do so after this call.
void setState(const std::string& name) {
    Data& d = data();
    d.state = name;
    d.stateClock = 0;
    if (name == "play")
        ingameUI::show();
    else if (name == "results" || name == "commScreen")
        ingameUI::hide();
}

void stepState(double dt) {
    Data& d = data();
    Character* hero = d.hero.get();
    // A copy, because the branches below change d.state while the choice is still being made.
    const std::string s = d.state.value_or("");
    // A death outside "play" (where the parts do not lead) still goes through
    // the death wait, so the level is never left running with a dead heroine.
    const bool runningState = s == "play" || s == "wait" || s == "story" || s == "commScreen";
    // Once the death is counted the state is "deadWait", which is no running state, so the same
    // death is not counted again on the next step.
    if (runningState && hero->isDead()) {
        countDeath();
        return;
    }
    if (s == "deadWait") {
        // The wait ends when the state clock reaches 1. A mode that shows results goes there
        // instead of respawning; a reset then comes only with a retry.
        if (d.stateClock >= 1) {
            if (props().showResults) {
                showResults(std::nullopt);
            } else {
                setState("play");
                reset(false);
            }
        }
    } else if (s == "respawnNoDeath") {
        // respawnNoDeath() only names this state, so the reset runs here, within the step, and not
        // inside the caller. No death is counted on this path.
        setState("play");
        reset(false);
    } else if (s == "results") {
        resultsScreen::update(dt);
        resultsSelection();
    } else if (s == "commScreen") {
        commScreen::update(dt);
        commSelection();
    } else if (s == "wait") {
        breakLoop();
    }
}

// restartLevel() passes false because it has started the letters itself, before the first part was
// read; starting them again here would upset the ids that part has taken.
void restartStatistics(bool letters) {
    if (letters) starManager::startLevel();
    gameStatsManager::startLevel();
    debugStats::startLevel();
    achievementManager::startLevel();
}

// Puts the level back to its start or to the last checkpoint. A full reset drops everything and
// reads the first part anew; the other kind keeps the objects marked as saved and rolls the loader
// back. A mode with oneLife gets a full reset whatever the argument.
void reset(bool full) {
    Data& d = data();
    full = full || props().oneLife;
    Character* hero = d.hero.get();
    // This must come before the test below, so that a full reset sends the heroine to the start
    // and not to the old checkpoint.
    if (full) d.checkpoint.reset();
    if (d.checkpoint) {
        // Tells the next setCheckpoint() that it comes from a respawn: it then skips the sound and
        // the snapshots, and clears this flag.
        d.respawnedAtCheckpoint = true;
        hero->reset(d.checkpoint, d.checkpointPolarity);
    } else {
        hero->reset();
    }
    if (d.background) d.background->resetToCheckpoint();
    setCurrentBoss(nullptr);
    gameStatsManager::resetCheckpoint();
    starManager::resetCheckpoint();
    ingameUI::resetCheckpoint();
    enemyManager::reset();
    bulletManager::reset();
    levelAudio::particlesReset();
    physicsManager::reset();
    auto& pending = objectFactory::pending();
    if (full) {
        levelManager::reset();
        // Objects are cleaned before the list lets go of them, since clean() gives back what
        // init() borrowed.
        for (auto& o : d.active) o->clean();
        d.active.clear();
        for (auto& o : pending) dropPending(o);
        pending.clear();
        objectFactory::forgetStrips();
        // The loader goes back to 0 before the first part is read, because a part starts where the
        // loaded level ends.
        mapLoader::state().loadedEnd = 0;
        d.loadedEndAtCheckpoint = 0;
        // The first part's letters are numbered from 1 again.
        starManager::restartIds();
        if (auto part = levelManager::getNextPart()) readPart(*part);
        enemyManager::restartLevel();
        if (d.background) d.background->restartLevel();
    } else {
        levelManager::loadCheckpoint();
        // With a checkpoint taken at a loaded end of 1600 and parts read on to 3200 since, the
        // next part is placed at 1600 again.
        mapLoader::state().loadedEnd = d.loadedEndAtCheckpoint;
        // Pending objects built after the checkpoint go; saved ones stay in order.
        // A saved strip still pending may have been lengthened by parts read
        // after the checkpoint; those parts are read again, so it goes back to
        // its width at the checkpoint.
        for (auto& o : pending) {
            if (!o->saved)
                dropPending(o);
            else if (auto* strip = dynamic_cast<GroundRepeat*>(o.get()))
                strip->requeued();
        }
        // The null entries go in one sweep after the loop, so nothing shifts while it runs, and
        // the remaining objects keep their order.
        pending.erase(std::remove(pending.begin(), pending.end(), nullptr), pending.end());
        // Every active object is cleaned, but only those that existed at the checkpoint and allow
        // it go back to the end of the pending list, where they wait for another init(). The
        // clear() after the loop destroys the others.
        for (auto& o : d.active) {
            o->hidden = false;
            o->clean();
            if (o->saved && !o->killOnReset) {
                if (auto* strip = dynamic_cast<GroundRepeat*>(o.get())) strip->requeued();
                pending.push_back(std::move(o));
            }
        }
        d.active.clear();
        if (!d.checkpoint) {
            // Back at the start with nothing loaded: read the first part now,
            // as a full reset does, so she stands on its ground in this very
            // frame; a loop held at the death belongs to a part left behind.
            mapLoader::state().loopName.reset();
            if (auto part = levelManager::getNextPart()) readPart(*part);
        }
    }
    updateScroll();
    eng::trace::event("respawn", {{"x", hero->body.x}, {"polarity", hero->polarity}, {"full", full}});
}

}  // namespace internal

std::optional<std::string> getState() { return data().state; }
bool isPaused() { return internal::isPausedState(data().state); }
bool isInGame() { return data().state == "play" || data().state == "wait"; }
bool isStory() { return data().state == "story" || data().state == "pausedStory"; }
// False as well while there is no heroine.
bool isPlayerDead() { return data().hero && data().hero->isDead(); }

// Stores the place to respawn at and marks what exists now as saved. The snapshots of loader,
// statistics, letters, background and strips are taken only on a first arrival; after a respawn
// the old ones still describe this checkpoint. A mode with noCheckpoint just notes the part name.
void setCheckpoint(const MapRecord& checkpoint, const std::string& polarity, bool announce) {
    auto& d = data();
    if (!d.running) return;
    if (internal::props().noCheckpoint) {
        pauseScreen::setDBFilename(mapLoader::state().partName);
        return;
    }
    d.checkpoint = Character::CheckpointPlace{checkpoint.x, checkpoint.y, checkpoint.height};
    d.checkpointPolarity = polarity;
    if (Boss* boss = getCurrentBoss()) boss->checkPoint();
    if (!d.respawnedAtCheckpoint) {
        if (announce) {
            levelAudio::playSound("checkpoint");
            achievementManager::checkCheckpoint();
        }
        // The file name is read before the next line replaces it with the current part.
        debugStats::setCheckpoint(pauseScreen::getDBFilename());
        pauseScreen::setDBFilename(mapLoader::state().partName);
        d.partStartAtCheckpoint = mapLoader::state().lastPartStart;
        statsManager::checkpoint();
        levelManager::setCheckpoint();
        d.loadedEndAtCheckpoint = mapLoader::state().loadedEnd;
        gameStatsManager::setCheckpoint();
        starManager::setCheckpoint();
        if (d.background) d.background->setCheckpoint();
        // The strips remember how far they reached, for a reset to this checkpoint.
        for (auto kind : {objectFactory::StripKind::Ground, objectFactory::StripKind::Ceiling,
                          objectFactory::StripKind::Platform})
            if (auto* strip = dynamic_cast<GroundRepeat*>(objectFactory::strip(kind))) strip->setCheckpoint();
        eng::trace::event("checkpoint", {{"x", checkpoint.x}, {"polarity", polarity}});
    }
    d.respawnedAtCheckpoint = false;
    // Objects built later start with saved false, and this is how reset() tells them apart and
    // drops them.
    for (auto& o : d.active) o->saved = true;
    for (auto& o : objectFactory::pending()) o->saved = true;
    d.checkpointTakenThisFrame = true;
}

// Only sets the state; the reset follows on the next stepState().
void respawnNoDeath() {
    if (data().running) internal::setState("respawnNoDeath");
}

// Starts the level over from its first part, dropping any checkpoint. The order matters at the
// end: the UI is shown first and hidden again if the winch plays, and cranePhase must be set for
// winchFinished() to react.
void restartLevel() {
    auto& d = data();
    if (!d.running) return;
    internal::setState("play");
    // The letters start over before the first part is read again, so that its
    // letters take ids from 1 and the later parts' ids follow on.
    starManager::startLevel();
    internal::reset(true);
    internal::restartStatistics(false);
    ingameUI::restartLevel();
    ingameUI::show();
    levelAudio::restartLevel();
    levelAudio::restartMusic();
    achievementManager::restartLevel();
    if (storyManager::playWinch()) {
        d.hero->startTutorial();
        d.cranePhase = true;
        winch::show();
        ingameUI::hide();
    } else {
        levelTitle::show(levelManager::getLevelNum());
    }
    if (d.modeName == "modeTutorial") storyManager::resetTutorial();
}

void quitGame() { data().quitRequest = true; }

// Without a value for chapterEnded when a death leads here. The results are saved before the
// screen is shown.
void showResults(std::optional<bool> chapterEnded) {
    if (!data().running) return;
    debugStats::endLevel();
    levelManager::saveResults();
    internal::setState("results");
    resultsScreen::show(chapterEnded, internal::lettersFlag());
}

void showCommScreen(int dialogue) {
    if (!data().running) return;
    debugStats::endLevel();
    levelManager::saveResults();
    internal::setState("commScreen");
    commScreen::show(dialogue);
}

void startLevel() {
    auto& d = data();
    if (!d.running) return;
    if (d.background) d.background->startLevel();
    resultsScreen::startLevel();
    // Decided once at the start of the level and handed to the results screen later by
    // showResults().
    internal::lettersFlag() = internal::props().showStars && gameState::showCollectables();
    internal::setState("play");
}

void levelComplete() {
    if (!data().running) return;
    winch::hide();
    // nextLevel() goes first because it clears the completion flag, so the report after it gets
    // through. The mode therefore sees the raised number: on finishing level 4 it reads 5.
    levelManager::nextLevel();
    levelManager::levelComplete();
}

void endLevelStory() {
    auto& d = data();
    if (!d.running) return;
    ingameUI::hide();
    // Set directly and not through setState(), so the state clock runs on. The level number is not
    // raised here either.
    d.state = "story";
    d.hero->triggerStory();
    storyManager::endLevelStory();
    levelManager::levelComplete();
    if (d.modeName == "modeStory") levelAudio::fadeOutMusic(1000);
}

// Leaves the level state as it is; the input stays off until something enables it, as
// commSelection() does on "nextLevel".
void escapeStory() {
    if (!data().running) return;
    ingameUI::hide();
    storyManager::endLevelStory();
    ingameUI::disableInput();
}

void winchFinished() {
    auto& d = data();
    // A late completion (after clean, or outside the crane's part) does nothing.
    if (!d.running || !d.cranePhase) return;
    // Cleared before anything else, so a second call stops at the guard above.
    d.cranePhase = false;
    if (storyManager::winchFinished()) {
        internal::setState("story");
        d.hero->detachWinch();
    } else {
        tutorialFinished();
    }
}

// Each pausable state has a paused twin, which lets setUnpaused() find the way back. In other
// states, such as "deadWait" or "results", the call changes nothing.
void setPaused() {
    auto& d = data();
    if (!d.running) return;
    if (d.state == "play") {
        d.hero->pause();
        internal::setState("paused");
    } else if (d.state == "wait") {
        d.hero->pause();
        internal::setState("pausedWait");
    } else if (d.state == "story") {
        internal::setState("pausedStory");
    }
    if (isPaused()) {
        levelAudio::particlesPause();
        levelTitle::pause();
    }
}

// Returning goes through setState(), so the state clock starts again from 0, and only a return to
// "play" shows the in-game UI.
void setUnpaused() {
    auto& d = data();
    if (!d.running) return;
    if (d.state == "paused")
        internal::setState("play");
    else if (d.state == "pausedWait")
        internal::setState("wait");
    else if (d.state == "pausedStory")
        internal::setState("story");
    if (!isPaused()) {
        levelAudio::particlesUnpause();
        levelTitle::unpause();
    }
}

void storyFinished() {
    auto& d = data();
    if (!d.running) return;
    internal::setState("play");
    if (storyManager::playWinch()) {
        d.cranePhase = true;
        winch::show();
        // Has to follow setState("play"), which has just shown the UI.
        ingameUI::hide();
    } else {
        d.hero->endIntroStory();
        levelTitle::show(levelManager::getLevelNum());
        levelAudio::playLevelMusic();
    }
}

// Only raises a request flag; the level is not ended within this call.
void tutorialFinished() {
    if (data().running) data().tutorialEndRequest = true;
}

void tutorialLevelFinished() {
    if (data().running) data().tutorialLevelRequest = true;
}

}  // namespace level
