#pragma once
// STAND-IN for the story player: the entry points the loading screen and the
// level screen call, with no scene, prompt or typed text behind them. It plays
// nothing (playStory is false), holds no winch or end script, and only keeps
// the act-intro mark and the crane rule. Replaced, not extended, by the real
// story player.
#include "engine/Display.h"

namespace storyManager {

// True for story level 11, 21 or 41 while cutscene reveal flag 1, 2 or 3 is
// unset; otherwise whether signalNextChapter was called since the last init.
bool playIntroScene(int levelNum);
// Marks the next story level's act intro as due.
void signalNextChapter();
// The level screen's story player init: clears the mark.
void init();

// Whether a script is to be played first (never, here).
bool playStory();
// True in "modeTutorial" and at "modeStory" level 0 (the intro crane opens them).
bool playWinch();
void show();
void hide();
void update(double dt);
void touchHandler(const eng::TouchEvent& event);
void jump();
void switchPolarity();
void reset(int levelNum);
void resetTutorial();
// Starts the held end script (none here).
void endLevelStory();
// Starts the held winch script and answers true (none here: false).
bool winchFinished();
void clean();

}  // namespace storyManager
