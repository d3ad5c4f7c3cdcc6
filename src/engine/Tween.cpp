// Tweens and one-shot timers on the engine clock.
#include "engine/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/Clock.h"

namespace eng::tween {
namespace {
struct Channel {
    double DisplayObject::*field;
    std::optional<double> Props::*prop;
};
constexpr Channel kChannels[] = {
    {&DisplayObject::x, &Props::x},
    {&DisplayObject::y, &Props::y},
    {&DisplayObject::alpha, &Props::alpha},
    {&DisplayObject::xScale, &Props::xScale},
    {&DisplayObject::yScale, &Props::yScale},
};
constexpr size_t kNumChannels = sizeof kChannels / sizeof kChannels[0];

struct Tween {
    Handle id = 0;
    DisplayObjectPtr target;
    Props props;
    Options options;
    double startAt = 0;  // clock time at which it starts moving (after the delay)
    bool started = false;
    bool dead = false;
    double from[kNumChannels] = {};
    double to[kNumChannels] = {};
};

std::vector<Tween> tweens;
Handle nextId = 1;

void begin(Tween& t) {
    t.started = true;
    for (size_t i = 0; i < kNumChannels; ++i) {
        const auto& p = t.props.*kChannels[i].prop;
        if (!p) continue;
        double start = (*t.target).*kChannels[i].field;
        t.from[i] = start;
        t.to[i] = t.options.delta ? start + *p : *p;
    }
}

void apply(Tween& t, double k, bool exact) {
    for (size_t i = 0; i < kNumChannels; ++i) {
        if (!(t.props.*kChannels[i].prop)) continue;
        (*t.target).*kChannels[i].field = exact ? t.to[i] : t.from[i] + (t.to[i] - t.from[i]) * k;
    }
}

void purge() {
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const Tween& t) { return t.dead; }), tweens.end());
}
}  // namespace

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear: return t;
        case Easing::InQuad: return t * t;
        case Easing::OutQuad: return t * (2.0 - t);
        case Easing::InOutQuad: return t < 0.5 ? 2.0 * t * t : -1.0 + (4.0 - 2.0 * t) * t;
    }
    return t;
}

Handle to(const DisplayObjectPtr& target, const Props& props, const Options& options) {
    if (!target) return 0;
    Tween t;
    t.id = nextId++;
    t.target = target;
    t.props = props;
    t.options = options;
    t.startAt = clock::nowMs() + std::max(0.0, options.delay);
    // Without a delay it starts now, from the values the object has now.
    if (options.delay <= 0) begin(t);
    tweens.push_back(std::move(t));
    return tweens.back().id;
}

void cancel(Handle h) {
    for (auto& t : tweens) {
        if (t.id == h && !t.dead) {
            t.dead = true;
            t.target.reset();
            t.options.onComplete = nullptr;
        }
    }
}

bool isRunning(Handle h) {
    return std::any_of(tweens.begin(), tweens.end(), [h](const Tween& t) { return t.id == h && !t.dead; });
}

void cancelAll() {
    for (auto& t : tweens) cancel(t.id);
}

size_t count() {
    return std::count_if(tweens.begin(), tweens.end(), [](const Tween& t) { return !t.dead; });
}

void step(double nowMs) {
    // Tweens made during this step (in a completion) wait for the next one.
    const Handle last = nextId - 1;
    std::vector<std::function<void()>> done;
    // Creation order: for a property that several tweens drive, the one made
    // last is applied last and wins.
    for (size_t i = 0; i < tweens.size(); ++i) {
        Tween& t = tweens[i];
        if (t.dead || t.id > last || nowMs < t.startAt) continue;
        if (!t.started) begin(t);
        double elapsed = nowMs - t.startAt;
        if (t.options.time <= 0 || elapsed >= t.options.time) {
            apply(t, 1.0, true);
            t.dead = true;
            t.target.reset();
            if (t.options.onComplete) done.push_back(std::move(t.options.onComplete));
        } else {
            apply(t, ease(t.options.easing, elapsed / t.options.time), false);
        }
    }
    purge();
    // Completions run after every tween has its values for this frame.
    for (auto& fn : done) fn();
    purge();
}

}  // namespace eng::tween

namespace eng::timer {
namespace {
struct Timer {
    Handle id = 0;
    double due = 0;
    std::function<void()> fn;
    bool dead = false;
};
std::vector<Timer> timers;
Handle nextId = 1;
}  // namespace

Handle after(double ms, std::function<void()> fn) {
    Timer t;
    t.id = nextId++;
    t.due = clock::nowMs() + std::max(0.0, ms);
    t.fn = std::move(fn);
    timers.push_back(std::move(t));
    return timers.back().id;
}

void cancel(Handle h) {
    for (auto& t : timers) {
        if (t.id == h) {
            t.dead = true;
            t.fn = nullptr;
        }
    }
}

bool isPending(Handle h) {
    return std::any_of(timers.begin(), timers.end(), [h](const Timer& t) { return t.id == h && !t.dead; });
}

void cancelAll() {
    for (auto& t : timers) {
        t.dead = true;
        t.fn = nullptr;
    }
}

void step(double nowMs) {
    const Handle last = nextId - 1;  // timers made by a callback wait for the next frame
    std::vector<std::pair<double, Handle>> due;
    for (const auto& t : timers) {
        if (!t.dead && t.id <= last && t.due <= nowMs) due.emplace_back(t.due, t.id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        (void)when;
        // Find it again: a callback may have cancelled it or grown the list.
        for (size_t i = 0; i < timers.size(); ++i) {
            if (timers[i].id != id) continue;
            if (timers[i].dead) break;
            auto fn = std::move(timers[i].fn);
            timers[i].dead = true;
            if (fn) fn();
            break;
        }
    }
    timers.erase(std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.dead; }), timers.end());
}

}  // namespace eng::timer
