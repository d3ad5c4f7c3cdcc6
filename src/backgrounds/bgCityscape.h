#pragma once
// The cityscape: story levels 0 to 10, "modeRandom" and "modeGravity"; with the argument true it also carries story level 0's intro strip.
#include <optional>
#include <string>
#include "backgrounds/Parallax.h"
#include "backgrounds/backgroundModule.h"

namespace bgCityscape {

// arg: true adds story level 0's intro strip (layer 8).
void init(bool arg, double levelOffset);
void show();
void update(double dt);
void startLevel();
void setCheckpoint();
void resetToCheckpoint();
void restartLevel();
void clean();

void startPreload(bool arg);
std::optional<std::string> preload();
int getNumFiles();
// Its background-module protocol object.
BackgroundModule& module();

// Its pieces and lists as they stand (tests, captures).
const Parallax& scenery();

}  // namespace bgCityscape
