/*
 * Runs tweens and timers on a virtual clock, so a fixture test decides exactly how much time
 * passes. The fixture empties both schedulers and makes a new rectangle; a test starts tweens or
 * timers, calls at() to move time on, then reads the rectangle, the handles and what the callbacks
 * recorded. Clock and schedulers are shared by the whole process, hence the cancelling before and
 * after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Display.h"
#include "engine/Tween.h"

using namespace eng;

namespace {
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::useVirtual(1000);
        tween::cancelAll();
        timer::cancelAll();
        obj = display::newRect(nullptr, 0, 0, 10, 10);
        obj->x = 0;
        obj->y = 0;
    }
    void TearDown() override {
        tween::cancelAll();
        timer::cancelAll();
        display::clearStage();
    }
    // Advance the clock and step both, as a frame does.
    void at(double ms) {
        // The clock moves first, so both steps see the new time; timer callbacks run before the
        // tweens of that frame.
        clock::advance(ms);
        timer::step(clock::nowMs());
        tween::step(clock::nowMs());
    }
    // Not the only owner: a running tween holds its target too, so a test may reset this pointer.
    RectPtr obj;
};
}  // namespace

TEST(Easing, Midpoints) {
    struct Case {
        tween::Easing e;
        double t, v;
    } cases[] = {
        {tween::Easing::Linear, 0.5, 0.5},  {tween::Easing::InQuad, 0.5, 0.25},  {tween::Easing::OutQuad, 0.5, 0.75},
        {tween::Easing::InOutQuad, 0.5, 0.5}, {tween::Easing::InOutQuad, 0.25, 0.125},
        {tween::Easing::InOutQuad, 0.75, 0.875}, {tween::Easing::OutQuad, 1, 1}, {tween::Easing::InQuad, 0, 0},
    };
    // InOutQuad mirrors its halves: at 0.25 it gives 2 * 0.0625 = 0.125, at 0.75 it gives 1 -
    // 0.125 = 0.875.
    for (const auto& c : cases) EXPECT_NEAR(tween::ease(c.e, c.t), c.v, 1e-12) << int(c.e) << " " << c.t;
}

TEST_F(TweenTest, ReachesEndExactlyThenCompletesOnce) {
    int completions = 0;
    double xAtCompletion = -1;
    tween::Options o;
    // The steps below reach 66.65 ms (half), 132.65 (just short) and 133.65 (past the end), where
    // x must be exactly 100 and not overshoot.
    o.time = 133.3;
    o.easing = tween::Easing::InOutQuad;
    o.onComplete = [&] {
        ++completions;
        // Read inside the callback to show that the end values are written before it runs.
        xAtCompletion = obj->x;
    };
    auto h = tween::to(obj, {.x = 100.0, .alpha = 0.25}, o);
    EXPECT_TRUE(tween::isRunning(h));
    at(66.65);
    EXPECT_NEAR(obj->x, 50.0, 1e-9);
    EXPECT_EQ(completions, 0);
    at(66.0);
    EXPECT_LT(obj->x, 100.0);
    at(1.0);
    EXPECT_EQ(obj->x, 100.0);
    EXPECT_EQ(obj->alpha, 0.25);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(xAtCompletion, 100.0);
    EXPECT_FALSE(tween::isRunning(h));
    at(100);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tween::count(), 0u);
}

TEST_F(TweenTest, DelayTakesStartValuesWhenItStarts) {
    tween::Options o;
    o.time = 100;
    o.delay = 100;
    tween::to(obj, {.x = 200.0}, o);
    obj->x = 50;  // changed during the delay: the tween starts from here
    at(50);
    EXPECT_EQ(obj->x, 50);
    at(50);  // exactly at the start
    EXPECT_EQ(obj->x, 50);
    // Halfway from 50 to 200 is 125; a start value taken at creation would give 100.
    at(50);
    EXPECT_NEAR(obj->x, 125, 1e-9);
    at(50);
    EXPECT_EQ(obj->x, 200);
}

TEST_F(TweenTest, DeltaAddsToTheStart) {
    obj->x = 30;
    obj->y = 10;
    tween::Options o;
    o.time = 500;
    o.delta = true;
    // With delta the values are offsets: x ends at 30 - 480 = -450, y at 10 + 5 = 15.
    tween::to(obj, {.x = -480.0, .y = 5.0}, o);
    at(250);
    EXPECT_NEAR(obj->x, 30 - 240, 1e-9);
    at(250);
    EXPECT_EQ(obj->x, -450);
    EXPECT_EQ(obj->y, 15);
}

TEST_F(TweenTest, CancelStopsWithoutCompletion) {
    bool done = false;
    tween::Options o;
    o.time = 100;
    o.onComplete = [&] { done = true; };
    auto h = tween::to(obj, {.x = 100.0}, o);
    at(50);
    tween::cancel(h);
    // Cancelling leaves x where the last step put it, neither reset nor moved to the end.
    double x = obj->x;
    at(100);
    EXPECT_EQ(obj->x, x);
    EXPECT_FALSE(done);
    // cancelAll ends every tween; a zero-length tween ends at the next step.
    tween::Options z;
    z.time = 0;
    tween::to(obj, {.yScale = -1.0}, z);
    at(0);
    EXPECT_EQ(obj->yScale, -1);
}

TEST_F(TweenTest, SamePropertyLastMadeWinsOthersRunTogether) {
    tween::Options o;
    o.time = 100;
    tween::to(obj, {.x = 100.0, .y = 100.0}, o);
    // Takes over x only; the first tween goes on moving y to its end.
    tween::to(obj, {.x = -100.0}, o);
    at(50);
    EXPECT_NEAR(obj->x, -50, 1e-9);
    EXPECT_NEAR(obj->y, 50, 1e-9);
    at(50);
    EXPECT_EQ(obj->x, -100);
    EXPECT_EQ(obj->y, 100);
}

TEST_F(TweenTest, KeepsItsTargetAlive) {
    bool done = false;
    std::weak_ptr<DisplayObject> weak = obj;
    tween::Options o;
    o.time = 100;
    o.onComplete = [&] { done = true; };
    tween::to(obj, {.alpha = 0.0}, o);
    // With the stage's and the fixture's references gone, the tween is what keeps the object
    // alive.
    obj->removeSelf();
    obj.reset();
    EXPECT_FALSE(weak.expired());
    at(100);
    EXPECT_TRUE(done);
    EXPECT_TRUE(weak.expired());  // released once it ended
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    tween::Options second;
    second.time = 100;
    tween::Options first;
    first.time = 100;
    // Runs during the step at 100 ms and starts from x = 100; since 50 ms later x is 50, its time
    // counts from that frame.
    first.onComplete = [&] { tween::to(obj, {.x = 0.0}, second); };
    tween::to(obj, {.x = 100.0}, first);
    at(100);
    EXPECT_EQ(obj->x, 100);
    at(50);
    EXPECT_NEAR(obj->x, 50, 1e-9);
    at(50);
    EXPECT_EQ(obj->x, 0);
}

TEST_F(TweenTest, TimersFireInDueOrderTiesByCreation) {
    std::vector<std::string> fired;
    timer::after(30, [&] { fired.push_back("c30"); });
    timer::after(10, [&] { fired.push_back("a10"); });
    timer::after(10, [&] { fired.push_back("b10"); });
    auto cancelled = timer::after(5, [&] { fired.push_back("x"); });
    timer::after(100, [&] { fired.push_back("late"); });
    timer::cancel(cancelled);
    EXPECT_FALSE(timer::isPending(cancelled));
    at(50);
    EXPECT_EQ(fired, (std::vector<std::string>{"a10", "b10", "c30"}));
    // 99 ms in all, one short of the last timer's due time.
    at(49);
    EXPECT_EQ(fired.size(), 3u);
    at(1);
    EXPECT_EQ(fired.back(), "late");
}

TEST_F(TweenTest, TimerMadeInACallbackWaitsForTheNextFrame) {
    int blinks = 0;
    // Captures itself by reference, so it must outlive the timers that hold a copy.
    std::function<void()> blink = [&] {
        ++blinks;
        if (blinks < 5) timer::after(0, blink);  // re-armed from inside its own callback
    };
    timer::after(1000.0 / 30.0, blink);
    at(1000);  // a long frame still fires it only once
    EXPECT_EQ(blinks, 1);
    at(1);
    EXPECT_EQ(blinks, 2);
    at(1);
    at(1);
    at(1);
    // The fifth blink came in the step before and armed nothing, so this one adds none.
    at(1);
    EXPECT_EQ(blinks, 5);
    // A callback may cancel a timer due in the same pass.
    timer::Handle second = 0;
    bool secondFired = false;
    // Captured by reference because the handle is assigned only on the next line; being made
    // first, this timer fires first.
    timer::after(10, [&] { timer::cancel(second); });
    second = timer::after(10, [&] { secondFired = true; });
    at(10);
    EXPECT_FALSE(secondFired);
}
