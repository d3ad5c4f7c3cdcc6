#pragma once
// One headless run of a part in the game's own code: the reader, the object
// factory, the objects, the collision world and the heroine, stepped at 60
// frames per second on the engine's virtual clock, as the level screen steps
// them. The part is read after a flat run-up and followed by flat ground.
// Only one Sim lives at a time (the game's modules hold one world).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "level/Character.h"
#include "level/levelObject.h"
#include "world.h"

namespace prove {

constexpr double DT = 1.0 / 60.0;
constexpr double FRAME_MS = 1000.0 / 60.0;
// The game's longest step (80 ms): the step of a level's first frame, which
// follows its loading.
constexpr double FIRST_LEVEL_DT = 0.08;
// A first step that is one frame step of the clock, as every later frame's.
constexpr double CLOCK_STEP = 0;
// A jittered clock's steps (ms), and the seeds every part is proven with too.
constexpr double kJitterMinMs = 15.7, kJitterMaxMs = 17.7;
constexpr int kJitterSeeds[] = {1, 2, 3};
// The step (ms) of a clock before the given frame (from 0): a hash of the
// seed and the frame, spread evenly over the range.
inline double clockStepMs(int jitter, int frame) {
    if (jitter <= 0) return 1000.0 / 60.0;
    uint64_t h = (static_cast<uint64_t>(jitter) << 32) ^ static_cast<uint32_t>(frame);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return kJitterMinMs + (kJitterMaxMs - kJitterMinMs) * static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

// One way the modes can draw a part.
struct Variant {
    std::string path;          // "maps/terrain/3.map"
    int mask = 0;
    bool switched = false;
    std::string colour = "blue";  // her colour as the part begins
    double aspect = 1.5;          // the device's visible area
    double scale = 1;             // her run-speed factor (0.8 in the tutorial and level 0)
    // When given, these parts are read in order from the level's start, as a
    // mode streams them (no run-up), and she must get past the last of them.
    std::vector<std::string> stream;
    // With a stream: the entry she must get past (from 0; -1 for the last).
    // The parts after it are read as the mode hands them out.
    int goal = -1;
    // The frames the game's clock has run before the first frame, one frame
    // step at a time as the game adds them (the level's loading): the time
    // windows of her jump are then measured on the very same clock values.
    int clockFrames = 0;
    // With a stream: the step of the level's first frame (the game's longest
    // after the loading; CLOCK_STEP, the clock's own difference, when a story
    // opened the level and was skipped).
    double firstStep = FIRST_LEVEL_DT;
    // A story level whose challenge the win must keep (2: never slowed by a
    // conveyor, 5: no colour switch, 12: no bomb touched, 15: no switch
    // outside a big wheel); a state that breaks it counts as a death.
    int challenge = 0;
    // When given, the part's checkpoints stand at this x (from the part's
    // left edge) instead: where a checkpoint could move to is tried so.
    std::optional<double> checkpointAt;
    // The clock's steps: 0 exact sixtieths of a second; a seed from 1 gives
    // a phone's clock, each step drawn between kJitterMinMs and kJitterMaxMs
    // from the seed and the frame (the same frame always steps alike, so a
    // search may rewind it).
    int jitter = 0;
    std::string name() const;     // the part name a mode hands out, suffixes included
    std::string label() const;    // for reports
};

// Inputs between frames: press jump, release it, switch colour.
enum class Act : char { Press = 'J', Release = 'R', Switch = 'S' };
struct Input {
    int frame = 0;  // delivered before this frame (frames count from 0)
    Act act = Act::Press;
};
using Inputs = std::vector<Input>;
std::string formatInputs(const Inputs& in);
std::optional<Inputs> parseInputs(const std::string& text);

class Sim {
public:
    explicit Sim(const Variant& v);
    ~Sim();
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    // Reads the part under test at once (to learn its records' key).
    void readPartNow();
    void apply(Act a);
    void step();

    bool dead() const;
    // She is on her feet past the part's right edge, or (in a part that stops
    // her) standing still after the stop.
    bool won() const;
    // Input counts only until a trigger hands her over to the flow
    // (results, dialogue, end story, stop, input off).
    bool inputAllowed() const;
    bool needsColour() const { return coloured_; }
    int frame() const { return frame_; }
    double partStart() const { return partStart_; }
    double partEnd() const { return partEnd_; }
    const Character& hero() const { return *hero_; }
    bool held() const { return held_; }
    // Map types in the part that the prover cannot run yet.
    const std::vector<std::string>& unprovable() const { return unprovable_; }
    // The part's records after the mask and colour steps, hashed: variants
    // with equal keys play the same.
    uint64_t recordKey() const { return recordKey_; }

    // The checkpoints of the part under test, in the order they were read,
    // and whether she has taken one (as the checkpoint sees it: her centre
    // past its centre).
    struct CheckpointBox {
        double x = 0, y = 0, width = 0, height = 0;
    };
    const std::vector<CheckpointBox>& checkpoints() const { return checkpoints_; }
    bool takes(const CheckpointBox& c) const;
    // How many of the queue's parts are read (the level reads the same ones
    // again after a respawn).
    size_t partsRead() const { return next_; }
    // A respawn at the checkpoint as the level makes one: the parts read
    // when she took it are there, nothing of them in play yet, and she
    // stands on the checkpoint's bottom edge in the colour she took it in.
    void respawnAt(const CheckpointBox& c, const std::string& colour, size_t partsRead);

    struct Snap;
    std::shared_ptr<Snap> save() const;
    void restore(const Snap& s);
    uint64_t stateHash() const;

private:
    void stream();
    void readPart(const std::string& name, bool underTest);
    size_t testedFrom_ = 1, testedTo_ = 1;  // the queue entries under test
    std::unique_ptr<Character> hero_;
    std::vector<std::unique_ptr<LevelObject>> active_;
    // Each running object's state as it came into play, to put back when the
    // search rewinds to before it came.
    std::unordered_map<const LevelObject*, std::function<void()>> born_;
    // What each running object is to a rewind, found once as it comes into play.
    struct Kind {
        LevelObject* object;
        bool trigger, keeps, tells;
    };
    static Kind kindOf(LevelObject* o);
    Kind kind(size_t n) const;
    std::vector<Kind> kinds_;
    std::vector<std::string> queue_;
    size_t next_ = 0;
    int frame_ = 0;
    double partStart_ = 0, partEnd_ = 0;
    std::optional<double> inputOffX_, stopX_;
    bool held_ = false;
    bool coloured_ = false;
    double firstStep_ = 0;    // a stream: the step of the level's first frame
    int challenge_ = 0;       // see Variant::challenge
    int jitter_ = 0;          // see Variant::jitter
    std::optional<double> checkpointAt_;  // see Variant::checkpointAt
    std::vector<Act> given_;  // inputs before the next frame, delivered in it
    uint64_t recordKey_ = 0;
    std::vector<std::string> unprovable_;
    std::vector<CheckpointBox> checkpoints_;
    std::unique_ptr<World> world_;
};

struct Outcome {
    bool won = false;
    bool died = false;
    int frames = 0;
    double x = 0;
    std::vector<std::pair<double, double>> path;  // her centre, every frame
};
// A straight run with these inputs from a fresh world.
Outcome play(const Variant& v, const Inputs& in, int maxFrames, bool keepPath = false);
int frameLimit(const Variant& v);

// Her time to react after a respawn: from a checkpoint of the variant's part
// (or, with none, from the level's start) with no input, the frames she
// lives, counted up to need.
struct Respawn {
    Sim::CheckpointBox at;
    double partStart = 0;  // where the part begins, for reports
    std::string colour;
    size_t partsRead = 0;
};
int framesAlive(const Variant& v, const std::optional<Respawn>& from, int need);
// The same, the fewest over the exact clock and the jittered ones: a
// respawn that leaves her just enough time on one clock may not on a
// player's.
int framesAliveOverClocks(const Variant& v, const Respawn& from, int need);
// Every respawn the win can lead to: each checkpoint of the part in each
// colour she can hold as she takes it (the win's own colour, and the other
// when a switch shortly before keeps her alive to take it).
std::vector<Respawn> respawns(const Variant& v, const Inputs& win);
// A part's width in units (0 when it cannot be read), and the frames a run
// over that width may take at her speed, with room for walls.
double partWidth(const std::string& name);
int framesFor(double width, double scale);

}  // namespace prove
