#pragma once
// STAND-IN for the unlock banner: nothing is drawn. Replaced, not extended, by
// the real banner.
#include <string>
namespace unlockMessage {
void init(const std::string& modeName);
void update(double dt);
void clean();
}  // namespace unlockMessage
