// The engine clock: real (steady, from engine start) or virtual (tests, headless).
#include "engine/Clock.h"

#include <chrono>

namespace eng::clock {
namespace {
using Steady = std::chrono::steady_clock;
Steady::time_point origin = Steady::now();
bool virtualMode = false;
double virtualNow = 1000.0;
}  // namespace

double nowMs() {
    if (virtualMode) return virtualNow;
    // Plus 1 so that the clock never reads 0, even in the first instant.
    return std::chrono::duration<double, std::milli>(Steady::now() - origin).count() + 1.0;
}

void useVirtual(double startMs) {
    virtualMode = true;
    virtualNow = startMs > 0 ? startMs : 1000.0;
}

// The real clock keeps its origin (program start), so it never runs backwards.
void useReal() { virtualMode = false; }

bool isVirtual() { return virtualMode; }

void advance(double ms) {
    if (virtualMode && ms > 0) virtualNow += ms;
}

}  // namespace eng::clock
