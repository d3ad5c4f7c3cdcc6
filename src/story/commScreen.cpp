// STAND-IN: see commScreen.h.
#include "story/commScreen.h"

namespace commScreen {
namespace {
std::optional<std::string> selection;
}
void init() { selection.reset(); }
void show(int dialogue) { selection = dialogue == 2 ? "nextLevel" : "continue"; }
void update(double) {}
std::optional<std::string> getSelection() { return selection; }
void clean() { selection.reset(); }
}  // namespace commScreen
