#pragma once
// STAND-IN for the level banner: nothing is drawn. Replaced, not extended, by
// the real banner.
#include <string>
namespace levelTitle {
void init(const std::string& modeName);
void show(int levelNum);
void pause();
void unpause();
void clean();
}  // namespace levelTitle
