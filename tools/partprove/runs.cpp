#include "runs.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "engine/Files.h"
#include "engine/Random.h"
#include "level/mapLoader.h"
#include "level/modeStory.h"
#include "level/modes.h"
#include "search.h"

namespace prove {

namespace {
const char* kResultsPart = "maps/nextLevelStart.map";
// She enters the first part here.
constexpr double kStartX = 170;

std::unique_ptr<ModeModule> makeEndless(const std::string& mode) {
    if (mode == "modeRandom") return makeModeRandom();
    if (mode == "modeGravity") return makeModeGravity();
    if (mode == "modeRandomHard") return makeModeRandomHard();
    if (mode == "modeSpeed") return makeModeSpeed();
    if (mode == "modeSwitch") return makeModeSwitch();
    if (mode == "modeRandomInsane") return makeModeRandomInsane();
    return nullptr;
}

uint64_t fnv(uint64_t h, const std::string& s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}
}  // namespace

Variant Run::variant() const {
    Variant v;
    v.path = parts.front();
    v.stream = parts;
    v.clockFrames = startFrame - 1;
    v.firstStep = firstStep;
    if (mode == "modeStory") v.challenge = level;
    return v;
}

std::vector<int> storyRunLevels() {
    std::vector<int> out;
    for (int n = 1; n <= 50; ++n) out.push_back(n);
    return out;
}

Run storyRun(int level) {
    Run r;
    r.name = "story" + std::to_string(level);
    r.mode = "modeStory";
    r.level = level;
    // The story mode hands out the level's start, the closing part of the
    // level before, the level's own parts, then the part with its results.
    // A boss level's fight is fought, not proven part by part: its run ends
    // where the arena begins.
    ModeStory story;
    story.init(level);
    while (auto p = story.getNextPart()) {
        if (p->rfind("maps/boss", 0) == 0) {
            for (const std::string& q : r.parts) r.arenaX += partWidth(q);
            break;
        }
        r.parts.push_back(*p);
        if (*p == kResultsPart) break;
    }
    return r;
}

const std::vector<std::string>& endlessModes() {
    static const std::vector<std::string> modes = {"modeRandom", "modeGravity", "modeRandomHard",
                                                   "modeSpeed",  "modeSwitch",  "modeRandomInsane"};
    return modes;
}

Run endlessRun(const std::string& mode, uint64_t seed, double distance) {
    Run r;
    r.name = mode;
    r.mode = mode;
    r.seed = seed;
    r.distance = distance;
    // The game seeds its generators at start-up and the mode draws its parts
    // from the content stream, whatever else is drawn in play.
    eng::rng::seed(seed);
    std::unique_ptr<ModeModule> m = makeEndless(mode);
    if (!m) return r;
    m->init(std::nullopt);
    double end = 0;
    // Enough parts that she is on her feet 10,000 units on, with a part's
    // run-out to spare.
    while (end < kStartX + distance + 200) {
        auto p = m->getNextPart();
        if (!p) break;
        r.parts.push_back(*p);
        const double w = partWidth(*p);
        if (w <= 0) break;
        end += w;
    }
    return r;
}

std::vector<std::string> notProvable(const Run& run) {
    Sim sim(run.variant());
    return sim.unprovable();
}

std::string runContent(const Run& run) {
    uint64_t h = 1469598103934665603ull;
    std::set<std::string> read;
    for (const std::string& p : run.parts) {
        h = fnv(h, p + "\n");
        const std::string path = mapLoader::splitSuffixes(p).path;
        if (!read.insert(path).second) continue;
        if (auto lines = eng::files::readLines(path, eng::files::Root::Resource))
            for (const std::string& l : *lines) h = fnv(h, l + "\n");
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

namespace {
// The variant with the game's clock started later, as the replays start it
// (the replays' first start, 0, is the variant itself).
std::vector<Variant> laterClocks(const Variant& v) {
    std::vector<Variant> out;
    for (int later : {1, 30, 60}) {
        out.push_back(v);
        out.back().clockFrames += later;
    }
    return out;
}

bool laterClocksWin(const Variant& v, const Inputs& in, int limit) {
    for (const Variant& on : laterClocks(v))
        if (!play(on, in, limit).won) return false;
    return true;
}
}  // namespace

RunSolution solveRun(const Run& run, const Inputs& hint) {
    RunSolution out;
    Variant v = run.variant();
    const int last = static_cast<int>(run.parts.size()) - 1;
    // Where each entry's search began: the inputs so far and the frame.
    struct Start {
        Inputs inputs;
        int frame = 0;
    };
    std::vector<Start> starts(run.parts.size() + 1);
    std::vector<double> widths;
    for (const std::string& p : run.parts) widths.push_back(partWidth(p));
    bool hinted = !hint.empty();
    for (int goal = 0; goal <= last; ++goal) {
        v.goal = goal;
        bool solved = false;
        if (hinted) {
            double width = 400;
            for (int i = 0; i <= goal; ++i) width += widths[static_cast<size_t>(i)];
            Outcome o = play(v, hint, framesFor(width, v.scale));
            if (o.won) {
                Inputs kept;
                for (const Input& i : hint)
                    if (i.frame < o.frames) kept.push_back(i);
                starts[static_cast<size_t>(goal) + 1] = {kept, o.frames};
                continue;
            }
            hinted = false;
        }
        // From where the last part left her, with a wider beam when the
        // first leaves no way through (the beam keeps a spread of the
        // states, and a held jump can fall between); then this part together
        // with the one, two or three before it.
        const std::pair<int, size_t> tries[] = {{0, 2000}, {0, 12000}, {1, 2000}, {2, 2000}, {3, 2000}};
        for (auto [back, beam] : tries) {
            if (solved || goal - back < 0) continue;
            const Start& s = starts[static_cast<size_t>(goal - back)];
            double width = 400;
            for (int i = goal - back; i <= goal; ++i) width += widths[static_cast<size_t>(i)];
            const int limit = s.frame + framesFor(width, v.scale);
            SearchResult r = searchFrom(v, s.inputs, s.frame, limit, 0, beam);
            out.states += r.states;
            if (!r.found) continue;
            // The search merges states that play nearly alike: the win counts
            // only once it replays exactly.
            Outcome o = play(v, r.inputs, limit);
            if (!o.won) continue;
            // And it must hold for a player's clock, started later than the
            // prover's: found at one end of their windows, the new inputs
            // move to the middle of them.
            Inputs in = r.inputs;
            if (!laterClocksWin(v, in, limit)) {
                in = centred(v, in, s.frame);
                o = play(v, in, limit);
                if (!o.won || !laterClocksWin(v, in, limit)) {
                    // Else moved where it holds at the most clock starts.
                    std::vector<Variant> clocks = laterClocks(v);
                    clocks.insert(clocks.begin(), v);
                    in = centredOver(clocks, r.inputs, limit, s.frame);
                    o = play(v, in, limit);
                    if (!o.won || !laterClocksWin(v, in, limit)) continue;
                }
            }
            starts[static_cast<size_t>(goal) + 1] = {in, o.frames};
            solved = true;
        }
        if (!solved) {
            out.stuckAt = goal;
            return out;
        }
    }
    v.goal = last;
    out.inputs = starts.back().inputs;
    Outcome whole = play(v, out.inputs, frameLimit(v));
    out.found = whole.won;
    out.frames = whole.frames;
    if (!out.found) out.stuckAt = last;
    return out;
}

}  // namespace prove
