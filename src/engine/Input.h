#pragma once
// Engine-internal: SDL input and window events turned into the engine's
// queued touches, keys and system events.
#include <optional>
#include <string>
#include <SDL.h>

namespace eng::input {

// "back" for Escape, Backspace and AC_Back; "menu" for the Menu and
// Application keys and F1; "space", "up", "down", "w", "s", "k", "j" for
// those keys and "shift" for either Shift; nothing for any other key.
std::optional<std::string> keyNameFor(SDL_Keycode key);
// Whether a name is one keyNameFor gives.
bool isKeyName(const std::string& name);
// Whether a name is a game controller button's, as SDL names it ("a", "b",
// "x", "y", "back", "start", "dpup", ...).
bool isPadButtonName(const std::string& name);
// F11, or Enter with Alt: the window goes to full screen or back.
bool isFullScreenKey(const SDL_Keysym& key);

// Queue what this SDL event means for the game (touches in content units,
// keys and game controller buttons without repeats, suspend and resume;
// controllers are opened when they are plugged in). SDL_QUIT is the app's.
void handle(const SDL_Event& e);

// Output pixels per window coordinate (mouse positions are in window
// coordinates; the view works in output pixels).
void setPixelScale(double sx, double sy);
// The window's output size in pixels (finger positions are normalised).
void setOutputSize(int w, int h);

bool suspended();
// Forget fingers, the mouse button, held keys and buttons and the suspended
// state; close the open game controllers.
void reset();

}  // namespace eng::input
