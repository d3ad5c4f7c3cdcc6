/*
 * Each maker returns its module as a unique_ptr to ModeModule, so the caller owns it and needs no
 * header of the concrete mode class.
 */
#pragma once
// The nine mode modules, made by name through levelManager.
#include <memory>
#include "level/modeModule.h"

std::unique_ptr<ModeModule> makeModeStory();
std::unique_ptr<ModeModule> makeModeTutorial();
std::unique_ptr<ModeModule> makeModeTest();
std::unique_ptr<ModeModule> makeModeRandom();
std::unique_ptr<ModeModule> makeModeGravity();
std::unique_ptr<ModeModule> makeModeRandomHard();
std::unique_ptr<ModeModule> makeModeSpeed();
std::unique_ptr<ModeModule> makeModeSwitch();
std::unique_ptr<ModeModule> makeModeRandomInsane();
