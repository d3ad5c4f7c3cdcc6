#include "search.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace prove {

bool oneFinger(const Inputs& in) {
    bool held = false;
    for (const Input& i : in) {
        if (i.act == Act::Press) {
            if (held) return false;
            held = true;
        } else if (i.act == Act::Release) {
            if (!held) return false;
            held = false;
        }
    }
    return true;
}

namespace {
// The search keeps whichever input reached a state first, so a win can carry
// presses and switches that change nothing. Drop each press (with its
// release), each lone release, each switch and each switch there and back
// while the run still wins. Inputs before fromFrame are given and kept.
Inputs simplest(const Variant& v, Inputs in, int fromFrame, int limit) {
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (size_t i = 0; i < in.size() && !dropped; ++i) {
            if (in[i].frame < fromFrame) continue;
            for (int pair = 0; pair < (in[i].act == Act::Switch ? 2 : 1) && !dropped; ++pair) {
                Inputs shorter = in;
                shorter.erase(shorter.begin() + static_cast<long>(i));
                for (size_t j = i; j < shorter.size(); ++j) {
                    if (in[i].act == Act::Press && shorter[j].act == Act::Press) break;
                    const Act partner = in[i].act == Act::Press ? Act::Release : Act::Switch;
                    if ((in[i].act == Act::Press || pair) && shorter[j].act == partner) {
                        shorter.erase(shorter.begin() + static_cast<long>(j));
                        break;
                    }
                }
                if (oneFinger(shorter) && play(v, shorter, limit).won) {
                    in = shorter;
                    dropped = true;
                }
            }
        }
    }
    return in;
}
}  // namespace

SearchResult search(const Variant& v, long stateBudget, size_t beam) {
    SearchResult r = searchFrom(v, {}, 0, frameLimit(v), stateBudget, beam);
    // Each way of thinning a full layer can thin out the one line of states
    // that wins: where nothing is found, the other way, then a narrower beam
    // (a tenth of the cost) have their turn.
    const std::pair<size_t, bool> retries[] = {{beam, true}, {beam / 10, false}};
    for (const auto& [width, even] : retries) {
        if (r.found || width < 100) break;
        SearchResult again = searchFrom(v, {}, 0, frameLimit(v), stateBudget, width, even);
        again.states += r.states;
        if (again.found) return again;
        r.states = again.states;
    }
    return r;
}

