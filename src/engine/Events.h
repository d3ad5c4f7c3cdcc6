#pragma once
// Events: per-frame callbacks, touches, hardware keys and system events.
// Everything is delivered on the main thread between frames.
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "engine/Display.h"

namespace eng::events {

struct KeyEvent {
    std::string keyName;  // "back", "menu", "pause" (a game controller's Start), or a key held as a finger
    std::string phase;    // "down" or "up"
};
// Answer true (handled), false (not handled) or nothing (left to the platform).
using KeyListener = std::function<std::optional<bool>(const KeyEvent&)>;
// type: "applicationStart", "applicationSuspend", "applicationResume".
using SystemListener = std::function<bool(const std::string& type)>;
using FrameListener = std::function<void()>;

// Global touch listeners run after the touch areas, in registration order,
// only when no touch area consumed the event.
int addTouchListener(TouchHandler listener);
void removeTouchListener(int id);
int addKeyListener(KeyListener listener);
void removeKeyListener(int id);
int addSystemListener(SystemListener listener);
void removeSystemListener(int id);
int addFrameListener(FrameListener listener);
void removeFrameListener(int id);
void clearAll();  // tests

// Keys and game controller buttons held as fingers. While one of `names` is
// down (a key's name, such as "space", or "pad " and a button's name, such as
// "pad a"), a finger rests at `at` (content units) with an id of its own,
// below 0 so that it is never a touch's: "began" when it goes down, "ended"
// when it comes up; a second down or an up without its down is dropped.
// These fingers reach the key-finger listeners only: never a touch area, a
// touch listener or a key listener. `half` names the side in the trace.
// Naming a key again moves it to the new half; it keeps its id.
void setKeyFingers(const std::string& half, Point at, const std::vector<std::string>& names);
bool isKeyFinger(const std::string& name);
int addKeyFingerListener(TouchHandler listener);
void removeKeyFingerListener(int id);

// Deliver now (between frames): touch areas front-most first, a listener
// answering true stops the event; then the global listeners.
void dispatchTouch(TouchEvent e);
// The answer of the key listeners: the first one that answers something.
// A key held as a finger moves its finger instead and answers nothing.
std::optional<bool> dispatchKey(const KeyEvent& e);
// A game controller button: a finger when it is one ("pad " and its name),
// else Back is the key "back" and Start the key "pause"; the others do nothing.
void dispatchPad(const std::string& button, const std::string& phase);
void dispatchSystem(const std::string& type);
// Engine: run the frame listeners in registration order.
void dispatchFrame();

// Queue for the start of the next frame (the window and the input script use these).
void queueTouch(const std::string& phase, double x, double y, int id);
void queueKey(const std::string& keyName, const std::string& phase);
void queuePad(const std::string& button, const std::string& phase);
void queueSystem(const std::string& type);
// Engine: deliver everything queued, "moved" coalesced to one per finger.
void deliverQueued();

}  // namespace eng::events
