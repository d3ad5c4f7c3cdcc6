// STAND-IN: see bulletManager.h.
#include "objects/bulletManager.h"

namespace bulletManager {
void init() {}
void update(double) {}
void reset() {}
void clean() {}
}  // namespace bulletManager