SearchResult searchFrom(const Variant& v, const Inputs& prefix, int fromFrame, int limit, long stateBudget,
                        size_t beam, bool evenSpread) {
    // Most parts need nothing more: try that first.
    if (Outcome o = play(v, prefix, limit); o.won) {
        SearchResult none;
        none.found = true;
        none.inputs = prefix;
        none.states = 1;
        none.frames = o.frames;
        return none;
    }
    SearchResult out;
    if (stateBudget <= 0)
        stateBudget = static_cast<long>(limit - fromFrame) * static_cast<long>(beam) * 4;
    struct Node {
        std::shared_ptr<Sim::Snap> snap;
        int parent;        // index into tree, -1 for the root
        std::vector<Act> acts;  // delivered before this node's frame
        int frame;
    };
    std::vector<Node> tree;
    Sim sim(v);
    // The given inputs bring her to where this search begins.
    size_t given = 0;
    for (int f = 0; f < fromFrame; ++f) {
        while (given < prefix.size() && prefix[given].frame == f) {
            if (sim.inputAllowed()) sim.apply(prefix[given].act);
            ++given;
        }
        sim.step();
        if (sim.dead()) return out;
    }
    tree.push_back({sim.save(), -1, {}, fromFrame});
    std::vector<int> layer = {0};
    // The input choices between two frames. A press and a release together is a tap.
    const std::vector<std::vector<Act>> choicesUp = {{}, {Act::Press}, {Act::Press, Act::Release}};
    const std::vector<std::vector<Act>> choicesHeld = {{}, {Act::Release}};
    for (int f = fromFrame; f < limit && !layer.empty(); ++f) {
        std::vector<int> next;
        std::vector<uint64_t> nextKey;  // each state's hash, in next's order
        std::vector<double> nextX;      // and her x
        std::unordered_set<uint64_t> seen;
        for (int idx : layer) {
            sim.restore(*tree[idx].snap);
            const bool canAct = sim.inputAllowed() && sim.hero().body.x >= sim.partStart() - 300;
            std::vector<std::vector<Act>> choices;
            if (!canAct) {
                choices = {{}};
            } else {
                const Character& h = sim.hero();
                const int d = h.getDownDirection();
                const bool releaseMatters = (h.jumpTriggeredTime != 0 && !h.triggerStopJump) ||
                                            (!h.disableJumpRelease && d * h.physics.velocity.y < 0);
                if (sim.held() && !releaseMatters) {
                    // Letting go now changes nothing, so she lets go: fewer states to tell apart.
                    choices = {{Act::Release}, {Act::Release, Act::Press}, {Act::Release, Act::Press, Act::Release}};
                } else {
                    choices = sim.held() ? choicesHeld : choicesUp;
                }
                // A press in the air only counts when it is still stored as she lands, so
                // while she rises it is left out.
                const bool pressCounts = h.isOnGround(Character::EDGE_GRACE_MS) || d * h.physics.velocity.y > 0;
                if (!pressCounts)
                    choices.erase(std::remove_if(choices.begin(), choices.end(),
                                                 [](const std::vector<Act>& c) {
                                                     return std::find(c.begin(), c.end(), Act::Press) != c.end();
                                                 }),
                                  choices.end());
                if (sim.needsColour()) {
                    size_t n = choices.size();
                    for (size_t c = 0; c < n; ++c) {
                        auto with = choices[c];
                        with.push_back(Act::Switch);
                        choices.push_back(with);
                    }
                }
            }
            for (const auto& acts : choices) {
                if (out.states >= stateBudget) break;
                sim.restore(*tree[idx].snap);
                for (Act a : acts) sim.apply(a);
                sim.step();
                ++out.states;
                out.furthestX = std::max(out.furthestX, sim.hero().body.x);
                out.partEnd = sim.partEnd();
                if (sim.dead()) continue;
                const uint64_t key = sim.stateHash();
                if (!seen.insert(key).second) continue;
                tree.push_back({sim.save(), idx, acts, f});
                if (sim.won()) {
                    Inputs in;
                    for (int n = static_cast<int>(tree.size()) - 1; n >= 0; n = tree[n].parent) {
                        const Node& node = tree[n];
                        for (auto it = node.acts.rbegin(); it != node.acts.rend(); ++it)
                            in.push_back({node.frame, *it});
                    }
                    in.insert(in.end(), prefix.rbegin(), prefix.rend());
                    std::reverse(in.begin(), in.end());
                    // A release left dangling at the end changes nothing; keep inputs in frame order.
                    std::stable_sort(in.begin(), in.end(), [](const Input& a, const Input& b) { return a.frame < b.frame; });
                    out.found = true;
                    out.inputs = simplest(v, in, fromFrame, limit);
                    out.frames = f + 1;
                    return out;
                }
                next.push_back(static_cast<int>(tree.size()) - 1);
                nextKey.push_back(key);
                nextX.push_back(sim.hero().body.x);
            }
        }
        if (next.size() > beam && evenSpread) {
            std::vector<int> kept;
            for (size_t i = 0; i < beam; ++i) kept.push_back(next[i * next.size() / beam]);
            for (size_t i = 0, k = 0; i < next.size(); ++i) {
                if (k < kept.size() && kept[k] == next[i]) ++k;
                else tree[next[i]].snap.reset();
            }
            next.swap(kept);
        } else if (next.size() > beam) {
            // Keep the line with no new input, the half of the beam furthest
            // on (states going to and fro in a pit or against a wall can
            // outnumber the few that get on), and fill the rest with a sample
            // drawn by the states' hashes: an even spread by place in the
            // layer kept the same choice of nearly every parent and so seldom
            // pressed at the moment that wins. The states left out are never
            // stepped again; their snapshots go at once.
            std::vector<char> keep(next.size(), 0);
            keep[0] = 1;
            std::vector<size_t> order(next.size() - 1);
            for (size_t i = 0; i < order.size(); ++i) order[i] = i + 1;
            const size_t ahead = beam / 2;
            std::nth_element(order.begin(), order.begin() + static_cast<long>(ahead), order.end(),
                             [&](size_t a, size_t b) { return nextX[a] > nextX[b]; });
            for (size_t i = 0; i < ahead; ++i) keep[order[i]] = 1;
            auto mixed = [&](size_t i) { return nextKey[i] * 0x9e3779b97f4a7c15ull; };
            const size_t rest = beam - 1 - ahead;
            std::nth_element(order.begin() + static_cast<long>(ahead), order.begin() + static_cast<long>(ahead + rest),
                             order.end(), [&](size_t a, size_t b) { return mixed(a) < mixed(b); });
            for (size_t i = ahead; i < ahead + rest; ++i) keep[order[i]] = 1;
            std::vector<int> kept;
            for (size_t i = 0; i < next.size(); ++i) {
                if (keep[i]) kept.push_back(next[i]);
                else tree[next[i]].snap.reset();
            }
            next.swap(kept);
        }
        // Snapshots of layers left behind are no longer needed.
        for (int idx : layer) tree[idx].snap.reset();
        layer.swap(next);
        out.frames = f + 1;
    }
    return out;
}

