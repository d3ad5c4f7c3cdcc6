#pragma once
// The tutorial's strip of scenery that moves with the level.
#include <optional>
#include <string>
#include "backgrounds/Parallax.h"
#include "backgrounds/backgroundModule.h"

namespace bgIntro {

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

}  // namespace bgIntro
