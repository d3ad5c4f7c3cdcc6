#pragma once
// statsManager: the level's statistics hooks; they record nothing.
#include <string>

namespace statsManager {

void init();
void loadMap(const std::string& path);
void checkpoint();
void death(double x, double y);
void clean();

}  // namespace statsManager
