#pragma once
// Tweens of display-object properties and one-shot timers, both on the
// engine clock (not the game's capped time step).
#include <cstdint>
#include <functional>
#include <optional>
#include "engine/Display.h"

namespace eng::tween {

enum class Easing { Linear, InQuad, OutQuad, InOutQuad };
double ease(Easing e, double t);  // t in 0..1

struct Props {
    std::optional<double> x{}, y{}, alpha{}, xScale{}, yScale{};
};

struct Options {
    double time = 500;       // ms (fractions allowed)
    double delay = 0;        // ms before it starts; start values are taken when it starts
    Easing easing = Easing::Linear;
    bool delta = false;      // values are added to the start values
    std::function<void()> onComplete{};  // once, after the end values are set exactly
};

using Handle = uint64_t;  // 0 is never a tween

// The tween keeps its target alive until it ends or is cancelled.
Handle to(const DisplayObjectPtr& target, const Props& props, const Options& options = {});
void cancel(Handle h);
bool isRunning(Handle h);
void cancelAll();
size_t count();

// Engine: advance every tween to the clock (sets values, runs completions).
void step(double nowMs);

}  // namespace eng::tween

namespace eng::timer {

using Handle = uint64_t;  // 0 is never a timer

// Call fn once, ms from now. Due timers fire in due-time order (ties by
// creation); a timer made inside a callback fires no earlier than the next frame.
Handle after(double ms, std::function<void()> fn);
void cancel(Handle h);
bool isPending(Handle h);
void cancelAll();

// Engine: fire the timers due at nowMs.
void step(double nowMs);

}  // namespace eng::timer
