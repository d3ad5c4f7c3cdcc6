// bossfight: finds and checks the witness of a story level's boss fight.
//   bossfight --resources build/resources --level 10 --out content/witnesses/fights/level10.txt
//   bossfight --resources build/resources --level 10 --check content/witnesses/fights/level10.txt
//   ... --check FILE --shots DIR   # and captures of each boss state along the way
//
// The search plays the fight once, frame by frame, in the game's own level
// screen. Between frames a plain rule plays her colour: ahead of a bomb she
// takes its colour, so she kicks it at the boss. Every so often the run is
// forked and the rule played on for a while in the copy; when she dies there,
// the copies try a jump or a colour switch (and hold it) at each frame before
// the death, latest first, and the first that lives on is kept. A bomb that
// hangs above her is jumped for: the first start and hold that kicks it.
// BOSSFIGHT_WHY=1 prints what stood around her at each death a copy met.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "fight.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelObject.h"
#include "objects/Bomb.h"
#include "bosses/bossCommon.h"
#include "objects/bulletManager.h"
#include <cstdlib>

namespace {

using fight::Act;

constexpr int kHorizon = 100;     // frames a copy plays on to call a plan safe
constexpr int kRecheck = 40;      // frames before the safe end at which to look again
constexpr int kPast = 30;         // frames a mend must carry her past the death it mends
constexpr int kMaxFrames = 60 * 60 * 8;

struct Plan {
    std::map<long, std::vector<Act>> acts;  // by the frame they come before
    std::map<long, long> lockUntil;         // from a frame on, the colour rule rests until
};

struct Rule {
    long restUntil = 0;
    bool held = false;
};

// The colour rule: the nearest bomb ahead that she will run into decides.
bool wantsSwitch() {
    Character* hero = level::getPlayer();
    if (!hero || hero->isDead()) return false;
    const double hx = hero->body.x, hy = hero->body.y;
    const Bomb* nearest = nullptr;
    double best = 1e9;
    for (const auto& o : level::activeObjects()) {
        auto* b = dynamic_cast<const Bomb*>(o.get());
        if (!b || b->hidden || b->state != "active") continue;
        double dx = b->x - hx;
        if (dx < -30 || dx > 110 || std::fabs(b->y - hy) > 200) continue;
        if (dx < best) best = dx, nearest = b;
    }
    return nearest && nearest->polarity != hero->polarity;
}

// What stood around her when she died (a search that finds no way out).
void why() {
    Character* h = level::getPlayer();
    if (!h) return;
    double sx = h->body.x - level::getScroll(), sy = h->body.y;
    std::cerr << "  died " << h->polarity << " at screen " << sx << "," << sy << "\n";
    for (const bulletManager::Bullet* b : bulletManager::live()) {
        double bx = b->scroll ? b->x - level::getScroll() : b->x;
        if (std::fabs(bx - sx) < 40 && std::fabs(b->y - sy) < 60)
            std::cerr << "  bullet " << (b->polarity == bulletManager::Colour::Red ? "red" : "blue") << " at " << bx
                      << "," << b->y << "\n";
    }
    if (auto* boss = dynamic_cast<BossCommon*>(level::getCurrentBoss()))
        for (size_t i = 0; i < boss->getLasers().size(); ++i)
            std::cerr << "  laser " << i + 1 << " " << boss->getLaserState()[i] << " " << boss->getLasers()[i]->polarity
                      << " angle " << boss->getLasers()[i]->angle << "\n";
}

std::vector<Act> actsFor(const Plan& plan, Rule& rule, long f) {
    std::vector<Act> acts;
    if (auto it = plan.acts.find(f); it != plan.acts.end()) acts = it->second;
    if (auto it = plan.lockUntil.find(f); it != plan.lockUntil.end()) rule.restUntil = it->second;
    bool switching = false;
    for (Act a : acts) {
        switching = switching || a == Act::Switch;
        if (a == Act::Press) rule.held = true;
        if (a == Act::Release) rule.held = false;
    }
    if (!switching && f >= rule.restUntil && wantsSwitch()) acts.push_back(Act::Switch);
    return acts;
}

// Plays the plan on from now in a forked copy for `frames`; answers the
// number of frames she lived (frames when she lived through them all).
int lookAhead(fight::Game& g, const Plan& plan, const Rule& rule, int frames, const Bomb* target = nullptr,
              bool* kicked = nullptr) {
    int fd[2];
    if (pipe(fd) != 0) return 0;
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        Rule r = rule;
        int lived = 0;
        int hit = 0;
        for (; lived < frames; ++lived) {
            long f = g.frame() + 1;
            g.step(actsFor(plan, r, f));
            if (target && target->state == "bounce") hit = 1;
            if (g.dead()) {
                if (std::getenv("BOSSFIGHT_WHY")) why();
                break;
            }
            if (g.won()) {
                lived = frames;
                break;
            }
        }
        int out[2] = {lived, hit};
        ssize_t n = write(fd[1], out, sizeof out);
        (void)n;
        _exit(0);
    }
    close(fd[1]);
    int in[2] = {0, 0};
    if (read(fd[0], in, sizeof in) != sizeof in) in[0] = in[1] = 0;
    close(fd[0]);
    int lived = in[0];
    if (kicked) *kicked = in[1] != 0;
    int status = 0;
    waitpid(pid, &status, 0);
    return lived;
}

