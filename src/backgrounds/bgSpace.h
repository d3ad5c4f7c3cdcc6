#pragma once
// Stars and two planets; no mode names it.
#include <optional>
#include <string>
#include "backgrounds/backgroundModule.h"

namespace bgSpace {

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

}  // namespace bgSpace
