// STAND-IN story player entry points (see storyManager.h).
#include "story/storyManager.h"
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

}  // namespace storyManager
