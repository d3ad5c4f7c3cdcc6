#pragma once
// The cityscape: story levels 0 to 10, "modeRandom" and "modeGravity"; with the argument true it also carries story level 0's intro strip.
#include <optional>
#include <string>
#include "backgrounds/backgroundModule.h"

namespace bgCityscape {

void startPreload(bool arg);
std::optional<std::string> preload();
int getNumFiles();
// Its background-module protocol object.
BackgroundModule& module();

}  // namespace bgCityscape