// Candidate mends at frame j: a jump held for a while, or a colour switch
// that the rule then leaves alone for a while, or both.
std::vector<Plan> mends(const Plan& base, long j) {
    std::vector<Plan> out;
    for (int hold : {4, 10, 18, 28}) {
        Plan p = base;
        p.acts[j].push_back(Act::Press);
        p.acts[j + hold].push_back(Act::Release);
        out.push_back(p);
    }
    for (int rest : {30, 70}) {
        Plan p = base;
        p.acts[j].push_back(Act::Switch);
        p.lockUntil[j] = j + rest;
        out.push_back(p);
        Plan q = p;
        q.acts[j].push_back(Act::Press);
        q.acts[j + 14].push_back(Act::Release);
        out.push_back(q);
    }
    // Through a beam of the other colour above one of hers: jump, take the
    // other colour in the air and her own again before she lands.
    for (int hold : {14, 28})
        for (int back : {6, 14, 22}) {
            Plan p = base;
            p.acts[j].push_back(Act::Press);
            p.acts[j + hold].push_back(Act::Release);
            p.acts[j + 2].push_back(Act::Switch);
            p.acts[j + hold + back].push_back(Act::Switch);
            p.lockUntil[j] = j + hold + back + 1;
            out.push_back(p);
        }
    for (int back : {10, 20, 35}) {  // the other colour for a moment where she stands
        Plan p = base;
        p.acts[j].push_back(Act::Switch);
        p.acts[j + back].push_back(Act::Switch);
        p.lockUntil[j] = j + back + 1;
        out.push_back(p);
    }
    Plan rest = base;  // only keep the colour she has
    rest.lockUntil[j] = j + 60;
    out.push_back(rest);
    return out;
}

// A bomb above her, ahead, that she could jump for.
const Bomb* highBombAhead() {
    Character* hero = level::getPlayer();
    if (!hero || hero->isDead()) return nullptr;
    const Bomb* nearest = nullptr;
    double best = 1e9;
    for (const auto& o : level::activeObjects()) {
        auto* b = dynamic_cast<const Bomb*>(o.get());
        if (!b || b->hidden || b->state != "active") continue;
        double dx = b->x - hero->body.x, dy = b->y - hero->body.y;
        if (dx < 20 || dx > 260 || dy > -30) continue;
        if (dx < best) best = dx, nearest = b;
    }
    return nearest;
}

