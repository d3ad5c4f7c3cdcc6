#include "runCommands.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "floors.h"
#include "runs.h"
#include "search.h"
#include "services/achievementManager.h"

extern FILE* reportOut;

namespace fs = std::filesystem;

namespace prove {

namespace {

constexpr double kDistance = 10000;
// The level's first frames in which the game must step her as the prover does.
constexpr int kEarlyFrames = 30;
// Seeds tried for an endless mode until one draws parts the prover can run.
constexpr uint64_t kSeedsTried = 200;

struct RunWitness {
    bool present = false;
    std::string mode;
    int level = 0;
    uint64_t seed = 0;
    double distance = 0, arena = 0;
    std::vector<std::string> parts;
    std::string content;
    std::string inputs = "-";
    int frames = 0;
    int start = 0, skip = 0;
    double step = FIRST_LEVEL_DT;
};

fs::path witnessPath(const RunArgs& a, const std::string& name) { return fs::path(a.witnesses) / "runs" / (name + ".txt"); }

RunWitness readRunWitness(const fs::path& p) {
    RunWitness w;
    std::ifstream in(p);
    if (!in) return w;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "run") {
            ls >> w.mode;
            std::string k;
            while (ls >> k) {
                if (k == "level") ls >> w.level;
                else if (k == "seed") ls >> w.seed;
                else if (k == "distance") ls >> w.distance;
                else if (k == "arena") ls >> w.arena;
            }
            w.present = true;
        } else if (key == "parts") {
            std::string list;
            ls >> list;
            std::stringstream ss(list);
            for (std::string p; std::getline(ss, p, ',');) w.parts.push_back(p);
        } else if (key == "content") {
            ls >> w.content;
        } else if (key == "frames") {
            ls >> w.frames;
        } else if (key == "start") {
            ls >> w.start;
        } else if (key == "skip") {
            ls >> w.skip;
        } else if (key == "step") {
            ls >> w.step;
        } else if (key == "inputs") {
            std::getline(ls, w.inputs);
            if (!w.inputs.empty() && w.inputs[0] == ' ') w.inputs.erase(0, 1);
        }
    }
    return w;
}

void writeRunWitness(const fs::path& p, const Run& r, const std::string& content, const RunSolution& s) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p);
    if (r.mode == "modeStory" && r.arenaX > 0)
        out << "# partprove run witness: story level " << r.level << " from its start to its boss arena\n";
    else if (r.mode == "modeStory")
        out << "# partprove run witness: story level " << r.level << " from its start to its results panel\n";
    else
        out << "# partprove run witness: " << r.mode << " over " << r.distance << " units of the parts seed "
            << r.seed << " draws\n";
    out << "# (frames from the level's first frame, which is the game's frame `start`; J press, R release,\n"
        << "# S switch; - no input). Regenerate: tools/partprove/runs.sh BUILD_DIR\n";
    out << "run " << r.mode;
    if (r.mode != "modeStory") out << " seed " << r.seed << " distance " << r.distance;
    else if (r.arenaX > 0) out << " level " << r.level << " arena " << r.arenaX;
    else out << " level " << r.level;
    out << "\nparts ";
    for (size_t i = 0; i < r.parts.size(); ++i) out << (i ? "," : "") << r.parts[i];
    char step[32];
    std::snprintf(step, sizeof step, "%.17g", r.firstStep);
    out << "\ncontent " << content << "\nstart " << r.startFrame << "\nskip " << r.skipFrame << "\nstep " << step
        << "\nframes " << s.frames << "\ninputs " << formatInputs(s.inputs) << "\n";
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

std::vector<nlohmann::json> traceEvents(const fs::path& p) {
    std::vector<nlohmann::json> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded()) out.push_back(std::move(e));
    }
    return out;
}

