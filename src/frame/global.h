#pragma once
// The game's shared constants and helpers. Constants that depend on the device
// (the visible area, the platform's fonts, DEBUG from the command line) are
// fixed once by global::init() at start-up; tests call init() or initFor()
// with the facts they want. Everything else never changes.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "engine/Display.h"
#include "engine/Random.h"
#include "engine/Tween.h"

class ScreenModule;

namespace global {

// ---- build switches and platform (fixed by init) -------------------------
extern const bool& DEBUG;            // off unless the run was started with --debug
extern const bool& ANDROID_VERSION;  // the platform name is "Android"
// The screen module now running; the frame loop sets it, the story player
// calls its story hooks on it. Nothing before start-up.
extern ScreenModule* CURRENT_SCREEN;

// ---- fonts (fixed by init; "Win" is the desktop simulator) --------------
extern const std::string& FONT;
extern const std::string& STORY_FONT;
extern const std::string& DB_FONT;
// The ink rim of plain texts that stand over pictures (the options labels,
// the story texts), the same near-black the drawn labels are outlined in.
inline constexpr int TEXT_INK[3] = {5, 6, 11};

// ---- logical screen and visible area -------------------------------------
inline constexpr double SCREEN_WIDTH = 480;
inline constexpr double SCREEN_HEIGHT = 320;
inline constexpr double ASPECT_RATIO = SCREEN_WIDTH / SCREEN_HEIGHT;  // 1.5

extern const double& MAX_WIDTH;   // 480, or 320 x device aspect on devices wider than 3:2
extern const double& MAX_HEIGHT;  // 320, or 480 / device aspect on devices narrower than 3:2
extern const double& FAR_LEFT;    // visible edges in logical units
extern const double& FAR_RIGHT;
extern const double& FAR_TOP;
extern const double& FAR_BOTTOM;

// A fixed area that covers the visible area of every supported device.
inline constexpr double ALL_DEVICE_LEFT = -45;
inline constexpr double ALL_DEVICE_RIGHT = 525;
inline constexpr double ALL_DEVICE_TOP = -20;
inline constexpr double ALL_DEVICE_BOTTOM = 340;
inline constexpr double ALL_DEVICE_WIDTH = 570;
inline constexpr double ALL_DEVICE_HEIGHT = 360;

// Interface art is authored for a screen 1024 units wide.
inline constexpr double UI_SCALE = SCREEN_WIDTH / 1024;  // 0.46875
// 1 on devices narrower than 3:2 (FAR_TOP below 0), else 0.95.
extern const double& UI_HEADER_SCALE;

inline constexpr double MIN_FRAMETIME = 1.0 / 60;

// ---- speeds and timing ---------------------------------------------------
inline constexpr double BULLET_SPEED = 200;    // units per second
inline constexpr double FOUNTAIN_SPEED = 150;  // units per second
inline constexpr double SLIDE_TIME = 500;      // ms
inline constexpr eng::tween::Easing UI_TRANSITION = eng::tween::Easing::InOutQuad;

// ---- endless modes, in menu order ----------------------------------------
// Mode index i (1..6, shared by high scores, reveal flags, leaderboards and
// the other-modes page) is element i - 1.
inline constexpr int NUM_MODES = 6;
inline const std::array<std::string, NUM_MODES> MODES = {
    "modeRandom", "modeGravity", "modeRandomHard", "modeSpeed", "modeSwitch", "modeRandomInsane"};
inline const std::array<std::string, NUM_MODES> MODE_NAMES = {
    "Random - Normal", "Gravity Wave", "Random - Hard", "Super Speed", "Switch", "Random - Insane"};

// ---- start-up --------------------------------------------------------------
// Measures the device (eng::app::deviceAspect(), the platform name, --debug)
// and fixes the values above. Called first thing at start-up.
void init();
// The same with the facts given (tests, tools).
void initFor(double deviceAspect, const std::string& platformName = "Linux", bool debug = false);
double deviceAspect();  // as measured by the last init

// ---- helpers ---------------------------------------------------------------
// An angle in degrees brought into -180..180 by whole turns; 180 and -180
// stay as they are. A non-finite angle (inf, NaN) gives 0.
double fitAngle(double a);
// 1 above 0, -1 below, 0 for 0.
double sign(double x);
// Whether bit p (a power of two) is set in x.
bool hasbit(long long x, long long p);
// Bitwise AND of two non-negative whole numbers (0 when either is not
// positive). Named bitAnd because "bitand" is a C++ keyword.
long long bitAnd(long long a, long long b);
// 2 to the power n - 1.
long long bit(int n);
bool IsNearlyZero(double x);
// The unit vector of (x, y); a zero vector is not guarded.
eng::Point normalize(double x, double y);

// Shuffles in place and answers the list: for n from its length down to 2,
// element n is swapped with element j, j uniform in 1..n (the game's generator).
template <class T>
std::vector<T>& shuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        int j = eng::rng::random(n);
        std::swap(list[n - 1], list[j - 1]);
    }
    return list;
}

}  // namespace global
