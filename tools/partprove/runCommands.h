#pragma once
// The prover's commands over whole runs (see runs.h): their witnesses in
// WITNESSES/runs/, checked or searched anew, written as the game's input
// scripts, and replayed in the game itself.
#include <string>
#include <vector>

#include "sim.h"

namespace prove {

struct RunArgs {
    std::string resources, witnesses, only, game, script;
    bool update = false;
    int frameOffset = 0;
    bool lenient = false;  // report short respawns without failing
    // The game's virtual clock starts a witness is replayed at (frames after
    // its own start): a player's clock is never the prover's to the frame.
    std::vector<int> clockStarts = {0, 1, 30, 60};
};

// --runs: every run replayed from its witness, searched where the witness is
// missing or stale (--update writes them; it reads the level's first frame
// from the game, --game BINARY). 1 when a run has no way through; a stale or
// missing witness is only reported.
int checkRuns(const RunArgs& a);
// --list-runs: the names of every run, one a line.
int listRuns();
// --run-script NAME: the witness as a `kivexe --input` script, frames moved
// by the offset.
int runScript(const RunArgs& a);
// --replay-runs: each witness played in the game headless (--game BINARY):
// a story level must reach its results panel, an endless mode its distance,
// both without a death.
int replayRuns(const RunArgs& a);

// The game's touches for the inputs, frames moved by offset; first, when
// skip is given, a tap on the story's skip button in that frame.
void writeTouchScript(const std::string& path, const Inputs& in, int offset, const std::string& title, int skip = 0);

}  // namespace prove
