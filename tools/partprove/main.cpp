// partprove: plays every shipped level part with the game's own code and
// proves that the heroine can get through it alive, in every way the modes
// can draw it; draws a part for review.
//
//   partprove --resources DIR --witnesses DIR --check [--write DIR] [--only PATH] [--table FILE.md] [--jobs N]
//   partprove --resources DIR --witnesses DIR --update [--only PATH] [--jobs N]
//   partprove --resources DIR --prove PATH [--mask N] [--switch] [--colour red|blue] [--aspect A] [--beam N]
//   partprove --resources DIR --witnesses DIR --view PATH --out FILE.png [--mask N] [--switch]
//   partprove --resources DIR --witnesses DIR --sheet FOLDER --out FILE.png
//   partprove --resources DIR --witnesses DIR --runs [--update] [--only story7|modeRandom]
//   partprove --resources DIR --witnesses DIR --replay-runs --game KIVEXE [--only NAME]
//   partprove --resources DIR --witnesses DIR --run-script NAME --frame-offset N --script FILE
//   partprove --resources DIR --list-runs
//
// --check replays the committed witness of every distinct variant and
// searches only where a witness is missing or no longer wins; it fails when
// a search fails. --update does the same and writes the witnesses back.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Files.h"
#include "engine/Log.h"
#include "floors.h"
#include "jobs.h"
#include "level/mapLoader.h"
#include "level/namesManager.h"
#include "runCommands.h"
#include "search.h"
#include "viewer.h"

namespace fs = std::filesystem;
using namespace prove;

FILE* reportOut = stdout;
template <class... A>
void say(const char* format, A... args) {
    std::fprintf(reportOut, format, args...);
}

namespace {

std::string hex(uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

uint64_t fnvText(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The folders whose parts the endless modes draw with a part mask.
bool endlessPool(const std::string& path) {
    std::string rel = path.substr(5);  // after "maps/"
    size_t slash = rel.find('/');
    if (slash == std::string::npos) return false;
    std::string folder = rel.substr(0, slash);
    return folder != "terrain" && folder != "story" && folder != "intro" && folder != "mode_gravity";
}

// Every way the modes can hand the part out, in every visible area and
// starting colour.
std::vector<Variant> drawnVariants(const std::string& path) {
    std::vector<int> masks = {0};
    std::vector<bool> switches = {false};
    if (endlessPool(path)) {
        masks.clear();
        for (int m = 0; m < 32; ++m) masks.push_back(m);
        if (path.find("gravity") == std::string::npos && path.find("mode_switch") == std::string::npos)
            switches.push_back(true);
    }
    std::vector<double> scales = {1};
    // The tutorial and story level 0 run at 0.8.
    if (path == "maps/startLevel.map" || path.rfind("maps/intro/", 0) == 0 || path == "maps/nextLevelLoop.map")
        scales.push_back(0.8);
    std::vector<Variant> out;
    for (int m : masks)
        for (bool sw : switches)
            for (const char* c : {"blue", "red"})
                for (double a : {1.5, 16.0 / 9.0, 4.0 / 3.0})
                    for (double s : scales) out.push_back({path, m, sw, c, a, s, {}});
    return out;
}

uint64_t variantKey(uint64_t recordKey, const Variant& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%016llx/%s/%.4f/%.3f", static_cast<unsigned long long>(recordKey),
                  v.colour.c_str(), v.aspect, v.scale);
    return fnvText(buf);
}

struct Probe {
    uint64_t recordKey = 0;
    std::vector<std::string> unprovable;
};
Probe probe(const Variant& v) {
    Sim sim(v);
    sim.readPartNow();
    return {sim.recordKey(), sim.unprovable()};
}

struct WitnessFile {
    std::string content;  // hash of the part's map text the witnesses were found for
    std::map<std::string, std::string> byKey;
};
WitnessFile readWitnesses(const fs::path& p) {
    WitnessFile w;
    std::ifstream in(p);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ws(line);
        std::string a;
        ws >> a;
        std::string rest;
        std::getline(ws, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        if (a == "content")
            w.content = rest;
        else
            w.byKey[a] = rest;
    }
    return w;
}
void writeWitnesses(const fs::path& p, const std::string& source, const WitnessFile& w) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p);
    out << "# partprove witnesses for maps/" << source << ".map: one winning input per distinct variant\n"
        << "# (frame counted from the start of the run-up; J press, R release, S switch; - no input).\n"
        << "content " << w.content << "\n";
    for (const auto& [k, in] : w.byKey) out << k << " " << in << "\n";
}

