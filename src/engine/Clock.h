#pragma once
// The engine clock in milliseconds. It never reads 0 (game code uses 0 as
// "no time stored"). Headless runs and tests use a virtual clock that only
// moves when told to.
namespace eng::clock {

double nowMs();

// Switch to a virtual clock starting at startMs (must be > 0).
void useVirtual(double startMs = 1000.0);
// Back to the real clock (milliseconds since the engine started, plus 1).
void useReal();
bool isVirtual();
// Move the virtual clock forward.
void advance(double ms);

}  // namespace eng::clock
