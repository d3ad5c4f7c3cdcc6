#include "services/statsManager.h"

// The level reports its init, part loads, checkpoints, deaths and clean here;
// nothing is recorded.
namespace statsManager {

void init() {}
void loadMap(const std::string&) {}
void checkpoint() {}
void death(double, double) {}
void clean() {}

}  // namespace statsManager