struct Args {
    std::string resources, witnesses, write, only, prove, view, out, table, sheet;
    std::string play, streamList, script, game, runScriptOf;
    int frameOffset = 0;
    int jobs = defaultJobs();  // worker processes of --check and --update
    size_t beam = 2000;  // states kept per frame of a --prove search
    bool lenient = false;  // report unfair parts without failing on them
    std::vector<int> clockStarts = {0, 1, 30, 60};  // --clock-starts: of the game's replays
    bool placeCheckpoint = false;  // where a checkpoint with a short respawn could stand instead
    bool check = false, update = false, verbose = false, runs = false, replayRuns = false, listRuns = false;
    Variant v;
};

// One part's proof: every distinct variant replayed or searched.
struct PartReport {
    int variants = 0, distinct = 0, replayed = 0, searched = 0, failed = 0;
    int centred = 0;  // replayed wins moved to the middle of their windows
    long states = 0;
    std::vector<std::string> unprovable;
    std::vector<std::string> failures;
    Margin margin;        // the narrowest over every variant and clock
    std::string tightest; // the variant and clock of that window
    int floor = 0;        // the narrowest window allowed (windowFloor)
    int inputs = 0;  // inputs of the story's way of drawing it (mask 0, blue, 3:2)
    std::vector<std::string> unfair;  // windows under the floor, respawns with too little time
};

// Whether every respawn the wins lead to leaves her time to react, and
// whether she can take the checkpoint in either colour in all of them.
struct RespawnsJudged {
    bool fair = true, bothColours = true;
};
RespawnsJudged judgeRespawns(const std::vector<std::pair<Variant, Inputs>>& wins) {
    RespawnsJudged j;
    for (const auto& [v, in] : wins) {
        std::map<double, int> colours;  // per checkpoint
        for (const Respawn& at : respawns(v, in)) {
            ++colours[at.at.x];
            if (framesAliveOverClocks(v, at, graceFloor(v)) < graceFloor(v)) return {false, false};
        }
        for (const auto& [x, n] : colours) j.bothColours = j.bothColours && n == 2;
    }
    return j;
}

// Where the part's checkpoint could stand instead so that every respawn is
// fair: the nearest x to where it stands where she can take it in either
// colour, else the nearest in one (on the 16-unit grid, inside the part,
// never within 200 past a trigger, so that no one-shot trigger fires again
// on a respawn).
std::string placeCheckpoint(const std::string& path, std::vector<std::pair<Variant, Inputs>> wins) {
    std::vector<std::pair<double, double>> triggers;  // x, width
    double at = -1;
    if (auto lines = eng::files::readLines(path, eng::files::Root::Resource))
        for (size_t i = 1; i < lines->size(); ++i)
            if (auto r = mapLoader::parseRecord((*lines)[i])) {
                if (r->type == "Trigger") triggers.push_back({r->x, r->width});
                if (r->type == "Checkpoint" && at < 0) at = r->x;
            }
    const double width = partWidth(path);
    std::vector<double> candidates;
    for (double x = 0; x + 64 <= width; x += 16) {
        bool clear = true;
        for (auto [tx, tw] : triggers) clear = clear && !(x > tx && x - (tx + tw) < 200);
        if (clear) candidates.push_back(x);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](double a, double b) { return std::fabs(a - at) < std::fabs(b - at); });
    char buf[200];
    double single = -1;
    for (double x : candidates) {
        for (auto& w : wins) w.first.checkpointAt = x;
        RespawnsJudged j = judgeRespawns(wins);
        if (j.fair && j.bothColours) {
            single = -1;
            std::snprintf(buf, sizeof buf, "CHECKPOINT: every respawn is fair with the checkpoint at x %.0f (not %.0f)",
                          x, at);
            return buf;
        }
        if (j.fair && single < 0) single = x;
    }
    if (single >= 0) {
        std::snprintf(buf, sizeof buf,
                      "CHECKPOINT: every respawn is fair with the checkpoint at x %.0f (not %.0f), taken in one colour",
                      single, at);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "CHECKPOINT: no x of the part leaves every respawn fair (it stands at %.0f)", at);
    return buf;
}

