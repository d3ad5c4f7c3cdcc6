#pragma once
// The level screen's state, shared by its two halves: the frame loop and the
// services (level.cpp) and the state machine, resets and hooks (levelStates.cpp).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/Character.h"
#include "level/levelObject.h"
#include "level/modeModule.h"

class BackgroundModule;

namespace level::internal {

struct Data {
    bool running = false;
    std::string modeName;
    std::optional<int> levelArg;
    std::unique_ptr<Character> hero;
    BackgroundModule* background = nullptr;
    std::vector<std::unique_ptr<LevelObject>> active;

    double loadedEndAtCheckpoint = 0;
    double partStartAtCheckpoint = 0;

    std::optional<std::string> state;
    double stateClock = 0;
    std::optional<Character::CheckpointPlace> checkpoint;
    std::string checkpointPolarity = "blue";
    bool respawnedAtCheckpoint = false;
    bool quitRequest = false, nextChapterRequest = false, tutorialLevelRequest = false, tutorialEndRequest = false;
    bool checkpointTakenThisFrame = false;
    bool debugFreeze = false;
    bool cranePhase = false;  // the intro crane is carrying her in
};

Data& data();
// The letters flag keeps its last value for the whole run.
bool& lettersFlag();

// Reads a level part (and traces it).
void readPart(const std::string& name);
// The state setter: "play" shows the HUD, "results" and "commScreen" hide it;
// the state clock goes to 0.
void setState(const std::string& name);
// One step of the state machine (frame step 8).
void stepState(double dt);
// Full when asked for or in a one-life mode.
void reset(bool full);
// The level-statistics restart.
// letters: false when the letters were started over already (a restart).
void restartStatistics(bool letters = true);
// Clean and drop the hidden active objects (after a checkpoint, a part read in
// a one-life mode; only killOnReset ones when a loop begins).
void freeHiddenObjects(bool killOnResetOnly);
// Drop a pending object that was never initialised.
void dropPending(std::unique_ptr<LevelObject>& object);
ModeProperties props();

}  // namespace level::internal
