#pragma once
// STAND-IN for the intro crane: nothing is drawn; show() reports to the level
// that the heroine has been set down (half a second later, between frames),
// so the tutorial and story level 0 go on. Replaced, not extended, by the
// real crane.
#include "engine/Sprite.h"

namespace winch {
void init();
void show();
void hide();
void attach(const eng::SpritePtr& red, const eng::SpritePtr& blue);
void clean();
}  // namespace winch