PartReport provePart(const std::vector<std::string>& paths, const Args& args,
                     WitnessFile& wit) {
    PartReport rep;
    const std::string content = hex(fnvText(readText(fs::path(args.resources) / paths[0])));
    const bool fresh = wit.content == content;
    std::map<std::string, Variant> distinct;
    std::map<std::string, uint64_t> recordKeys;
    std::set<std::string> unprov;
    for (const std::string& path : paths) {
        for (const Variant& v : drawnVariants(path)) {
            ++rep.variants;
            // Every path of a group is a copy of one source: its records depend
            // only on the mask and the colour swap.
            std::string rk = std::to_string(v.mask) + (v.switched ? "s" : "");
            auto it = recordKeys.find(rk);
            if (it == recordKeys.end()) {
                Probe p = probe(v);
                for (const std::string& u : p.unprovable) unprov.insert(u);
                it = recordKeys.emplace(rk, p.recordKey).first;
            }
            distinct.emplace(hex(variantKey(it->second, v)), v);
        }
    }
    rep.distinct = static_cast<int>(distinct.size());
    rep.unprovable.assign(unprov.begin(), unprov.end());
    if (!rep.unprovable.empty()) return rep;

    WitnessFile next;
    next.content = content;
    const int floor = windowFloor(paths[0]);
    rep.floor = floor;
    // Respawns with too little time, by checkpoint and colour.
    struct ShortRespawn {
        int alive = 0, need = 0, variants = 0;
        std::string first;
    };
    std::map<std::string, ShortRespawn> shortRespawns;
    std::vector<std::pair<Variant, Inputs>> wins;  // every distinct variant's win
    for (const auto& [key, v] : distinct) {
        const int limit = frameLimit(v);
        std::vector<std::string> candidates;
        if (fresh && wit.byKey.count(key)) candidates.push_back(wit.byKey[key]);
        for (const auto& [k, in] : next.byKey) candidates.push_back(in);
        for (const auto& [k, in] : wit.byKey) candidates.push_back(in);
        candidates.push_back("-");
        std::optional<Inputs> win;
        for (const std::string& c : candidates) {
            auto in = parseInputs(c);
            if (in && play(v, *in, limit).won) {
                win = *in;
                ++rep.replayed;
                break;
            }
        }
        if (!win) {
            SearchResult r = search(v);
            rep.states += r.states;
            if (r.found && play(v, r.inputs, limit).won) {
                // Found at one end of its windows, a win is moved to their middle.
                win = centred(v, r.inputs);
                ++rep.searched;
            } else {
                ++rep.failed;
                char buf[400];
                if (r.found)
                    std::snprintf(buf, sizeof buf, "%s: a win was found but does not replay", v.label().c_str());
                else
                    std::snprintf(buf, sizeof buf,
                                  "%s: NOT PASSABLE: no input gets her through (search exhausted after %ld states, "
                                  "%d frames; furthest x %.0f of part end %.0f)",
                                  v.label().c_str(), r.states, r.frames, r.furthestX, r.partEnd);
                rep.failures.push_back(buf);
                continue;
            }
        }
        // The narrowest window over every clock. A win that a jittered clock
        // does not repeat, or that is narrow at one end, is tried again from
        // the middle of its windows.
        const int cap = std::min(rep.margin.frames < 0 ? kMaxWindow : rep.margin.frames, kMaxWindow);
        int clock = 0;
        Margin m = marginOverClocks(v, *win, cap, &clock);
        const auto narrow = [&] { return m.frames >= 0 && m.frames < std::max(floor, 1); };
        // A moved win is kept where its narrowest window over the clocks is wider.
        const auto keepIfWider = [&](const Inputs& moved) {
            if (formatInputs(moved) == formatInputs(*win)) return;
            int clock2 = 0;
            Margin m2 = marginOverClocks(v, moved, cap, &clock2);
            if (m2.frames > m.frames) {
                win = moved;
                m = m2;
                clock = clock2;
                ++rep.centred;
            }
        };
        if (narrow()) keepIfWider(centred(v, *win));
        if (narrow()) {
            // Still narrow on some clock: moved where it holds on every clock,
            // else a win searched on the clock that loses it, moved so.
            std::vector<Inputs> tries = {centredOverClocks(v, *win)};
            if (m.frames == 0 && clock > 0) {
                Variant on = v;
                on.jitter = clock;
                SearchResult r = search(on);
                rep.states += r.states;
                if (r.found && play(v, r.inputs, limit).won) tries.push_back(centredOverClocks(v, r.inputs));
            }
            for (const Inputs& moved : tries) keepIfWider(moved);
        }
        next.byKey[key] = formatInputs(*win);
        wins.push_back({v, *win});
        if (m.frames >= 0 && (rep.margin.frames < 0 || m.frames < rep.margin.frames)) {
            rep.margin = m;
            rep.tightest = v.label() + (clock ? " clock " + std::to_string(clock) : "");
        }
        if (m.frames == 0) {
            rep.unfair.push_back(v.label() + ": the win does not hold on clock " + std::to_string(clock));
        }
        // Her time to react after every respawn the win leads to.
        const int grace = graceFloor(v);
        for (const Respawn& at : respawns(v, *win)) {
            const int alive = framesAliveOverClocks(v, at, grace);
            if (alive >= grace) continue;
            char where[96];
            std::snprintf(where, sizeof where, "the checkpoint at x %.0f in %s", at.at.x - at.partStart,
                          at.colour.c_str());
            ShortRespawn& s = shortRespawns[where];
            if (s.variants == 0 || alive < s.alive) {
                s.alive = alive;
                s.need = grace;
                s.first = v.label();
            }
            ++s.variants;
        }
    }
    if (args.placeCheckpoint && !shortRespawns.empty()) rep.unfair.push_back(placeCheckpoint(paths[0], wins));
    for (const auto& [where, s] : shortRespawns) {
        char buf[400];
        std::snprintf(buf, sizeof buf,
                      "RESPAWN: from %s she dies %d frames after the respawn (%d at least; %s and %d more variants)",
                      where.c_str(), s.alive, s.need, s.first.c_str(), s.variants - 1);
        rep.unfair.push_back(buf);
    }
    if (rep.margin.frames >= 0 && rep.margin.frames < floor) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "WINDOW: a %d-frame window (%s, input at %d) where %s asks %d at least",
                      rep.margin.frames, rep.tightest.c_str(), rep.margin.tightestInput, firstMet(paths[0]).c_str(),
                      floor);
        rep.unfair.push_back(buf);
    }
    // The simplest win, in the story's way of drawing it.
    Variant base{paths[0], 0, false, "blue", 1.5, 1, {}};
    auto baseKey = hex(variantKey(probe(base).recordKey, base));
    if (next.byKey.count(baseKey))
        if (auto in = parseInputs(next.byKey[baseKey])) rep.inputs = static_cast<int>(in->size());
    wit = next;
    return rep;
}

