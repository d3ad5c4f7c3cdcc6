#pragma once
// STAND-IN for the results panel: a plain panel with the choices the level
// reads ("RETRY", "QUIT", and "CONTINUE" or "NEXT CHAPTER" in the story; the
// endless form offers "RETRY" and "QUIT"), pressed on their touch areas.
// Replaced, not extended, by the real panel.
#include <optional>
#include <string>

namespace resultsScreen {
void init(const std::string& modeName);
void show(std::optional<bool> chapterEnded, bool showLetters);
void update(double dt);
// "retry", "quit", "continue" or "nextChapter" once chosen; it stays until the next show.
std::optional<std::string> getSelection();
void startLevel();
// The back key while the panel shows: quit once the choices are offered.
std::optional<bool> backHandler();
bool isShowing();
void clean();
}  // namespace resultsScreen