namespace {
// Inputs given together (a tap) move together: the runs of equal frames.
std::vector<std::pair<size_t, size_t>> groupsOf(const Inputs& in) {
    std::vector<std::pair<size_t, size_t>> groups;
    for (size_t i = 0; i < in.size();) {
        size_t j = i;
        while (j < in.size() && in[j].frame == in[i].frame) ++j;
        groups.push_back({i, j});
        i = j;
    }
    return groups;
}
Inputs shiftedGroup(const Inputs& in, std::pair<size_t, size_t> g, int by) {
    Inputs shifted = in;
    for (size_t k = g.first; k < g.second; ++k) shifted[k].frame += by;
    std::stable_sort(shifted.begin(), shifted.end(), [](const Input& a, const Input& b) { return a.frame < b.frame; });
    return shifted;
}
// Group gi's frame and its neighbours' (-1 and far on where it has none): an
// input moves between its neighbours, never past them.
struct Between {
    int at, before, after;
};
Between between(const Inputs& in, const std::vector<std::pair<size_t, size_t>>& groups, size_t gi) {
    return {in[groups[gi].first].frame, gi > 0 ? in[groups[gi - 1].first].frame : -1,
            gi + 1 < groups.size() ? in[groups[gi + 1].first].frame : 1 << 30};
}
}  // namespace

Margin margin(const Variant& v, const Inputs& in, int cap) {
    Margin m;
    if (in.empty()) return m;
    cap = std::clamp(cap, 1, kMaxWindow);
    const int limit = frameLimit(v);
    const auto groups = groupsOf(in);
    // The search keeps the first input that wins, often at one end of its
    // window, so each input is shifted twice as far as the window is
    // counted. Every shifted run starts from the witness's own state a
    // little before the input, and once past the shifted input a run back
    // on the witness's line (the same state in the same frame) wins as the
    // witness does.
    const int reach = 2 * kWidestWindow;
    Sim sim(v);
    std::map<int, std::shared_ptr<Sim::Snap>> snaps;
    for (const auto& g : groups) snaps[std::max(0, in[g.first].frame - reach)];
    std::vector<uint64_t> line;
    bool won = false;
    size_t k = 0;
    for (int f = 0; f < limit && !won; ++f) {
        if (auto it = snaps.find(f); it != snaps.end()) it->second = sim.save();
        while (k < in.size() && in[k].frame == f) {
            if (sim.inputAllowed()) sim.apply(in[k].act);
            ++k;
        }
        sim.step();
        line.push_back(sim.stateHash());
        if (sim.dead()) break;
        won = sim.won() && k >= in.size();
    }
    if (!won) {
        // Not a win on this clock at all.
        m.frames = 0;
        m.tightestInput = in.front().frame;
        return m;
    }
    auto wins = [&](const Inputs& shifted, int from, int lastChanged) {
        sim.restore(*snaps.at(from));
        size_t n = 0;
        while (n < shifted.size() && shifted[n].frame < from) ++n;
        for (int f = from; f < limit; ++f) {
            while (n < shifted.size() && shifted[n].frame == f) {
                if (sim.inputAllowed()) sim.apply(shifted[n].act);
                ++n;
            }
            sim.step();
            if (sim.dead()) return false;
            if (sim.won() && n >= shifted.size()) return true;
            if (f > lastChanged && static_cast<size_t>(f) < line.size() && sim.stateHash() == line[static_cast<size_t>(f)])
                return true;
        }
        return false;
    };
    m.frames = cap;
    for (const auto& g : groups) {
        const int at = in[g.first].frame;
        const int from = std::max(0, at - reach);
        int window = 1;
        for (int dir : {-1, 1})
            for (int d = 1; d <= reach && window < m.frames; ++d) {
                if (at + dir * d < 0) break;
                if (!wins(shiftedGroup(in, g, dir * d), from, std::max(at, at + dir * d))) break;
                ++window;
            }
        if (window < m.frames) {
            m.frames = window;
            m.tightestInput = at;
        }
    }
    if (m.tightestInput < 0) m.tightestInput = in[groups.front().first].frame;
    return m;
}

