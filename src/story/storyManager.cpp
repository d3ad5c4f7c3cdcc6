// STAND-IN story player (see storyManager.h).
#include "story/storyManager.h"

#include "level/levelManager.h"
#include "services/gameState.h"

namespace storyManager {
namespace {
bool nextChapter = false;
}

bool playIntroScene(int levelNum) {
    int flag = levelNum == 11 ? 1 : levelNum == 21 ? 2 : levelNum == 41 ? 3 : 0;
    if (flag && !gameState::isCutsceneRevealed(flag)) return true;
    return nextChapter;
}

void signalNextChapter() { nextChapter = true; }

void init() { nextChapter = false; }

bool playStory() { return false; }

bool playWinch() {
    const std::string mode = levelManager::getGameMode().value_or("");
    return mode == "modeTutorial" || (mode == "modeStory" && levelManager::getLevelNum() == 0);
}

void show() {}
void hide() {}
void update(double) {}
void touchHandler(const eng::TouchEvent&) {}
void jump() {}
void switchPolarity() {}
void reset(int) {}
void resetTutorial() {}
void endLevelStory() {}
bool winchFinished() { return false; }
void clean() {}

}  // namespace storyManager
