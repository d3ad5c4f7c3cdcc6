// STAND-IN: see levelTitle.h.
#include "level/levelTitle.h"
namespace levelTitle {
void init(const std::string&) {}
void show(int) {}
void pause() {}
void unpause() {}
void clean() {}
}  // namespace levelTitle
