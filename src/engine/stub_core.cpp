// TEMPORARY link stubs for the engine core; replaced by the real implementations.
#include <cstdio>
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "engine/Tween.h"

namespace eng {
namespace events {
// The add functions drop the handler and answer 0, so no listener is ever called and the remove
// functions have nothing to undo.
int addTouchListener(TouchHandler) { return 0; }
void removeTouchListener(int) {}
int addKeyListener(KeyListener) { return 0; }
void removeKeyListener(int) {}
int addSystemListener(SystemListener) { return 0; }
void removeSystemListener(int) {}
int addFrameListener(FrameListener) { return 0; }
void removeFrameListener(int) {}
void clearAll() {}
void dispatchTouch(TouchEvent) {}
std::optional<bool> dispatchKey(const KeyEvent&) { return std::nullopt; }
void dispatchSystem(const std::string&) {}
void dispatchFrame() {}
void queueTouch(const std::string&, double, double, int) {}
void queueKey(const std::string&, const std::string&) {}
void queueSystem(const std::string&) {}
void deliverQueued() {}
}  // namespace events
// Reports success and leaves the Config as the caller filled it.
bool parseArgs(int, char**, Config&, std::string&) { return true; }
std::string usage() { return {}; }
namespace app {
static Config cfg;
// Keeps its own copy, so the reference from config() stays valid after the argument is gone.
bool init(const Config& c) { cfg = c; return true; }
void runFrame() {}
int run() { return 0; }
void shutdown() {}
bool isInitialised() { return false; }
void requestQuit() {}
// True from the start, so a loop that waits for a quit request ends at once.
bool quitRequested() { return true; }
const Config& config() { return cfg; }
long frameNumber() { return 0; }
// Equal to global::ASPECT_RATIO, so global::init() arrives at the same 480 x 320 area that
// visibleArea() gives.
double deviceAspect() { return 1.5; }
double contentScale() { return 2; }
Bounds visibleArea() { return {0, 0, 480, 320}; }
// The divisor is contentScale(), so the two must change together: pixel (960, 640) becomes (480,
// 320).
Point windowToContent(double px, double py) { return {px / 2, py / 2}; }
bool captureStage(const std::string&) { return false; }
void addScriptVerb(const std::string&, ScriptVerb) {}
}  // namespace app
namespace test {
Harness::Harness(Config) {}
Harness::~Harness() {}
// Sets headless and leaves the other settings at their defaults.
Config Harness::defaultConfig() { Config c; c.headless = true; return c; }
void Harness::frame() {}
void Harness::frames(int) {}
void Harness::advance(double) {}
void Harness::touch(const std::string&, double, double, int) {}
void Harness::tap(double, double, int) {}
std::optional<bool> Harness::key(const std::string&, const std::string&) { return std::nullopt; }
void Harness::system(const std::string&) {}
bool Harness::capture(const std::string&) { return false; }
DisplayObject* Harness::find(const std::string&) { return nullptr; }
std::string Harness::dump() { return {}; }
}  // namespace test
}  // namespace eng

