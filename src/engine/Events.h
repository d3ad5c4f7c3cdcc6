#pragma once
// Events: per-frame callbacks, touches, hardware keys and system events.
// Everything is delivered on the main thread between frames.
#include <functional>
#include <optional>
#include <string>
#include "engine/Display.h"

namespace eng::events {

struct KeyEvent {
    std::string keyName;  // "back" or "menu"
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

// Deliver now (between frames): touch areas front-most first, a listener
// answering true stops the event; then the global listeners.
void dispatchTouch(TouchEvent e);
// The answer of the key listeners: the first one that answers something.
std::optional<bool> dispatchKey(const KeyEvent& e);
void dispatchSystem(const std::string& type);
// Engine: run the frame listeners in registration order.
void dispatchFrame();

// Queue for the start of the next frame (the window and the input script use these).
void queueTouch(const std::string& phase, double x, double y, int id);
void queueKey(const std::string& keyName, const std::string& phase);
void queueSystem(const std::string& type);
// Engine: deliver everything queued, "moved" coalesced to one per finger.
void deliverQueued();

}  // namespace eng::events