// The game itself, headless, asked for the run's level, in a scratch folder.
// A small surface keeps the drawing cheap; 3:2 as the prover plays it.
class Game {
public:
    // The game reads the resources the prover reads.
    Game(std::string binary, std::string resources)
        : binary_(std::move(binary)), resources_(std::move(resources)), dir_(fs::temp_directory_path() / ("kivexe_runs_" + std::to_string(::getpid()))) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(dir_);
    }
    ~Game() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path file(const std::string& name) const { return dir_ / name; }
    // Returns the trace's events (none when the game did not run).
    std::vector<nlohmann::json> run(const std::string& mode, int level, uint64_t seed, int frames,
                                    const std::string& script = "", int clockStart = 0) {
        std::error_code ec;
        fs::remove_all(dir_ / "docs", ec);
        fs::remove(dir_ / "trace.jsonl", ec);
        std::string request = "--request level " + mode + (mode == "modeStory" ? " " + std::to_string(level) : "");
        std::string cmd = binary_ + " --headless --size 96x64 --resources " + resources_ + " --documents " +
                          (dir_ / "docs").string() +
                          " --seed " + std::to_string(seed) + " --clock-start " + std::to_string(clockStart) +
                          " --frames " + std::to_string(frames) + " --trace " +
                          (dir_ / "trace.jsonl").string() + (script.empty() ? "" : " --input " + script) + " " +
                          request + " > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return {};
        return traceEvents(dir_ / "trace.jsonl");
    }
    // Where the level begins in the game: the frame of its first update
    // (the first with her on the move), the step of that frame and, when a
    // story opens the level, the frame its skip button is tapped in.
    struct Start {
        int frame = 0, skip = 0;
        double step = 0;
    };
    std::optional<Start> levelStart(const std::string& mode, int level, uint64_t seed, std::string& why) {
        Start s;
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::string script;
            if (s.skip) {
                script = file("skip.txt").string();
                writeTouchScript(script, {}, 0, "the story's skip button", s.skip);
            }
            for (const auto& e : run(mode, level, seed, 300 + s.skip, script)) {
                if (e.value("ev", "") != "state" || !e.contains("x")) continue;
                const double x = e["x"].get<double>();
                if (x == 170 && e.value("levelState", "") == "story" && !s.skip) {
                    // A story holds her: skip it, as a player may.
                    s.skip = e.value("frame", 0) + 5;
                    break;
                }
                if (x == 170) continue;
                s.frame = e.value("frame", 0);
                const double measured = (x - 170) / (5.5 * 60);
                // The game steps by the time since the last frame: its
                // longest (the cap) after a load, or, after a story held the
                // level, one frame step of the clock, which is a sixtieth
                // only to the last bits: the prover then steps by the clock's
                // own difference too (a first step of 0).
                if (std::fabs(measured - FIRST_LEVEL_DT) < 1e-6) s.step = FIRST_LEVEL_DT;
                else if (std::fabs(measured - DT) < 1e-6) s.step = CLOCK_STEP;
                else {
                    why = "the level starts her at x " + std::to_string(x) + ", not as the prover starts her";
                    return std::nullopt;
                }
                return s;
            }
        }
        why = "the level never started";
        return std::nullopt;
    }

private:
    std::string binary_, resources_;
    fs::path dir_;
};

bool replayOne(Game& game, const RunArgs& a, const std::string& name);

// Her time to react in a whole run: from the level's start with no input
// (45 frames; 30 in "Random - Insane"), and in a story level from every
// checkpoint the win takes, in each colour she can hold there, with the
// parts after it as the level reads them. The endless modes have no
// checkpoints. Reports each short one; false when there is one.
bool fairRun(const Run& r, const Inputs& win) {
    const Variant v = r.variant();
    const int start = r.mode == "modeRandomInsane" ? kInsaneGraceFrames : kGraceFrames;
    bool fair = true;
    if (const int alive = framesAlive(v, std::nullopt, start); alive < start) {
        std::fprintf(reportOut, "%-18s   UNFAIR: from the level's start she dies %d frames in with no input (%d at least)\n",
                     r.name.c_str(), alive, start);
        fair = false;
    }
    if (r.mode != "modeStory") return fair;
    for (const Respawn& at : respawns(v, win)) {
        const int alive = framesAlive(v, at, kGraceFrames);
        if (alive >= kGraceFrames) continue;
        std::fprintf(reportOut,
                     "%-18s   UNFAIR: from the checkpoint at x %.0f of the level in %s she dies %d frames after the "
                     "respawn (%d at least)\n",
                     r.name.c_str(), at.at.x, at.colour.c_str(), alive, kGraceFrames);
        fair = false;
    }
    return fair;
}

