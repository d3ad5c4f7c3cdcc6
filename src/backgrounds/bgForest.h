#pragma once
// The stormy forest: story levels 31 to 40 and "modeSwitch".
#include <optional>
#include <string>
#include "backgrounds/Parallax.h"
#include "backgrounds/backgroundModule.h"

namespace bgForest {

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

// Its pieces and lists as they stand (tests, captures): the four clouds are
// pieces 3 to 6, the back trees 9 and 10, the mid trees 11 and 12.
const Parallax& scenery();

// The lightning's state machine: a wait, then a flash of one cloud.
struct Lightning {
    enum class State { Init, WaitForLightning, Flash };
    State state = State::Init;
    double timer = 0;  // the wait before a flash, then the flash's remaining time
    int cloud = 1;     // 1 to 4, in creation order
};
const Lightning& lightning();

}  // namespace bgForest