// The difficulty ladder of the themed folders: a part's margin is its
// tightest input window (frames; a part that needs no input counts as the
// widest window the margin can measure), and within a folder each tier ("",
// then "b", "c", "d") must be tighter than the one before it, judged by the
// median, while no part asks for a window under two frames.
constexpr int kNoInputWindow = 17;
struct Graded {
    std::string source;  // "turrets/b2"
    int margin = 0;
    int inputs = 0;
    int floor = -1;      // the narrowest window allowed where it is first met (-1: not proven passable)
};
bool themedFolder(const std::string& folder) {
    static const std::set<std::string> folders = {
        "turrets",      "turretsAlt",   "laser",            "bigwheel",      "conveyor",      "conveyor_hard",
        "bomb",         "switch",       "switch_hard",      "spring",        "spring_hard",   "launchpad",
        "gravity",      "gravity_hard", "gravity_conveyor", "gravity_laser", "firework",      "fountain",
        "enemies",      "boost",        "mixed_hard",       "mode_gravity",  "mode_speed",    "mode_switch"};
    return folders.count(folder) > 0;
}
double median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}
bool difficultyLadder(const std::vector<Graded>& parts, const std::string& tablePath) {
    static const std::vector<std::string> tiers = {"", "b", "c", "d"};
    std::map<std::string, std::map<std::string, std::vector<const Graded*>>> byFolder;
    bool ok = true;
    for (const Graded& g : parts) {
        size_t slash = g.source.find('/');
        if (slash == std::string::npos) continue;
        std::string folder = g.source.substr(0, slash), name = g.source.substr(slash + 1);
        if (!themedFolder(folder)) continue;
        if (name.find_first_of("0123456789") == std::string::npos) continue;  // the mode's start part
        std::string tier = name.substr(0, name.find_first_of("0123456789"));
        if (std::find(tiers.begin(), tiers.end(), tier) == tiers.end()) tier = "";  // coin rest parts
        byFolder[folder][tier].push_back(&g);
    }
    std::ostringstream table;
    table << "| folder | tier | parts | floor (frames) | median margin (frames) | tightest | median inputs |\n"
          << "|---|---|---|---|---|---|---|\n";
    for (const auto& [folder, byTier] : byFolder) {
        double before = 1e9;
        std::string beforeTier;
        for (const std::string& t : tiers) {
            auto it = byTier.find(t);
            if (it == byTier.end()) continue;
            std::vector<int> m, in;
            int floorLo = 1 << 30, floorHi = 0;
            const Graded* tight = it->second.front();
            for (const Graded* g : it->second) {
                m.push_back(g->margin);
                in.push_back(g->inputs);
                floorLo = std::min(floorLo, g->floor);
                floorHi = std::max(floorHi, g->floor);
                if (g->margin < tight->margin) tight = g;
            }
            double med = median(m);
            const std::string floors =
                floorLo == floorHi ? std::to_string(floorHi) : std::to_string(floorLo) + "-" + std::to_string(floorHi);
            table << "| " << folder << " | " << (t.empty() ? "-" : t) << " | " << m.size() << " | " << floors
                  << " | " << med << " | " << tight->margin << " (" << tight->source << ") | " << median(in)
                  << " |\n";
            if (med >= before) {
                say("difficulty: %s tier %s has median margin %.1f, not below tier %s's %.1f\n", folder.c_str(),
                    t.empty() ? "-" : t.c_str(), med, beforeTier.empty() ? "-" : beforeTier.c_str(), before);
                ok = false;
            }
            before = med;
            beforeTier = t;
        }
    }
    // The tightest window by where the parts are met: each story act and
    // endless mode, over every part it reads.
    std::map<std::string, std::vector<const Graded*>> byPlace;
    for (const Graded& g : parts)
        for (const std::string& place : placesOf("maps/" + g.source + ".map")) byPlace[place].push_back(&g);
    table << "\n| where | parts | tightest | median margin (frames) |\n|---|---|---|---|\n";
    for (const auto& [place, of] : byPlace) {
        const Graded* tight = of.front();
        std::vector<int> m;
        for (const Graded* g : of) {
            m.push_back(g->margin);
            if (g->margin < tight->margin) tight = g;
        }
        table << "| " << place << " | " << of.size() << " | " << tight->margin << " (" << tight->source << ") | "
              << median(m) << " |\n";
    }
    if (!tablePath.empty()) std::ofstream(tablePath) << table.str();
    return ok;
}

