/*
 * Holds the game's device-dependent values and its small maths helpers. The writable values are
 * private to this file, and other code reads them through const references. init() gathers the
 * aspect, platform name and debug flag from the engine, so the engine's config must be set before
 * it; initFor() then works out every value afresh and can be called again. Until then they
 * describe a plain 3:2 screen.
 */
#include "frame/global.h"
#include "engine/App.h"
#include "engine/Native.h"

namespace global {
namespace {
bool debug_ = false;
bool android_ = false;
std::string font_ = "Insane Hours 2";
std::string storyFont_ = "EurostileBold";
std::string dbFont_ = "Futura-Medium";
double aspect_ = ASPECT_RATIO;
double maxWidth_ = 480, maxHeight_ = 320;
double farLeft_ = 0, farRight_ = 480, farTop_ = 0, farBottom_ = 320;
double uiHeaderScale_ = 0.95;
}  // namespace

// Bound once to the private variable, so readers see each later initFor() without being able to
// write.
const bool& DEBUG = debug_;
const bool& ANDROID_VERSION = android_;
ScreenModule* CURRENT_SCREEN = nullptr;
const std::string& FONT = font_;
const std::string& STORY_FONT = storyFont_;
const std::string& DB_FONT = dbFont_;
const double& MAX_WIDTH = maxWidth_;
const double& MAX_HEIGHT = maxHeight_;
const double& FAR_LEFT = farLeft_;
const double& FAR_RIGHT = farRight_;
const double& FAR_TOP = farTop_;
const double& FAR_BOTTOM = farBottom_;
const double& UI_HEADER_SCALE = uiHeaderScale_;

void initFor(double deviceAspect, const std::string& platformName, bool debug) {
    debug_ = debug;
    android_ = platformName == "Android";
    bool win = platformName == "Win";
    font_ = "Insane Hours 2";
    storyFont_ = win ? "Eurostile-Bold" : "EurostileBold";
    dbFont_ = win ? "Arial" : "Futura-Medium";

    // A device that reports nothing usable is taken as the logical screen itself.
    if (!(deviceAspect > 0) || !std::isfinite(deviceAspect)) deviceAspect = ASPECT_RATIO;
    // Only one side grows, around the centre (240, 160). Aspect 2 gives width 640 and edges -80
    // and 560; aspect 4:3 gives height 360 and a top of -20.
    aspect_ = deviceAspect;
    maxWidth_ = 480;
    maxHeight_ = 320;
    if (deviceAspect > ASPECT_RATIO) maxWidth_ = 320 * deviceAspect;
    if (deviceAspect < ASPECT_RATIO) maxHeight_ = 480 / deviceAspect;
    farLeft_ = 240 - maxWidth_ / 2;
    farRight_ = 240 + maxWidth_ / 2;
    farTop_ = 160 - maxHeight_ / 2;
    farBottom_ = 160 + maxHeight_ / 2;
    uiHeaderScale_ = farTop_ < 0 ? 1 : 0.95;
}

void init() {
    const auto& cfg = eng::app::config();
    initFor(eng::app::deviceAspect(), eng::native::platformName(), cfg.debug);
}

double deviceAspect() { return aspect_; }

double fitAngle(double a) {
    if (!std::isfinite(a)) return 0;
    // The same as taking whole turns off one at a time, without the loop.
    if (a > 180) {
        // 540 leaves 180, which stays; 190 leaves 190, which becomes -170.
        a = std::fmod(a, 360.0);
        if (a > 180) a -= 360;
    } else if (a < -180) {
        a = std::fmod(a, 360.0);
        if (a < -180) a += 360;
    }
    return a;
}

double sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

bool hasbit(long long x, long long p) {
    // Also keeps the modulo from dividing by zero. With p 2, x 6 leaves 2 and is set; x 4 leaves 0
    // and is not.
    if (p <= 0) return false;
    return (x % (2 * p)) >= p;
}

long long bitAnd(long long a, long long b) {
    if (a <= 0 || b <= 0) return 0;
    return a & b;
}

// Bits count from 1, so bit(3) is 4. The limit of 63 keeps the shift off the sign bit; other n
// give 0.
long long bit(int n) { return n >= 1 && n <= 63 ? (1LL << (n - 1)) : 0; }

bool IsNearlyZero(double x) { return std::fabs(x) < 0.0001; }

eng::Point normalize(double x, double y) {
    double len = std::sqrt(x * x + y * y);
    return {x / len, y / len};
}

}  // namespace global
