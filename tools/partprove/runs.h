#pragma once
// Whole runs as the modes stream them: a story level from its start to its
// results panel, or an endless mode's parts over a distance. The parts come
// from the game's own mode code (the endless draws from a seed, as the game
// draws them), and a win is searched part by part from where the last part
// left her, so a long level never needs one huge search.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim.h"

namespace prove {

struct Run {
    std::string name;  // "story7", "modeRandom": the witness file's name
    std::string mode;  // the mode the game is asked for
    int level = 0;     // story
    uint64_t seed = 0; // endless
    double distance = 0;  // endless: the units she must run past her start
    double arenaX = 0;    // a boss level: where its arena begins (0: none)
    std::vector<std::string> parts;  // from the level's start, suffixes kept
    int startFrame = 1;  // the game's frame (from 1) of the level's first update
    int skipFrame = 0;   // the game's frame to skip the story that opens the level (0: none)
    double firstStep = FIRST_LEVEL_DT;  // the step of that first update
    Variant variant() const;         // the whole stream, to be got through
};

// Story levels 1 to 50; a boss level's run ends where its arena begins.
std::vector<int> storyRunLevels();
Run storyRun(int level);
// The six endless modes.
const std::vector<std::string>& endlessModes();
Run endlessRun(const std::string& mode, uint64_t seed, double distance);

// What the run's parts hold that the prover does not run yet (empty: it can
// be proven), each named once.
std::vector<std::string> notProvable(const Run& run);

struct RunSolution {
    bool found = false;
    Inputs inputs;
    int frames = 0;     // the frame she is through in
    long states = 0;
    int stuckAt = -1;   // the entry no win was found past
};
// hint: an old witness of the run; the parts it still gets her past keep
// its inputs, and the search begins at the first it does not.
RunSolution solveRun(const Run& run, const Inputs& hint = {});

// The run's content: its part names and every part's map text, hashed.
std::string runContent(const Run& run);

}  // namespace prove
