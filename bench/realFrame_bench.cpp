// Real frames: story levels 1, 12, 25, 33, 42 and 45 and "Random - Insane"
// played at 960x640 through their run witnesses (content/witnesses/runs/),
// so she lives and the level streams, shoots and scrolls as in play. Per
// level: the median and the 99th percentile of the whole frame (update and
// draw) as a share of the 16.67 ms budget, the level's end (the longest frame
// from the level's completion, or her last death in an endless run, to the
// results panel, and the longest update among those frames, with what those
// frames did that could wait on the disk: waits for the file writer, files
// written on the frame's own thread, images decoded), and the peak resident
// memory.
//   bench_realFrame_bench              headless software renderer, 960x640
//   bench_realFrame_bench --window     in a window, 1136x640 (under a virtual
//                                      display where there is no GPU); the
//                                      line names the renderer SDL chose
//   KIVEXE_BENCH_ONLY=story12          one run
//   KIVEXE_BENCH_TRACE=FILE            the run's --trace (one run)
// Each level runs in a process of its own, so its peak is its own.
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <SDL.h>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Events.h"
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Renderer.h"
#include "frame/main.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/menuDebug.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 1000.0 / 60.0;

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// CPU time of this thread (the headless renderer draws on it) or of the whole
// process (a software GL rasteriser's threads included), in ms: what a frame
// costs whatever else the machine runs.
double cpuMs(bool process) {
    timespec t{};
    clock_gettime(process ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// What a run witness holds that the game needs to play it.
struct Witness {
    std::string mode;
    int level = 0;
    unsigned long seed = 0;
    int start = 0, skip = 0, frames = 0;
    bool arena = false;  // a boss level: the witness ends where the fight begins
    std::vector<std::pair<int, char>> inputs;  // frame from the level's first, J / R / S
};

bool readWitness(const fs::path& p, Witness& w) {
    std::ifstream in(p);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        std::string key;
        ls >> key;
        if (key == "run") {
            ls >> w.mode;
            for (std::string k; ls >> k;) {
                if (k == "level") ls >> w.level;
                else if (k == "seed") ls >> w.seed;
                else if (k == "arena") w.arena = true, ls >> k;
                else ls >> k;  // distance: the prover's
            }
        } else if (key == "start") {
            ls >> w.start;
        } else if (key == "skip") {
            ls >> w.skip;
        } else if (key == "frames") {
            ls >> w.frames;
        } else if (key == "inputs") {
            for (std::string t; ls >> t;) {
                if (t == "-" || t.size() < 2) continue;
                w.inputs.emplace_back(std::atoi(t.c_str()), t.back());
            }
        }
    }
    return !w.mode.empty() && w.start > 0;
}

// Her touches as the game's input script, as the prover's replay writes them:
// a new finger on the jump half for each press, a tap on the switch half for
// each switch, and a tap on the skip button when a story opens the level.
void writeScript(const fs::path& p, const Witness& w) {
    std::ofstream out(p);
    if (w.skip > 0) out << w.skip << " touch began 470 10 20\n" << w.skip << " touch ended 470 10 20\n";
    int touch = 1;
    bool down = false;
    for (auto [frame, act] : w.inputs) {
        const long f = frame + w.start;
        if (act == 'S') {
            out << f << " touch began 120 220 9\n" << f << " touch ended 120 220 9\n";
        } else if (act == 'J') {
            if (down) out << f << " touch ended 360 220 " << touch++ << "\n";
            out << f << " touch began 360 220 " << touch << "\n";
            down = true;
        } else if (down) {
            out << f << " touch ended 360 220 " << touch++ << "\n";
            down = false;
        }
    }
}

long peakResidentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    return v[i];
}

using GlFinish = void (*)();