// One part's line in the report and what the totals take from it.
struct PartOutcome {
    enum Kind { Proven, NotYet, Failed } kind = Failed;
    int variants = 0, distinct = 0, replayed = 0, searched = 0, centred = 0;
    long states = 0;
    Graded graded;
    std::string text;  // the report's lines for the part
};
// Sent from a worker as text: the counts on the first line, the grade on the
// second, then the report's lines.
std::string serialise(const PartOutcome& o) {
    std::ostringstream out;
    out << o.kind << " " << o.variants << " " << o.distinct << " " << o.replayed << " " << o.searched << " "
        << o.centred << " " << o.states << "\n"
        << o.graded.source << " " << o.graded.margin << " " << o.graded.inputs << " " << o.graded.floor << "\n"
        << o.text;
    return out.str();
}
PartOutcome deserialise(const std::string& s) {
    PartOutcome o;
    std::istringstream in(s);
    int kind = PartOutcome::Failed;
    if (!(in >> kind >> o.variants >> o.distinct >> o.replayed >> o.searched >> o.centred >> o.states >> o.graded.source >>
          o.graded.margin >> o.graded.inputs >> o.graded.floor)) {
        o.text = "    (the worker proving this part died)\n";
        return o;
    }
    o.kind = static_cast<PartOutcome::Kind>(kind);
    in.ignore(1);
    std::ostringstream rest;
    rest << in.rdbuf();
    o.text = rest.str();
    return o;
}

