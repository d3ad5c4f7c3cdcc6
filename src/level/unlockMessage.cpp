// STAND-IN: see unlockMessage.h.
#include "level/unlockMessage.h"
namespace unlockMessage {
void init(const std::string&) {}
void update(double) {}
void clean() {}
}  // namespace unlockMessage
