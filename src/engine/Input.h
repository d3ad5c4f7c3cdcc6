#pragma once
// Engine-internal: SDL input and window events turned into the engine's
// queued touches, keys and system events.
#include <optional>
#include <string>
#include <SDL.h>

namespace eng::input {

// "back" for Escape, Backspace and AC_Back; "menu" for the Menu and
// Application keys and F1; nothing for any other key.
std::optional<std::string> keyNameFor(SDL_Keycode key);

// Queue what this SDL event means for the game (touches in content units,
// keys without repeats, suspend and resume). SDL_QUIT is the app's.
void handle(const SDL_Event& e);

// Output pixels per window coordinate (mouse positions are in window
// coordinates; the view works in output pixels).
void setPixelScale(double sx, double sy);
// The window's output size in pixels (finger positions are normalised).
void setOutputSize(int w, int h);

bool suspended();
// Forget fingers, the mouse button and the suspended state.
void reset();

}  // namespace eng::input