Margin marginOverClocks(const Variant& v, const Inputs& in, int cap, int* clock) {
    Margin worst;
    if (in.empty()) return worst;
    worst.frames = std::clamp(cap, 1, kMaxWindow);
    if (clock) *clock = 0;
    std::vector<int> clocks = {0};
    for (int seed : kJitterSeeds) clocks.push_back(seed);
    for (int c : clocks) {
        Variant on = v;
        on.jitter = c;
        Margin m = margin(on, in, worst.frames);
        if (m.frames < worst.frames) {
            worst = m;
            if (clock) *clock = c;
        } else if (worst.tightestInput < 0) {
            worst.tightestInput = m.tightestInput;
        }
        if (worst.frames == 0) break;
    }
    return worst;
}

Inputs centred(const Variant& v, Inputs in, int fromFrame) {
    const int limit = frameLimit(v);
    const int reach = 2 * kWidestWindow;
    for (size_t gi = 0;; ++gi) {
        const auto groups = groupsOf(in);
        if (gi >= groups.size()) break;
        const auto g = groups[gi];
        const auto [at, before, after] = between(in, groups, gi);
        if (at < fromFrame) continue;
        int lo = 0, hi = 0;
        for (int dir : {-1, 1})
            for (int d = 1; d <= reach; ++d) {
                const int to = at + dir * d;
                if (to <= before || to >= after || to < 0) break;
                if (!play(v, shiftedGroup(in, g, dir * d), limit).won) break;
                (dir < 0 ? lo : hi) = dir * d;
            }
        const int by = (lo + hi) / 2;
        if (by == 0) continue;
        Inputs moved = shiftedGroup(in, g, by);
        if (play(v, moved, limit).won) in = moved;
    }
    return in;
}

Inputs centredOverClocks(const Variant& v, Inputs in) {
    std::vector<Variant> clocks = {v};
    for (int seed : kJitterSeeds) {
        clocks.push_back(v);
        clocks.back().jitter = seed;
    }
    return centredOver(clocks, std::move(in), frameLimit(v));
}

Inputs centredOver(const std::vector<Variant>& clocks, Inputs in, int limit, int fromFrame) {
    const int reach = 2 * kWidestWindow;
    // On how many clocks the win holds; -1 where the exact clock loses it.
    auto holds = [&](const Inputs& tried) {
        if (!play(clocks[0], tried, limit).won) return -1;
        int n = 1;
        for (size_t c = 1; c < clocks.size(); ++c) n += play(clocks[c], tried, limit).won ? 1 : 0;
        return n;
    };
    // Twice over: a later input moved may let an earlier one hold on more clocks.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t gi = 0;; ++gi) {
            const auto groups = groupsOf(in);
            if (gi >= groups.size()) break;
            const auto g = groups[gi];
            const auto [at, before, after] = between(in, groups, gi);
            if (at < fromFrame) continue;
            std::vector<int> score(2 * reach + 1, -1);
            for (int d = -reach; d <= reach; ++d) {
                const int to = at + d;
                if (to <= before || to >= after || to < 0) continue;
                score[static_cast<size_t>(d + reach)] = d == 0 ? holds(in) : holds(shiftedGroup(in, g, d));
            }
            const int best = *std::max_element(score.begin(), score.end());
            if (best < 0) continue;
            // The longest run of neighbouring shifts that hold on that many; the one nearest to 0 on a tie.
            int runStart = 0, runLength = 0;
            for (int i = 0; i < static_cast<int>(score.size());) {
                if (score[static_cast<size_t>(i)] != best) {
                    ++i;
                    continue;
                }
                int j = i;
                while (j < static_cast<int>(score.size()) && score[static_cast<size_t>(j)] == best) ++j;
                const int mid = (i + j - 1) / 2 - reach, oldMid = runStart + (runLength - 1) / 2 - reach;
                if (j - i > runLength || (j - i == runLength && std::abs(mid) < std::abs(oldMid))) {
                    runStart = i;
                    runLength = j - i;
                }
                i = j;
            }
            const int by = runStart + (runLength - 1) / 2 - reach;
            if (by != 0) in = shiftedGroup(in, g, by);
        }
    return in;
}

}  // namespace prove
