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
namespace log {
static std::vector<std::string> lines, warns;
void print(const std::string& line) { std::printf("%s\n", line.c_str()); lines.push_back(line); }
void warn(const std::string& m) { std::fprintf(stderr, "WARN(engine): %s\n", m.c_str()); warns.push_back(m); }
void warnOnce(const std::string&, const std::string& m) { warn(m); }
void startCapture() { lines.clear(); warns.clear(); }
const std::vector<std::string>& captured() { return lines; }
std::vector<std::string> stopCapture() { return lines; }
const std::vector<std::string>& capturedWarnings() { return warns; }
}  // namespace log
namespace clock {
static double t = 1000;
double nowMs() { return t; }
void useVirtual(double s) { t = s; }
void useReal() {}
bool isVirtual() { return true; }
void advance(double ms) { t += ms; }
}  // namespace clock
namespace rng {
Stream::Stream(uint64_t s) { seed(s); }
void Stream::seed(uint64_t s) { state_ = s; inc_ = 1; }
uint32_t Stream::next32() { state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL; return uint32_t(state_ >> 33); }
double Stream::random() { return next32() / 4294967296.0; }
int Stream::random(int n) { return n < 1 ? 1 : 1 + int(random() * n); }
int Stream::random(int m, int n) { return m + int(random() * (n - m + 1)); }
Stream& game() { static Stream s; return s; }
Stream& effects() { static Stream s(2); return s; }
void seed(uint64_t s) { game().seed(s); }
double random() { return game().random(); }
int random(int n) { return game().random(n); }
int random(int m, int n) { return game().random(m, n); }
void forceNext(const std::vector<double>&) {}
}  // namespace rng
namespace trace {
bool open(const std::string&) { return false; }
void close() {}
bool enabled() { return false; }
void event(const std::string&, const nlohmann::json&) {}
int addStateHook(std::function<void(nlohmann::json&)>) { return 0; }
void removeStateHook(int) {}
void endFrame() {}
void setSink(std::function<void(const nlohmann::json&)>) {}
}  // namespace trace
namespace files {
static std::string res, docs;
void setResourceRoot(const std::string& d) { res = d; }
void setDocumentsRoot(const std::string& d) { docs = d; }
const std::string& resourceRoot() { return res; }
const std::string& documentsRoot() { return docs; }
std::optional<std::string> resourcePath(const std::string&) { return std::nullopt; }
std::string documentsPath(const std::string& n) { return docs + "/" + n; }
std::optional<std::string> pathFor(const std::string&, Root) { return std::nullopt; }
bool exists(const std::string&, Root) { return false; }
std::optional<std::string> readFile(const std::string&, Root) { return std::nullopt; }
std::optional<std::vector<std::string>> readLines(const std::string&, Root) { return std::nullopt; }
bool writeFile(const std::string&, const std::string&, Root) { return false; }
bool moveFile(const std::string&, const std::string&, Root) { return false; }
bool removeFile(const std::string&, Root) { return false; }
}  // namespace files
namespace jsonio {
std::optional<nlohmann::json> decode(const std::string& text, const Limits&) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}
std::string encode(const nlohmann::json& v) { return v.dump(); }
}  // namespace jsonio
namespace tween {
double ease(Easing, double t) { return t; }
Handle to(const DisplayObjectPtr&, const Props&, const Options&) { return 0; }
void cancel(Handle) {}
bool isRunning(Handle) { return false; }
void cancelAll() {}
size_t count() { return 0; }
void step(double) {}
}  // namespace tween
namespace timer {
Handle after(double, std::function<void()>) { return 0; }
void cancel(Handle) {}
bool isPending(Handle) { return false; }
void cancelAll() {}
void step(double) {}
}  // namespace timer
namespace events {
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
bool parseArgs(int, char**, Config&, std::string&) { return true; }
std::string usage() { return {}; }
namespace app {
static Config cfg;
bool init(const Config& c) { cfg = c; return true; }
void runFrame() {}
int run() { return 0; }
void shutdown() {}
bool isInitialised() { return false; }
void requestQuit() {}
bool quitRequested() { return true; }
const Config& config() { return cfg; }
long frameNumber() { return 0; }
double deviceAspect() { return 1.5; }
double contentScale() { return 2; }
Bounds visibleArea() { return {0, 0, 480, 320}; }
Point windowToContent(double px, double py) { return {px / 2, py / 2}; }
bool captureStage(const std::string&) { return false; }
void addScriptVerb(const std::string&, ScriptVerb) {}
}  // namespace app
namespace test {
Harness::Harness(Config) {}
Harness::~Harness() {}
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
std::string makeTempDir(const std::string&) { return "/tmp"; }
void removeTree(const std::string&) {}
}  // namespace test
}  // namespace eng

