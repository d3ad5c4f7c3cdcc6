#pragma once
// STAND-IN for the comm window: no dialogue is shown; once shown, its
// selection reads "nextLevel" for dialogue 2 and "continue" otherwise.
// Replaced, not extended, by the real comm window.
#include <optional>
#include <string>

namespace commScreen {
void init();
void show(int dialogue);
void update(double dt);
std::optional<std::string> getSelection();
void clean();
}  // namespace commScreen
