#pragma once
// Inside the industrial halls: story levels 21 to 30 and "modeSpeed".
#include <optional>
#include <string>
#include "backgrounds/backgroundModule.h"

namespace bgInnerIndustrial {

void startPreload(bool arg);
std::optional<std::string> preload();
int getNumFiles();
// Its background-module protocol object.
BackgroundModule& module();

}  // namespace bgInnerIndustrial