// One level in this process; prints its line.
int runOne(const std::string& name, bool window) {
    Witness w;
    const fs::path file = fs::path(KIVEXE_CONTENT_DIR) / "witnesses" / "runs" / (name + ".txt");
    if (!readWitness(file, w)) {
        std::printf("{\"bench\":\"real_frame\",\"run\":\"%s\",\"error\":\"no run witness %s\"}\n", name.c_str(),
                    file.c_str());
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("kivexe_realframe_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    writeScript(dir / "input.txt", w);

    eng::Config cfg;
    cfg.headless = !window;
    // A window's frame loop waits for the next 60th after its frame: there
    // the frame is drawn and timed here instead.
    cfg.render = !window;
    cfg.audio = false;
    cfg.width = window ? 1136 : 960;
    cfg.height = 640;
    cfg.seed = w.seed;
    cfg.documents = (dir / "docs").string();
    cfg.input = (dir / "input.txt").string();
    if (const char* t = std::getenv("KIVEXE_BENCH_TRACE")) cfg.trace = t;
    cfg.gameArgs = {"--request", "level", w.mode};
    if (w.mode == "modeStory") cfg.gameArgs.push_back(std::to_string(w.level));
    if (window) SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (!eng::app::init(cfg)) return 1;
    std::string renderer = "software";
    GlFinish glFinish = nullptr;
    if (window) {
        // The witness's frames are steps of a sixtieth, as the prover played them.
        eng::clock::useVirtual(1000.0);
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(eng::render::renderer(), &info) == 0) renderer = info.name;
        if (renderer.find("opengl") != std::string::npos) {
            glFinish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
            // Which GL: a GPU's driver, or a software rasteriser such as llvmpipe.
            using GlGetString = const unsigned char* (*)(unsigned);
            constexpr unsigned kGlRenderer = 0x1F01;
            if (auto get = reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString")))
                if (const unsigned char* s = get(kGlRenderer)) renderer += std::string(" (") + reinterpret_cast<const char*>(s) + ")";
        }
    }
    appMain::start();
    // The witnesses were found at 3:2, where the prover plays; wider, objects
    // come into range sooner and the shooters' timing differs, so there she
    // plays by herself and cannot die (the debug switch "Automated Test").
    const bool byHerself = cfg.width * 2 != cfg.height * 3;
    if (byHerself) menuDebug::setAutoTest(true);
    Clock::time_point updateStart, updateEnd;
    eng::app::addFrameStartHook([&] { updateStart = Clock::now(); });
    eng::events::addFrameListener([&] { updateEnd = Clock::now(); });

    // From the level's first frame to a few frames after its results panel
    // opens; an endless run goes on without input after the witness until she
    // has fallen and its panel is open.
    // A boss level's witness ends where its arena begins: the fight is not
    // played (she would fall in it), so the run ends there.
    const int last = w.start + w.frames + (w.arena ? 0 : w.mode == "modeStory" ? 900 : 1800);
    std::vector<double> frameMs, frameCpuMs;
    double textureMb = 0;
    int endFrom = -1, resultsAt = -1, deaths = 0;
    double levelEndMs = 0, levelEndUpdateMs = 0;
    // What the level's end does on the frame loop that could wait on the
    // disk: waits for the writer, files written on the frame's thread,
    // image files decoded.
    eng::files::WriteStats writesAtEnd;
    long decodedAtEnd = 0;
    // The level's number as it plays (before its first frame the menus may
    // hold another): its completion moves it on.
    int startLevel = -1;
    bool wasDead = false;
    for (int f = 1; f <= last; ++f) {
        const eng::files::WriteStats writesBefore = eng::files::writeStats();
        const long decodedBefore = eng::textures::decodedCount();
        const auto t0 = Clock::now();
        const double c0 = cpuMs(window);
        eng::app::runFrame();
        double took = ms(t0, Clock::now());
        if (window) {
            // The update (input to the game's frame), then the draw to the end
            // of the renderer's work, without the present's wait.
            took = ms(updateStart, updateEnd);
            const auto d0 = Clock::now();
            eng::render::drawStage();
            SDL_RenderFlush(eng::render::renderer());
            if (glFinish) glFinish();
            took += ms(d0, Clock::now());
            SDL_RenderPresent(eng::render::renderer());
        }
        const double cpu = cpuMs(window) - c0;
        if (f % 30 == 0) textureMb = std::max(textureMb, eng::textures::memoryUsed() / 1e6);
        if (f < w.start) continue;
        if (f == w.start) startLevel = levelManager::getLevelNum();
        frameMs.push_back(took);
        frameCpuMs.push_back(cpu);
        Character* hero = level::getPlayer();
        const bool dead = hero && hero->isDead();
        if (dead && !wasDead) {
            ++deaths;
            if (w.mode != "modeStory" && f > w.start + w.frames) endFrom = f;
        }
        wasDead = dead;
        if (w.mode == "modeStory" && endFrom < 0 && levelManager::getLevelNum() != startLevel) endFrom = f;
        if (endFrom == f) {
            // Counted from the start of the frame that ended the level.
            writesAtEnd = writesBefore;
            decodedAtEnd = decodedBefore;
        }
        if (endFrom >= 0) {
            levelEndMs = std::max(levelEndMs, took);
            levelEndUpdateMs = std::max(levelEndUpdateMs, ms(updateStart, updateEnd));
        }
        if (resultsAt < 0 && level::getState() == std::optional<std::string>("results") && endFrom >= 0) resultsAt = f;
        if (resultsAt >= 0 && f >= resultsAt + 3) break;
    }
    const long peak = peakResidentKb();
    const eng::files::WriteStats writesNow = eng::files::writeStats();
    const double med = percentile(frameMs, 0.5), p99 = percentile(frameMs, 0.99);
    const double cpuMed = percentile(frameCpuMs, 0.5), cpuP99 = percentile(frameCpuMs, 0.99);
    std::printf("{\"bench\":\"real_frame\",\"run\":\"%s\",\"renderer\":\"%s\",\"size\":\"%dx%d\",\"frames\":%zu,"
                "\"median_ms\":%.3f,\"median_budget_fraction\":%.3f,\"p99_ms\":%.3f,\"p99_budget_fraction\":%.3f,",
                name.c_str(), renderer.c_str(), cfg.width, cfg.height, frameMs.size(), med, med / kBudgetMs, p99,
                p99 / kBudgetMs);
    if (resultsAt >= 0)
        std::printf("\"level_end_ms\":%.3f,\"level_end_budget_fraction\":%.3f,\"level_end_update_ms\":%.3f,"
                    "\"results_frame\":%d,\"level_end_writer_waits\":%ld,\"level_end_writes_on_frame\":%ld,"
                    "\"level_end_writes_off_frame\":%ld,\"level_end_images_decoded\":%ld,",
                    levelEndMs, levelEndMs / kBudgetMs, levelEndUpdateMs, resultsAt, writesNow.waits - writesAtEnd.waits,
                    writesNow.onCallerThread - writesAtEnd.onCallerThread,
                    writesNow.onWriterThread - writesAtEnd.onWriterThread,
                    eng::textures::decodedCount() - decodedAtEnd);
    else
        std::printf("\"level_end_ms\":null,\"level_end\":\"%s\",",
                    w.arena ? "not reached: the witness ends at the boss arena" : "not reached");
    std::printf("\"cpu_median_budget_fraction\":%.3f,\"cpu_p99_budget_fraction\":%.3f,\"peak_texture_mb\":%.1f,",
                cpuMed / kBudgetMs, cpuP99 / kBudgetMs, textureMb);
    std::printf("\"plays\":\"%s\",\"deaths\":%d,\"peak_resident_kb\":%ld}\n",
                byHerself ? "by herself (Automated Test)" : "the witness", deaths - (w.mode != "modeStory" && endFrom >= 0 ? 1 : 0), peak);
    std::fflush(stdout);
    appMain::stop();
    eng::app::shutdown();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--window") window = true;
    const char* only = std::getenv("KIVEXE_BENCH_ONLY");
    const std::vector<std::string> runs = {"story1",  "story12", "story25",         "story33",
                                           "story42", "story45", "modeRandomInsane"};
    int rc = 0;
    for (const std::string& r : runs) {
        if (only && r != only) continue;
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int code = runOne(r, window);
            std::fflush(stdout);
            std::_Exit(code);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("{\"bench\":\"real_frame\",\"run\":\"%s\",\"error\":\"the run failed\"}\n", r.c_str());
            rc = 1;
        }
    }
    return rc;
}
