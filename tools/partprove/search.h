#pragma once
// The search for a winning input: breadth first over frames, one layer per
// frame, every live state tried with each input that can matter, states that
// play the same merged by a hash of her movement state.
#include "sim.h"

namespace prove {

struct SearchResult {
    bool found = false;
    Inputs inputs;
    long states = 0;      // states stepped
    int frames = 0;       // frames searched
    double furthestX = 0; // the furthest she got, for a failed search
    double partEnd = 0;
};
// Inputs one finger can give: a press only while the jump is not held, a
// release only while it is (the game's touch script works so).
bool oneFinger(const Inputs& in);

// stateBudget 0: four times the beam for every frame of the run.
SearchResult search(const Variant& v, long stateBudget = 0, size_t beam = 2000);
// The same from where the given inputs have brought her at fromFrame, up to
// frame limit; a win holds the given inputs followed by the new ones, and
// frames is the frame she wins in.
// A full layer keeps the states furthest on and a sample of the rest, or
// (evenSpread) an even spread of the layer in the order it was stepped.
SearchResult searchFrom(const Variant& v, const Inputs& prefix, int fromFrame, int limit, long stateBudget = 0,
                        size_t beam = 2000, bool evenSpread = false);

// How forgiving a win is: every input shifted on its own, earlier and
// later; per input the run of neighbouring shifts that still win, counted up
// to kMaxWindow frames (or up to cap: what is past it is not counted). The
// margin is the narrowest such window over all inputs (frames); none needed
// gives -1, and a win that does not hold on this variant's clock 0.
constexpr int kWidestWindow = 8;
constexpr int kMaxWindow = 2 * kWidestWindow + 1;
struct Margin {
    int frames = -1;
    int tightestInput = -1;
};
Margin margin(const Variant& v, const Inputs& in, int cap = kMaxWindow);
// The narrowest over the exact clock and the jittered ones (kJitterSeeds);
// clock, when given, is set to the clock of the narrowest (0: exact).
Margin marginOverClocks(const Variant& v, const Inputs& in, int cap = kMaxWindow, int* clock = nullptr);
// The win with each input moved to the middle of its window, one input
// after another, so that a clock a little off still finds it inside.
// Inputs before fromFrame stay where they are.
Inputs centred(const Variant& v, Inputs in, int fromFrame = 0);
// The same over every clock: each input moved, between its neighbours, to
// the middle of the longest run of frames where the win holds on the most
// clocks (the exact clock always among them), for a win the exact clock
// keeps and a jittered one loses.
Inputs centredOverClocks(const Variant& v, Inputs in);
// The same over the given clocks (the first is the one the win must keep),
// each play limit frames long; inputs before fromFrame stay where they are.
Inputs centredOver(const std::vector<Variant>& clocks, Inputs in, int limit, int fromFrame = 0);

}  // namespace prove