PartOutcome checkPart(const std::string& source, const std::vector<std::string>& paths, const Args& args) {
    PartOutcome o;
    char line[1024];
    auto add = [&](const char* format, auto... a) {
        std::snprintf(line, sizeof line, format, a...);
        o.text += line;
    };
    const fs::path wpath = fs::path(args.witnesses) / (source + ".txt");
    WitnessFile wit = readWitnesses(wpath);
    PartReport r = provePart(paths, args, wit);
    o.variants = r.variants;
    o.distinct = r.distinct;
    o.replayed = r.replayed;
    o.searched = r.searched;
    o.centred = r.centred;
    o.states = r.states;
    o.graded.source = source;
    std::string name = "maps/" + source + ".map";
    if (paths.size() > 1 || paths[0] != name) name += " (as " + std::to_string(paths.size()) + " paths)";
    if (!r.unprovable.empty()) {
        o.kind = PartOutcome::NotYet;
        std::string what;
        for (const std::string& u : r.unprovable) what += (what.empty() ? "" : ", ") + u;
        add("%-44s not provable yet (%s)\n", name.c_str(), what.c_str());
        return o;
    }
    if (r.failed) {
        o.kind = PartOutcome::Failed;
        add("%-44s FAILED\n", name.c_str());
        for (const std::string& f : r.failures) add("    %s\n", f.c_str());
        return o;
    }
    o.kind = r.unfair.empty() || args.lenient ? PartOutcome::Proven : PartOutcome::Failed;
    o.graded.margin = r.margin.frames < 0 ? kNoInputWindow : r.margin.frames;
    o.graded.inputs = r.inputs;
    o.graded.floor = r.floor;
    std::string m = r.margin.frames < 0 ? "no input needed"
                                        : "margin " + std::to_string(r.margin.frames) + " frames (" + r.tightest +
                                              ", input at " + std::to_string(r.margin.tightestInput) + ")";
    add("%-44s %s: %d variants, %d distinct, %d replayed, %d searched (%ld states), %d centred, %s, floor %d\n",
        name.c_str(), r.unfair.empty() ? "proven" : "UNFAIR", r.variants, r.distinct, r.replayed, r.searched,
        r.states, r.centred, m.c_str(), r.floor);
    for (const std::string& u : r.unfair) add("    %s\n", u.c_str());
    if (args.update) writeWitnesses(wpath, source, wit);
    else if (!args.write.empty() && (r.searched || r.centred))
        writeWitnesses(fs::path(args.write) / (source + ".txt"), source, wit);
    return o;
}