// Jumps for the bomb: the first start and hold with which she kicks it and lives on.
bool chase(fight::Game& g, Plan& plan, const Rule& rule, const Bomb* target) {
    const long now = g.frame() + 1;
    for (int wait = 0; wait <= 45; wait += 1)
        for (int hold : {28, 18, 10}) {
            Plan p = plan;
            p.acts[now + wait].push_back(Act::Press);
            p.acts[now + wait + hold].push_back(Act::Release);
            bool kicked = false;
            int need = wait + 70;
            if (lookAhead(g, p, rule, need, target, &kicked) >= need && kicked) {
                plan = p;
                return true;
            }
        }
    return false;
}

int search(const std::string& resources, int level, const std::string& outPath) {
    fight::ArenaResources arena(resources, level);
    fight::Game g(arena.dir(), level);
    Plan plan;
    Rule rule;
    long safeUntil = 0;
    int deaths = 0, mended = 0;
    const long start = g.frame();
    const Bomb* chased = nullptr;
    long busyUntil = 0;
    while (!g.won() && g.frame() - start < kMaxFrames) {
        const long now = g.frame() + 1;
        if (!g.dead() && !rule.held && now >= busyUntil) {
            const Bomb* b = highBombAhead();
            if (b && b != chased) {
                chased = b;
                if (chase(g, plan, rule, b)) {
                    busyUntil = plan.acts.rbegin()->first + 1;
                    safeUntil = 0;  // look again along the new plan
                }
            }
        }
        if (!g.dead() && now >= safeUntil - kRecheck) {
            int lived = lookAhead(g, plan, rule, kHorizon);
            if (lived >= kHorizon) {
                safeUntil = now + kHorizon;
            } else {
                const long death = now + lived;
                bool found = false;
                for (long j = death - 1; j >= std::max(now, death - 70) && !found; --j) {
                    // A mend need only carry her past this death: the next look finds the next one.
                    const int need = static_cast<int>(std::max(death + kPast, j + kPast) - now);
                    for (const Plan& p : mends(plan, j)) {
                        if (lookAhead(g, p, rule, need) >= need) {
                            plan = p;
                            safeUntil = now + need;
                            found = true;
                            ++mended;
                            break;
                        }
                    }
                }
                if (!found) {
                    std::cerr << "frame " << now << ": no way past a death at " << death << " (boss "
                              << g.bossState() << " " << g.bossHealth() << ")\n";
                    safeUntil = death + 1;
                }
            }
        }
        bool wasDead = g.dead();
        g.step(actsFor(plan, rule, now));
        if (!wasDead && g.dead()) ++deaths;
        if ((g.frame() - start) % 600 == 0)
            std::cerr << "frame " << g.frame() - start << ": boss " << g.bossState() << " health " << g.bossHealth()
                      << ", " << mended << " mends, " << deaths << " deaths\n";
    }
    std::cerr << (g.won() ? "won" : "not won") << " after " << g.frame() - start << " frames, " << mended
              << " mends, " << deaths << " deaths\n";
    if (!g.won()) return 1;
    std::ofstream out(outPath);
    out << "# The boss fight of story level " << level << ", played to the boss's destruction and its results\n"
        << "# (found by tools/bossfight; replayed by the test suite). Frames count from the game's start.\n";
    for (const std::string& l : g.script()) out << l << "\n";
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string resources, out, check, shots;
    int level = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--resources") resources = argv[i + 1];
        else if (a == "--level") level = std::stoi(argv[i + 1]);
        else if (a == "--out") out = argv[i + 1];
        else if (a == "--check") check = argv[i + 1];
        else if (a == "--shots") shots = argv[i + 1];
    }
    if (resources.empty() || (out.empty() && check.empty())) {
        std::cerr << "usage: bossfight --resources DIR --level N (--out FILE | --check FILE)\n";
        return 2;
    }
    if (!check.empty()) {
        std::ifstream in(check);
        std::stringstream text;
        text << in.rdbuf();
        std::string report;
        bool ok = fight::replay(resources, level, text.str(), kMaxFrames, &report, shots);
        std::cout << check << ": " << (ok ? "won" : "NOT won") << " (" << report << ")\n";
        return ok ? 0 : 1;
    }
    return search(resources, level, out);
}
