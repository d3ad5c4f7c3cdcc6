#pragma once
// The tutorial's strip of scenery that moves with the level.
#include <optional>
#include <string>
#include "backgrounds/backgroundModule.h"

namespace bgIntro {

void startPreload(bool arg);
std::optional<std::string> preload();
int getNumFiles();
// Its background-module protocol object.
BackgroundModule& module();

}  // namespace bgIntro