int runCheck(const Args& args) {
    // The compiler's list of parts: "maps/<path>.map <source>".
    std::map<std::string, std::vector<std::string>> bySource;
    {
        std::ifstream in(fs::path(args.resources) / "maps/parts.list");
        std::string path, source;
        while (in >> path >> source)
            if (args.only.empty() || args.only == path || args.only == source) bySource[source].push_back(path);
    }
    if (bySource.empty()) {
        std::cerr << "partprove: no parts (maps/parts.list missing or --only matches nothing)\n";
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    int proven = 0, notYet = 0, failed = 0, unfair = 0, variants = 0, distinct = 0, replayed = 0, searched = 0;
    int centred = 0;
    std::vector<Graded> ladder;
    long states = 0;
    const std::vector<std::pair<std::string, std::vector<std::string>>> parts(bySource.begin(), bySource.end());
    forEachForked(
        parts.size(), args.jobs,
        [&](size_t i) { return serialise(checkPart(parts[i].first, parts[i].second, args)); },
        [&](size_t i, const std::string& result) {
            PartOutcome r = deserialise(result);
            if (r.graded.source.empty()) {
                r.kind = PartOutcome::Failed;
                r.text = "maps/" + parts[i].first + ".map FAILED\n" + r.text;
            }
            say("%s", r.text.c_str());
            variants += r.variants;
            distinct += r.distinct;
            replayed += r.replayed;
            searched += r.searched;
            centred += r.centred;
            states += r.states;
            if (r.text.find("\n    RESPAWN") != std::string::npos || r.text.find("\n    WINDOW") != std::string::npos ||
                r.text.find("does not hold on clock") != std::string::npos)
                ++unfair;
            if (r.kind == PartOutcome::NotYet) ++notYet;
            if (r.kind == PartOutcome::Failed) ++failed;
            // A part proven passable but unfair still takes its place in the ladder.
            if (r.kind == PartOutcome::Proven) ++proven;
            if (r.kind != PartOutcome::NotYet && r.graded.floor >= 0) ladder.push_back(r.graded);
        });
    const bool laddered = difficultyLadder(ladder, args.table);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    say("partprove: %d parts proven, %d not provable yet, %d failed, %d unfair; %d variants, %d distinct, %d "
        "replayed, %d searched (%ld states), %d centred; %.2f s\n",
        proven, notYet, failed, unfair, variants, distinct, replayed, searched, states, centred, secs);
    return failed || (!laddered && !args.lenient) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        auto val = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (s == "--resources") a.resources = val();
        else if (s == "--witnesses") a.witnesses = val();
        else if (s == "--write") a.write = val();
        else if (s == "--only") a.only = val();
        else if (s == "--table") a.table = val();
        else if (s == "--sheet") a.sheet = val();
        else if (s == "--check") a.check = true;
        else if (s == "--update") a.update = true;
        else if (s == "--lenient") a.lenient = true;
        else if (s == "--clock-starts") {
            a.clockStarts.clear();
            std::stringstream list(val());
            for (std::string n; std::getline(list, n, ',');) a.clockStarts.push_back(std::max(0, std::atoi(n.c_str())));
            if (a.clockStarts.empty()) a.clockStarts.push_back(0);
        }
        else if (s == "--place-checkpoints") a.placeCheckpoint = true;
        else if (s == "--prove") a.prove = val();
        else if (s == "--view") a.view = val();
        else if (s == "--out") a.out = val();
        else if (s == "--mask") a.v.mask = std::atoi(val().c_str());
        else if (s == "--switch") a.v.switched = true;
        else if (s == "--challenge") a.v.challenge = std::atoi(val().c_str());
        else if (s == "--colour") a.v.colour = val();
        else if (s == "--aspect") a.v.aspect = std::atof(val().c_str());
        else if (s == "--scale") a.v.scale = std::atof(val().c_str());
        else if (s == "--clock") a.v.jitter = std::max(0, std::atoi(val().c_str()));
        else if (s == "--play") a.play = val();
        else if (s == "--verbose") a.verbose = true;
        else if (s == "--stream") a.streamList = val();
        else if (s == "--script") a.script = val();
        else if (s == "--frame-offset") a.frameOffset = std::atoi(val().c_str());
        else if (s == "--beam") a.beam = static_cast<size_t>(std::max(1, std::atoi(val().c_str())));
        else if (s == "--runs") a.runs = true;
        else if (s == "--list-runs") a.listRuns = true;
        else if (s == "--replay-runs") a.replayRuns = true;
        else if (s == "--run-script") a.runScriptOf = val();
        else if (s == "--game") a.game = val();
        else if (s == "--jobs") a.jobs = std::max(1, std::atoi(val().c_str()));
        else {
            std::cerr << "partprove: unknown option " << s << "\n";
            return 2;
        }
    }
    if (a.resources.empty()) {
        std::cerr << "partprove: --resources DIR is required\n";
        return 2;
    }
    // The game's console lines (the terrain finds no sprite pools here) would
    // bury the report: the report keeps stdout, the game gets /dev/null.
    if (!a.verbose) {
        std::fflush(stdout);
        int report = ::dup(1);
        if (report >= 0 && std::freopen("/dev/null", "w", stdout)) {
            static FILE* out = ::fdopen(report, "w");
            if (out) {
                reportOut = out;
                std::setvbuf(out, nullptr, _IOLBF, 0);
            }
        }
    }
    eng::files::setResourceRoot(a.resources);
    namesManager::reload();
    if (a.listRuns) return listRuns();
    if (a.runs || a.replayRuns || !a.runScriptOf.empty()) {
        if (a.witnesses.empty()) {
            std::cerr << "partprove: --witnesses DIR is required\n";
            return 2;
        }
        RunArgs r{a.resources, a.witnesses, a.runScriptOf.empty() ? a.only : a.runScriptOf, a.game, a.script,
                  a.update, a.frameOffset, a.lenient, a.clockStarts};
        if (a.replayRuns) return replayRuns(r);
        if (a.runs) return checkRuns(r);
        return runScript(r);
    }
    if (a.check || a.update) {
        if (a.witnesses.empty()) {
            std::cerr << "partprove: --witnesses DIR is required\n";
            return 2;
        }
        return runCheck(a);
    }
    if (!a.streamList.empty()) {
        // A stretch of a mode's stream from the level's start, and the replay
        // script that plays the win in the game (frames moved by --frame-offset).
        std::stringstream ss(a.streamList);
        for (std::string p; std::getline(ss, p, ',');) a.v.stream.push_back(p);
        a.prove = a.v.stream.front();
    }
    if (!a.prove.empty()) {
        a.v.path = a.prove;
        Probe p = probe(a.v);
        if (!p.unprovable.empty()) {
            say("%s: not provable yet (%s)\n", a.v.label().c_str(), p.unprovable[0].c_str());
            return 3;
        }
        if (!a.play.empty()) {
            Outcome o = play(a.v, parseInputs(a.play).value_or(Inputs{}), frameLimit(a.v), true);
            for (size_t i = 0; i < o.path.size(); i += 5)
                say("%zu %.1f %.1f\n", i, o.path[i].first, o.path[i].second);
            say("won %d died %d frames %d x %.1f\n", o.won, o.died, o.frames, o.x);
            return o.won ? 0 : 1;
        }
        SearchResult r = search(a.v, 0, a.beam);
        if (r.found && !play(a.v, r.inputs, frameLimit(a.v)).won) {
            // The search's world and a fresh run parted: something it steps is not put back.
            say("%s: NOT PROVEN: the search's win (%s) does not replay\n", a.v.label().c_str(),
                formatInputs(r.inputs).c_str());
            return 1;
        }
        if (!r.found) {
            say("%s: NOT PASSABLE: no input gets her through (search exhausted after %ld states, %d frames; "
                        "furthest x %.0f of part end %.0f)\n",
                        a.v.label().c_str(), r.states, r.frames, r.furthestX, r.partEnd);
            return 1;
        }
        if (!a.script.empty()) writeTouchScript(a.script, r.inputs, a.frameOffset, a.v.label());
        Margin m = margin(a.v, r.inputs);
        say("%s: proven with %s (%ld states, margin %d frames)\n", a.v.label().c_str(),
                    formatInputs(r.inputs).c_str(), r.states, m.frames);
        return 0;
    }
    if (!a.view.empty()) {
        if (a.out.empty()) {
            std::cerr << "partprove: --view needs --out FILE.png\n";
            return 2;
        }
        a.v.path = a.view;
        Inputs in;
        bool have = false;
        if (!a.witnesses.empty()) {
            // The winning path of this variant, from the witnesses when there is one.
            std::ifstream list(fs::path(a.resources) / "maps/parts.list");
            std::string path, source;
            while (list >> path >> source)
                if (path == a.view) {
                    WitnessFile w = readWitnesses(fs::path(a.witnesses) / (source + ".txt"));
                    auto k = hex(variantKey(probe(a.v).recordKey, a.v));
                    if (w.byKey.count(k))
                        if (auto p = parseInputs(w.byKey[k])) {
                            in = *p;
                            have = true;
                        }
                }
        }
        if (!have) {
            SearchResult r = search(a.v);
            if (r.found) in = r.inputs;
        }
        return drawPart(a.v, in, a.out) ? 0 : 1;
    }
    if (!a.sheet.empty()) {
        // Every part of the folder with a source of its own, in the story's
        // way of drawing it, with its witness's path.
        std::vector<std::pair<Variant, Inputs>> parts;
        std::ifstream list(fs::path(a.resources) / "maps/parts.list");
        std::string path, source;
        std::vector<std::pair<std::string, std::string>> chosen;
        while (list >> path >> source)
            if (path.rfind("maps/" + a.sheet + "/", 0) == 0 && path == "maps/" + source + ".map")
                chosen.push_back({path, source});
        // Natural order: 1, 2, ..., 10, then b1, ...
        auto key = [](const std::string& p) {
            std::string name = p.substr(p.rfind('/') + 1);
            size_t d = name.find_first_of("0123456789");
            return std::make_pair(name.substr(0, d), d == std::string::npos ? 0 : std::atoi(name.c_str() + d));
        };
        std::sort(chosen.begin(), chosen.end(), [&](const auto& x, const auto& y) { return key(x.first) < key(y.first); });
        for (const auto& [p, src] : chosen) {
            Variant v{p, 0, false, "blue", 1.5, 1, {}};
            Inputs in;
            WitnessFile w = readWitnesses(fs::path(a.witnesses) / (src + ".txt"));
            auto k = hex(variantKey(probe(v).recordKey, v));
            if (w.byKey.count(k))
                if (auto parsed = parseInputs(w.byKey[k])) in = *parsed;
            parts.push_back({v, in});
        }
        if (parts.empty()) {
            std::cerr << "partprove: no parts of their own in " << a.sheet << "\n";
            return 2;
        }
        return drawSheet(parts, a.sheet + " (" + std::to_string(parts.size()) + " parts, mask 0, blue, 3:2)", a.out) ? 0 : 1;
    }
    std::cerr << "partprove: give --check, --update, --prove, --view or --sheet\n";
    return 2;
}
