#pragma once
// The game's entry: brings up the run-long services in their fixed order,
// builds the menu directly, and then drives the game from three engine
// callbacks: the frame loop (one screen module at a time, switched through the
// loading screen), the touches and the hardware keys.
#include <optional>
#include <string>
#include <vector>
#include "engine/Display.h"
#include "engine/Events.h"
#include "frame/screenModule.h"

namespace appMain {

// Start-up, ending with the key, touch and frame callbacks registered.
void start();

// The callbacks (the engine calls them; tests may call them directly).
void frame();
bool touch(const eng::TouchEvent& event);
std::optional<bool> key(const eng::events::KeyEvent& event);
// A key or pad button held as a finger on one of the level's halves.
bool keyFinger(const eng::TouchEvent& event);

// The screen module run for a request target ("menu", "level", "cutscene").
// The screens of later parts of the game register themselves here at start-up
// in place of the stand-ins (nothing: the stand-in again).
void setScreen(const std::string& name, ScreenModule* screen);
ScreenModule* getScreen(const std::string& name);

// The request the first screen's first update answers in place of its own
// (--request TARGET [ARG1 [ARG2]]); read from the game's options by start().
void setStartRequest(std::optional<ScreenRequest> request);
// Parses the game's options; nothing without a --request. An unusable one
// gives an "ERROR: " line and nothing.
std::optional<ScreenRequest> parseStartRequest(const std::vector<std::string>& gameArgs);

// ---- the frame loop's state (tests, overlays) ----
ScreenModule* currentScreen();
bool isLoading();
const std::optional<ScreenRequest>& pendingRequest();

// Unregisters the callbacks and forgets the loop's state (tests, shutdown).
void stop();

}  // namespace appMain