// The runs the modes can be asked for, each with its witness (if any).
struct Planned {
    Run run;
    RunWitness witness;
};
std::vector<Planned> plannedRuns(const RunArgs& a) {
    std::vector<Planned> out;
    for (int n : storyRunLevels()) {
        Run r = storyRun(n);
        if (!a.only.empty() && a.only != r.name) continue;
        out.push_back({r, readRunWitness(witnessPath(a, r.name))});
    }
    for (const std::string& m : endlessModes()) {
        if (!a.only.empty() && a.only != m) continue;
        RunWitness w = readRunWitness(witnessPath(a, m));
        out.push_back({endlessRun(m, w.present ? w.seed : 1, w.present ? w.distance : kDistance), w});
    }
    return out;
}

}  // namespace

int checkRuns(const RunArgs& a) {
    if (a.update && a.game.empty()) {
        std::fprintf(stderr, "partprove: --runs --update needs --game BINARY (the level's first frame is read from it)\n");
        return 2;
    }
    std::vector<Planned> runs = plannedRuns(a);
    if (runs.empty()) {
        std::fprintf(stderr, "partprove: no run named %s\n", a.only.c_str());
        return 2;
    }
    std::optional<Game> game;
    if (!a.game.empty()) game.emplace(a.game, a.resources);
    int replayed = 0, searched = 0, notYet = 0, failed = 0, stale = 0;
    for (Planned& pl : runs) {
        Run& r = pl.run;
        const fs::path wpath = witnessPath(a, r.name);
        std::vector<std::string> unprov = notProvable(r);
        // An endless mode may take another seed, whose parts the prover can run.
        const bool endless = r.mode != "modeStory";
        if (endless && !unprov.empty() && a.update)
            for (uint64_t s = 1; s <= kSeedsTried && !unprov.empty(); ++s) {
                Run other = endlessRun(r.mode, s, kDistance);
                if (notProvable(other).empty()) {
                    r = other;
                    unprov.clear();
                }
            }
        if (!unprov.empty()) {
            ++notYet;
            std::fprintf(reportOut, "%-18s not provable yet (%s)\n", r.name.c_str(), joined(unprov).c_str());
            if (a.update && pl.witness.present) {
                fs::remove(wpath);
                std::fprintf(reportOut, "%-18s   its old witness removed\n", "");
            }
            continue;
        }
        RunWitness& w = pl.witness;
        r.startFrame = w.present ? w.start : 1;
        r.skipFrame = w.skip;
        r.firstStep = w.step;
        if (game) {
            std::string why;
            auto start = game->levelStart(r.mode, r.level, r.seed, why);
            if (!start) {
                ++failed;
                std::fprintf(reportOut, "%-18s FAILED: %s\n", r.name.c_str(), why.c_str());
                continue;
            }
            r.startFrame = start->frame;
            r.skipFrame = start->skip;
            r.firstStep = start->step;
        }
        const std::string content = runContent(r);
        Variant v = r.variant();
        // A witness of the same parts whose content changed (a checkpoint
        // moved, say) is tried as it is before anything is searched.
        const bool same = w.present && w.parts == r.parts && w.start == r.startFrame && w.skip == r.skipFrame &&
                          w.step == r.firstStep;
        if (same && w.content != content && a.update)
            if (auto in = parseInputs(w.inputs); in && oneFinger(*in)) {
                Outcome o = play(v, *in, frameLimit(v));
                if (o.won) {
                    RunSolution kept;
                    kept.found = true;
                    kept.inputs = *in;
                    kept.frames = o.frames;
                    writeRunWitness(wpath, r, content, kept);
                    pl.witness = readRunWitness(wpath);
                }
            }
        if (same && pl.witness.content == content) {
            auto in = parseInputs(w.inputs);
            if (in && oneFinger(*in)) {
                Outcome o = play(v, *in, frameLimit(v));
                // A win the game does not repeat at every clock start is searched again.
                const bool kept = o.won && (!a.update || replayOne(*game, a, r.name));
                if (o.won && !kept)
                    std::fprintf(reportOut, "%-18s   the game does not play it as the prover does: searched again\n", "");
                if (kept) {
                    ++replayed;
                    std::fprintf(reportOut, "%-18s replayed: %zu parts, %zu inputs, through at frame %d\n",
                                 r.name.c_str(), r.parts.size(), in->size(), o.frames);
                    if (!fairRun(r, *in) && !a.lenient) ++failed;
                    continue;
                }
            }
        }
        if (!a.update) {
            ++stale;
            std::fprintf(reportOut, "%-18s %s: regenerate the run witnesses\n", r.name.c_str(),
                         w.present ? "witness stale or no longer wins" : "no witness");
            continue;
        }
        // An endless mode whose seed leaves no way through tries the next seeds.
        // The old witness keeps the parts it still gets her past.
        RunSolution s = solveRun(r, w.present && w.parts == r.parts ? parseInputs(w.inputs).value_or(Inputs{}) : Inputs{});
        for (uint64_t seed = r.seed + 1; endless && !s.found && seed <= r.seed + 5; ++seed) {
            Run other = endlessRun(r.mode, seed, kDistance);
            other.startFrame = r.startFrame;
            other.skipFrame = r.skipFrame;
            other.firstStep = r.firstStep;
            if (!notProvable(other).empty()) continue;
            RunSolution t = solveRun(other);
            if (t.found) {
                r = other;
                s = t;
            }
        }
        if (!s.found) {
            ++failed;
            // A witness of other parts would only mislead the replays.
            if (w.present) fs::remove(wpath);
            std::fprintf(reportOut, "%-18s FAILED: no way past entry %d (%s) after %ld states\n", r.name.c_str(),
                         s.stuckAt, s.stuckAt >= 0 ? r.parts[static_cast<size_t>(s.stuckAt)].c_str() : "?",
                         s.states);
            continue;
        }
        writeRunWitness(wpath, r, runContent(r), s);
        // The game must play it as the prover does; one it does not is kept
        // from the suite.
        if (!replayOne(*game, a, r.name)) {
            ++failed;
            fs::remove(wpath);
            std::fprintf(reportOut, "%-18s   the game does not play it as the prover does: witness not kept\n", "");
            continue;
        }
        ++searched;
        std::fprintf(reportOut, "%-18s searched: %zu parts, %zu inputs, through at frame %d (%ld states)%s\n",
                     r.name.c_str(), r.parts.size(), s.inputs.size(), s.frames, s.states,
                     endless ? (", seed " + std::to_string(r.seed)).c_str() : "");
        if (!fairRun(r, s.inputs) && !a.lenient) ++failed;
    }
    std::fprintf(reportOut, "partprove runs: %d replayed, %d searched, %d not provable yet, %d stale, %d failed\n",
                 replayed, searched, notYet, stale, failed);
    return failed ? 1 : 0;
}

