// The frame statistics of the debug build: the overlay, slow-frame counts,
// object counts, named timers and counters.
#include "services/debugStats.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include "engine/Clock.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "frame/global.h"
#include "level/levelManager.h"
#include "services/menuDebug.h"

namespace debugStats {

namespace {

// Taken off the signal timers at each logged update whatever dt was, so a timer set to 1 runs out
// after 60 updates, not after one second of real time.
constexpr double SIGNAL_STEP = 1.0 / 60;

// Holds all of the module's data, so that resetModule can replace it with one assignment. Named
// timers and counters are written only while initialised is true; the switches, the load time and
// the checkpoint time also work outside that span.
struct State {
    bool showFPS = false;
    bool showCounters = false;
    bool initialised = false;
    eng::GroupPtr overlay;
    eng::TextPtr fpsText, texText, loadText;
    eng::CirclePtr redDot;
    int frameRate = 0;
    long frames = 0;
    // These counts overlap: a frame of 0.045 s adds to slow50, slow40 and slow30, but not to
    // slow20, whose limit is 0.05 s.
    long slow50 = 0, slow40 = 0, slow30 = 0, slow20 = 0;
    int signals50 = 0, signals30 = 0;
    double timer50 = 0, timer30 = 0;
    int maxObjects = 0;
    double loadTimeMs = 0;
    int loadStep = 1;
    std::optional<double> lastCheckMs;
    std::map<std::string, double> timerStart, timerLast, counters;
};
State& st() {
    static State s;
    return s;
}

bool on() { return global::DEBUG; }

// Cut (not rounded) to two decimals.
std::string cut2(double v) {
    // The floor does the cutting: 12.349 becomes 1234 and then 12.34.
    double c = std::floor(v * 100) / 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", c);
    return buf;
}

// Fourteen significant digits hide binary rounding and leave whole numbers bare: 0.1 + 0.2 prints
// as 0.3, and 3.0 as 3.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", v);
    return buf;
}

// Scaling by 10000 before the floor keeps two decimals: 7 slow frames out of 300 give 233.33, cut
// to 233, so the text is "2.33". With no frames counted the early return avoids a division by
// zero.
std::string percent(long count, long frames) {
    if (frames <= 0) return "0";
    return num(std::floor(double(count) * 10000 / double(frames)) / 100);
}

// Texts keep their left edge at x 16 when their content changes.
void setLeft(const eng::TextPtr& t, const std::string& s) {
    // The new text must be set before the width is read. Since x is the centre, a text 40 wide
    // gets x 36.
    t->setText(s);
    t->x = 16 + t->width() / 2;
}

eng::TextPtr overlayText(const std::string& s, double top) {
    auto t = eng::display::newText(st().overlay, s, 16, 0, "Helvetica", 12);
    t->y = top + t->height() / 2;
    setLeft(t, s);
    return t;
}

void build() {
    auto& s = st();
    s.overlay = eng::display::newGroup();
    s.overlay->name = "debugStats";
    s.fpsText = overlayText("FPS", 16);
    s.fpsText->setTextColor(0, 255, 0);
    s.texText = overlayText("TexMem", 28);
    s.loadText = overlayText("LoadTime", 40);
    s.overlay->isVisible = false;
    // The dot is made outside the overlay group, so it can show on a slow frame while the overlay
    // is hidden.
    s.redDot = eng::display::newCircle({}, global::SCREEN_WIDTH - 20, 20, 10);
    s.redDot->setFillColor(255, 0, 0);
    s.redDot->name = "debugStatsRedDot";
    s.redDot->isVisible = false;
}

}  // namespace

void init() {
    if (!on()) return;
    auto& s = st();
    // A repeated init takes the earlier objects off the display first, because build overwrites
    // the pointers through which they can be reached.
    if (s.overlay) s.overlay->removeSelf();
    if (s.redDot) s.redDot->removeSelf();
    s.loadStep = 1;
    s.maxObjects = 0;
    s.timerStart.clear();
    s.timerLast.clear();
    s.counters.clear();
    build();
    s.initialised = true;
}

void update(double dt) {
    if (!on()) return;
    auto& s = st();
    // The cap is applied while the value is still a double, since converting one too large for int
    // is undefined. A dt of 0.0167 gives 59; a dt of zero or less gives the largest int.
    s.frameRate = dt > 0 ? int(std::min(std::floor(1 / dt), double(std::numeric_limits<int>::max())))
                         : std::numeric_limits<int>::max();
    if (menuDebug::isLogPerformance()) {
        ++s.frames;
        if (dt > 0.02) ++s.slow50;
        if (dt > 0.025) ++s.slow40;
        if (dt > 1.0 / 30) ++s.slow30;
        if (dt > 0.05) ++s.slow20;
        // The timers run down before this frame is judged, so a slow frame on the very update
        // where a timer reaches zero already counts as a new signal.
        if (s.timer50 > 0) s.timer50 = std::max(0.0, s.timer50 - SIGNAL_STEP);
        if (s.timer30 > 0) {
            s.timer30 = std::max(0.0, s.timer30 - SIGNAL_STEP);
            // Sixty subtractions of 1/60 may not end exactly at zero; the small tolerance absorbs
            // the remainder, which the == 0 tests below depend on.
            if (s.timer30 <= 1e-9) {
                s.timer30 = 0;
                if (s.redDot) s.redDot->isVisible = false;
            }
        }
        if (s.timer50 <= 1e-9) s.timer50 = 0;
        if (dt > 0.02) {
            // A signal is a spell of slow frames, not one frame. Slow frames at updates 1 and 31
            // make one signal, and the second restarts the timer; after 60 updates without one,
            // the next slow frame starts a new signal.
            if (s.timer50 == 0) ++s.signals50;
            s.timer50 = 1;
        }
        if (dt > 1.0 / 30) {
            if (s.timer30 == 0) ++s.signals30;
            if (s.redDot) {
                s.redDot->isVisible = true;
                s.redDot->toFront();
            }
            s.timer30 = 1;
        }
    }
    if (menuDebug::isLogNumObjs())
        s.maxObjects = std::max(s.maxObjects, eng::display::countVisibleLeaves(eng::display::stage()));
    if (s.initialised && s.overlay) {
        if (s.showFPS) {
            setLeft(s.fpsText, "FPS: " + std::to_string(s.frameRate));
            s.fpsText->setTextColor(255, 255, 255);
            setLeft(s.texText, "TexMem(mb) " + cut2(double(eng::native::textureMemoryUsed()) / 1048576.0));
            setLeft(s.loadText, "LoadTime " + num(s.loadTimeMs / 1000));
            s.overlay->isVisible = true;
            s.overlay->toFront();
        } else {
            s.overlay->isVisible = false;
        }
    }
}

