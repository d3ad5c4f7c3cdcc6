#pragma once
// The outer industrial yard: story levels 11 to 20 and "modeRandomHard".
#include <optional>
#include <string>
#include "backgrounds/backgroundModule.h"

namespace bgIndustrial {

void startPreload(bool arg);
std::optional<std::string> preload();
int getNumFiles();
// Its background-module protocol object.
BackgroundModule& module();

}  // namespace bgIndustrial
