#pragma once
// The stormy forest: story levels 31 to 40 and "modeSwitch".
#include <optional>
#include <string>
#include "backgrounds/backgroundModule.h"

namespace bgForest {

void startPreload(bool arg);
std::optional<std::string> preload();
int getNumFiles();
// Its background-module protocol object.
BackgroundModule& module();

}  // namespace bgForest