void setLoadTime(double ms) {
    if (on()) st().loadTimeMs = ms;
}

void startTime(const std::string& name) {
    if (on() && st().initialised) st().timerStart[name] = eng::clock::nowMs();
}

void endTime(const std::string& name) {
    if (!on() || !st().initialised) return;
    auto it = st().timerStart.find(name);
    // The start time stays stored, so a second endTime measures from the same start and replaces
    // the earlier result. A name never started is ignored.
    if (it != st().timerStart.end()) st().timerLast[name] = eng::clock::nowMs() - it->second;
}

void setCounter(const std::string& name, double value) {
    if (on() && st().initialised) st().counters[name] = value;
}

// Counts only names that setCounter has already created; init and clean drop them, so they must be
// set again afterwards.
void incrementCounter(const std::string& name) {
    if (!on() || !st().initialised) return;
    auto it = st().counters.find(name);
    if (it != st().counters.end()) it->second += 1;
}

void startLevel() {
    if (!on()) return;
    auto& s = st();
    s.frames = s.slow50 = s.slow40 = s.slow30 = s.slow20 = 0;
    s.signals50 = s.signals30 = 0;
    s.maxObjects = 0;
    if (menuDebug::isLogNumObjs())
        eng::log::print("*** LEVEL " + std::to_string(levelManager::getLevelNum()) + " *******************************");
}

void endLevel() {
    if (!on() || !menuDebug::isLogPerformance()) return;
    auto& s = st();
    eng::log::print(std::to_string(levelManager::getLevelNum() - 1) + "|" + percent(s.slow50, s.frames) + "|" +
                    percent(s.slow40, s.frames) + "|" + percent(s.slow30, s.frames) + "|" +
                    percent(s.slow20, s.frames) + "|" + std::to_string(s.signals50) + "|" +
                    std::to_string(s.signals30));
}

void setCheckpoint(const std::string& debugFileName) {
    if (!on()) return;
    auto& s = st();
    if (menuDebug::isLogNumObjs()) {
        eng::log::print(debugFileName + "|" + std::to_string(s.signals30) + "|" + std::to_string(s.maxObjects));
        // This makes the logged signal count cover one stretch between checkpoints. endLevel
        // prints the same field, so with both log switches on it reports only the signals since
        // the last checkpoint.
        s.signals30 = 0;
    }
    s.maxObjects = 0;
}

void toggleFPS() {
    if (!on()) return;
    st().showFPS = !st().showFPS;
    if (st().showFPS && !st().initialised) init();
}

void toggleCounters() {
    if (on()) st().showCounters = !st().showCounters;
}

void clean() {
    if (!on() || !st().initialised) return;
    auto& s = st();
    if (s.overlay) s.overlay->removeSelf();
    if (s.redDot) s.redDot->removeSelf();
    s.overlay.reset();
    s.redDot.reset();
    s.fpsText.reset();
    s.texText.reset();
    s.loadText.reset();
    s.timerStart.clear();
    s.timerLast.clear();
    s.counters.clear();
    s.initialised = false;
}

void checkLoadTime(const std::string& label) {
    if (!on()) return;
    auto& s = st();
    const double now = eng::clock::nowMs();
    // The first call only sets the reference time. Calls at 1000, 1250 and 1300 ms print nothing,
    // then step 1 with 250, then step 2 with 50.
    if (s.lastCheckMs)
        eng::log::print("<< " + std::to_string(s.loadStep) + " - " + label + " - " + num(now - *s.lastCheckMs));
    if (s.lastCheckMs) ++s.loadStep;
    s.lastCheckMs = now;
}

bool isShowFPS() { return st().showFPS; }
bool isShowCounters() { return st().showCounters; }
bool isInitialised() { return st().initialised; }

std::optional<double> counter(const std::string& name) {
    auto it = st().counters.find(name);
    if (it == st().counters.end()) return std::nullopt;
    return it->second;
}

std::optional<double> timerMs(const std::string& name) {
    auto it = st().timerLast.find(name);
    if (it == st().timerLast.end()) return std::nullopt;
    return it->second;
}

int frameRate() { return st().frameRate; }
bool isRedDotVisible() { return st().redDot && st().redDot->isVisible; }
size_t maxObjectCount() { return size_t(st().maxObjects); }

void resetModule() {
    auto& s = st();
    // The objects must leave the display before the state is replaced, as nothing here can reach
    // them afterwards.
    if (s.overlay) s.overlay->removeSelf();
    if (s.redDot) s.redDot->removeSelf();
    s = State{};
}

}  // namespace debugStats
