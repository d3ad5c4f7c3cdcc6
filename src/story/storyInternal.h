#pragma once
// The story player's module state, shared by its engine and its layer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "story/storyManager.h"

namespace storyManager::internal {

// An async command running beside the current step, with this play's speed.
struct BackgroundEntry {
    const StoryCommand* command = nullptr;
    double speed = 1;
};

struct State {
    // The layer and its fixed members.
    eng::GroupPtr layer;
    eng::RectPtr blackBackground, bottomBar, leftSideBar, rightSideBar, leftBar2, rightBar2;
    eng::RectPtr blackFader, whiteFader;
    double blackTemp = 0, whiteTemp = 0;  // the faders' running opacity
    std::map<int, StoryPanel> panels;
    std::map<int, std::unique_ptr<StoryText>> boxes;

    // The script being run.
    const StoryScript* script = nullptr;
    int stepIndex = 0;
    double stepClock = 0;
    std::vector<BackgroundEntry> background;
    StoryText* typingBox = nullptr;
    bool touched = false, jumpFlag = false, switchFlag = false;
    bool quickMoveWait = false;
    std::vector<eng::tween::Handle> quickTweens;
    bool finished = false;
    bool levelMusic = false;
    bool commUpdated = false;
    std::string endAction = "startLevel";

    // What init chose.
    bool startFlag = false;
    const StoryScript* startScript = nullptr;
    const StoryScript* winchScript = nullptr;
    const StoryScript* endScript = nullptr;
    std::string endScriptAction;
    bool introFlag = false;  // lives for the whole run
};

State& state();
void resetRunState();
void cancelTweens(StoryPanel& p);
void quickMoveComplete();
// Starts a held script (traced with its kind: start, crane, end, cutscene).
void startHeld(const StoryScript& script, const char* kind);
std::string scriptName(const StoryScript* script);

}  // namespace storyManager::internal
