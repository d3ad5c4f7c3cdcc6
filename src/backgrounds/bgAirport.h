#pragma once
// The airport: story levels 41 and above, "modeRandomInsane" and "modeTest".
#include <optional>
#include <string>
#include "backgrounds/backgroundModule.h"

namespace bgAirport {

void startPreload(bool arg);
std::optional<std::string> preload();
int getNumFiles();
// Its background-module protocol object.
BackgroundModule& module();

}  // namespace bgAirport
