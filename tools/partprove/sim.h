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
    uint64_t recordKey_ = 0;
    std::vector<std::string> unprovable_;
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

}  // namespace prove
