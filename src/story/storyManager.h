#pragma once
// STAND-IN for the story player: only the entry points that the loading
// screen and the frame need before the story lands. Replaced, not extended,
// by the real story player.
namespace storyManager {

// True for story level 11, 21 or 41 while cutscene reveal flag 1, 2 or 3 is
// unset; otherwise whether signalNextChapter was called since the last init.
bool playIntroScene(int levelNum);
// Marks the next story level's act intro as due.
void signalNextChapter();
// What the level screen's story player init does with the mark: clears it.
void init();

}  // namespace storyManager