int listRuns() {
    for (int n : storyRunLevels()) std::fprintf(reportOut, "story%d\n", n);
    for (const std::string& m : endlessModes()) std::fprintf(reportOut, "%s\n", m.c_str());
    return 0;
}

void writeTouchScript(const std::string& path, const Inputs& in, int offset, const std::string& title, int skip) {
    std::ofstream out(path);
    out << "# partprove: the winning input for " << title << "\n";
    // A switch is a tap of finger 9, the skip button finger 20: a jump's
    // finger is never one of them, or a switch tapped while the jump is held
    // would lift the jump's finger.
    constexpr int kSwitchFinger = 9, kSkipFinger = 20;
    auto nextFinger = [&](int t) {
        do ++t;
        while (t == kSwitchFinger || t == kSkipFinger);
        return t;
    };
    // The skip button, at the upper right.
    if (skip > 0)
        out << skip << " touch began 470 10 " << kSkipFinger << "\n" << skip << " touch ended 470 10 " << kSkipFinger << "\n";
    int touch = 1;
    bool down = false;
    for (const Input& i : in) {
        const long f = i.frame + offset;
        if (i.act == Act::Switch) {
            out << f << " touch began 120 220 " << kSwitchFinger << "\n"
                << f << " touch ended 120 220 " << kSwitchFinger << "\n";
        } else if (i.act == Act::Press) {
            // A new finger on the jump half for every press.
            if (down) out << f << " touch ended 360 220 " << touch << "\n", touch = nextFinger(touch);
            out << f << " touch began 360 220 " << touch << "\n";
            down = true;
        } else if (down) {
            out << f << " touch ended 360 220 " << touch << "\n";
            touch = nextFinger(touch);
            down = false;
        }
    }
}

int runScript(const RunArgs& a) {
    RunWitness w = readRunWitness(witnessPath(a, a.only));
    auto in = parseInputs(w.inputs);
    if (!w.present || !in || a.script.empty()) {
        std::fprintf(stderr, "partprove: no run witness %s (or no --script FILE)\n", a.only.c_str());
        return 2;
    }
    // The skip tap keeps its place before the level's first frame.
    writeTouchScript(a.script, *in, a.frameOffset, a.only, w.skip ? w.skip + a.frameOffset - w.start : 0);
    return 0;
}

namespace {
bool replayAt(Game& game, const RunArgs& a, const std::string& name, int clockStart);

// One witness played in the game, with the game's clock started at each of
// the clock starts asked for: true when she reaches the level's end every time.
bool replayOne(Game& game, const RunArgs& a, const std::string& name) {
    for (int clockStart : a.clockStarts)
        if (!replayAt(game, a, name, clockStart)) return false;
    return true;
}

bool replayAt(Game& game, const RunArgs& a, const std::string& name, int clockStart) {
    RunWitness w = readRunWitness(witnessPath(a, name));
    auto in = parseInputs(w.inputs);
    if (!w.present || !in) {
        std::fprintf(reportOut, "%-18s FAILED: no run witness\n", name.c_str());
        return false;
    }
    std::string why;
    auto start = game.levelStart(w.mode, w.level, w.seed, why);
    if (!start) {
        std::fprintf(reportOut, "%-18s FAILED: %s\n", name.c_str(), why.c_str());
        return false;
    }
    const std::string script = game.file("script.txt").string();
    writeTouchScript(script, *in, start->frame, name, start->skip);
    // Where the prover has her in the level's first frames, up to her first
    // input, on the same clock: the game must step her to the very same x,
    // to the last bit.
    std::vector<double> early;
    {
        Run r;
        r.mode = w.mode;
        r.level = w.level;
        r.parts = w.parts;
        // The game's clock started later reads later in the level's first frame too.
        r.startFrame = start->frame + clockStart;
        r.skipFrame = start->skip;
        r.firstStep = start->step;
        const int frames = std::min(kEarlyFrames, in->empty() ? kEarlyFrames : in->front().frame);
        for (const auto& [x, y] : play(r.variant(), {}, frames, true).path) early.push_back(x);
    }
    std::string died, reached, drawn, apart;
    double furthest = 0;
    int reachedAt = 0;
    int frames = start->frame + w.frames + 180;
    // Level 50 opens comm dialogue 3 first: once its frame is known, a
    // second run taps through its lines (on the switch half: her colour
    // means nothing on the flat ground that holds her) to the end story.
    // A challenge level's run keeps its rule: the level's end unlocks it.
    const std::string challenge = w.mode == "modeStory" ? achievementManager::challengeId(w.level) : "";
    bool challengeMet = false;
    for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) {
        if (w.level != 50 || reached != "comm dialogue 3") break;
        std::ofstream taps(script, std::ios::app);
        for (int t = 0; t < 150; ++t) {
            const int f = reachedAt + 30 + 12 * t;
            taps << f << " touch began 120 160 30\n" << f + 1 << " touch ended 120 160 30\n";
        }
        frames = reachedAt + 30 + 12 * 150 + 240;
        died.clear(), reached.clear(), drawn.clear();
        furthest = 0;
    }
    size_t parts = 0;
    bool commSeen = false;
    for (const auto& e : game.run(w.mode, w.level, w.seed, frames, script, clockStart)) {
        const std::string ev = e.value("ev", "");
        // The game must read the very parts the witness was found over.
        if (ev == "part" && parts < w.parts.size() && drawn.empty() && died.empty()) {
            const std::string n = e.value("name", "");
            // A loop part repeats while a panel or a dialogue holds her;
            // the prover reads it once.
            if (parts > 0 && n == w.parts[parts - 1] && n == "maps/nextLevelLoop.map") continue;
            if (n != w.parts[parts])
                drawn = "the game read " + n + " where the witness has " + w.parts[parts];
            ++parts;
        }
        if (!challenge.empty() && e.value("id", "") == challenge) challengeMet = true;
        if (!reached.empty()) break;
        if (ev == "death" && died.empty())
            died = "death at x " + std::to_string(static_cast<int>(e.value("x", 0.0))) + " in frame " +
                   std::to_string(e.value("frame", 0));
        if (ev == "state" && e.contains("x")) {
            const double x = e["x"].get<double>();
            furthest = std::max(furthest, x);
            const long i = e.value("frame", 0L) - start->frame;
            if (apart.empty() && i >= 0 && i < static_cast<long>(early.size()) && x != early[static_cast<size_t>(i)]) {
                char text[160];
                std::snprintf(text, sizeof text, "in the level's frame %ld the game has her at x %.17g, the prover at %.17g",
                              i, x, early[static_cast<size_t>(i)]);
                apart = text;
            }
        }
        if (!died.empty()) continue;
        if (w.mode == "modeStory") {
            // A level ends with its results panel; level 30 with its end
            // story instead, level 50 with comm dialogue 3 before its own.
            if (ev == "results" && e.value("level", -1) == w.level) reached = "results panel";
            // A boss level: on her feet in the arena, where the fight begins.
            if (w.arena > 0 && ev == "state" && e.contains("heroine") && furthest > w.arena + 40 &&
                e["heroine"].value("state", "") == "run")
                reached = "boss arena";
            if (w.level == 30 && ev == "story.start") reached = "end story";
            if (w.level == 50 && ev == "comm" && e.value("index", 0) == 3) {
                commSeen = true;
                if (pass == 0) reached = "comm dialogue 3";
            }
            if (w.level == 50 && pass == 1 && commSeen && ev == "story.start")
                reached = "end story after comm dialogue 3";
        } else if (furthest >= 170 + w.distance) {
            reached = std::to_string(static_cast<int>(w.distance)) + " units";
        }
        if (!reached.empty()) reachedAt = e.value("frame", 0);
    }
    }
    if (!drawn.empty()) died = drawn;
    if (!apart.empty()) died = apart;
    if (died.empty() && !reached.empty() && !challenge.empty() && !challengeMet)
        died = "the level ended without " + challenge + ", its challenge broken";
    if (died.empty() && !reached.empty()) {
        std::fprintf(reportOut,
                     "%-18s reached the %s in frame %d, no death%s (%zu inputs, level from frame %d, clock started %d "
                     "frames later)\n",
                     name.c_str(), reached.c_str(), reachedAt, challenge.empty() ? "" : (", " + challenge).c_str(),
                     in->size(), start->frame, clockStart);
        return true;
    }
    {
        std::string note = start->frame != w.start ? "; the level now starts in frame " + std::to_string(start->frame) +
                                                   ", the witness was made for " + std::to_string(w.start) +
                                                   ": regenerate the run witnesses"
                                             : "";
        std::fprintf(reportOut, "%-18s FAILED: %s (furthest x %.0f, clock started %d frames later)%s\n", name.c_str(),
                     died.empty() ? "never reached the level's end" : died.c_str(), furthest, clockStart, note.c_str());
    }
    return false;
}
}  // namespace

int replayRuns(const RunArgs& a) {
    if (a.game.empty()) {
        std::fprintf(stderr, "partprove: --replay-runs needs --game BINARY\n");
        return 2;
    }
    std::vector<std::string> names;
    if (!a.only.empty()) {
        names.push_back(a.only);
    } else {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(a.witnesses) / "runs", ec))
            if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
    }
    Game game(a.game, a.resources);
    int ok = 0, bad = 0;
    for (const std::string& name : names) {
        if (replayOne(game, a, name))
            ++ok;
        else
            ++bad;
    }
    std::fprintf(reportOut, "partprove replay-runs: %d reached their end in the game, %d failed\n", ok, bad);
    return bad ? 1 : 0;
}

}  // namespace prove
