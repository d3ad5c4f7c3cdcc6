// The application: start-up, the frame loop, the letterbox geometry and the
// command-line options of the headless harness.
#include "engine/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sstream>

#include "engine/Clock.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Trace.h"
#include "engine/Tween.h"

#ifndef KIVEXE_DEFAULT_RESOURCE_DIR
// Last choice for the resource folder: init() uses it when --resources is not given and no
// "resources" folder lies beside the executable. A build can define its own path; the value here
// is relative, so it depends on the working directory.
#define KIVEXE_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace eng {
namespace {
// The whole string has to be a number: strtol leaves end at the first character it could not use,
// so "12x" fails on the x. A value out of range sets errno, which is why it is cleared first. On
// failure out keeps its old value.
bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end) return false;
    out = v;
    return true;
}

bool parseU64(const std::string& s, uint64_t& out) {
    // strtoull accepts a minus sign and wraps the result, so "-1" would otherwise come back as
    // 18446744073709551615.
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno || *end) return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod reads "nan" and "inf" as valid numbers without setting errno, so they need a test of
    // their own.
    if (errno || *end || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool isDirectory(const std::string& path) {
    // stat follows symbolic links, so a link to a directory counts as one.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p
bool makeDirs(const std::string& path) {
    if (path.empty()) return false;
    std::string cur;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash. For "/a/b" the prefixes tried are
        // "/a" and then "/a/b"; the last round has pos at npos, which makes substr return the
        // whole path and ends the loop.
        pos = path.find('/', pos + 1);
        cur = path.substr(0, pos);
        if (!cur.empty() && !isDirectory(cur) && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is accepted above even when the existing entry is a plain file, so the final answer
    // comes from looking at the full path.
    return isDirectory(path);
}
}  // namespace

// Options are applied to out as they are read, so after a false return out may hold the ones
// before the bad word. When an option is repeated the last one wins.
bool parseArgs(int argc, char** argv, Config& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word and moves i past it, so the loop does not read it as an option. The
        // word is not inspected: "--input --trace" makes "--trace" the input path.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--debug") {
            out.debug = true;
        } else if (a == "--frames") {
            long n;
            if (!value(v)) return false;
            // The comma operator stores the message and then returns false. Zero is a valid count,
            // for which run() returns at once; the default of -1 means no limit.
            if (!parseLong(v, n) || n < 0) return error = "--frames needs a whole number >= 0, not \"" + v + "\"", false;
            out.frames = n;
        } else if (a == "--seed") {
            uint64_t n;
            if (!value(v)) return false;
            if (!parseU64(v, n)) return error = "--seed needs a whole number >= 0, not \"" + v + "\"", false;
            out.seed = n;
        } else if (a == "--size") {
            if (!value(v)) return false;
            long w = 0, h = 0;
            size_t x = v.find_first_of("xX");
            // Splits at the first x, so "960x640" gives 960 and 640, while "960x640x2" fails
            // because "640x2" is not a number. Both sides must lie in 1..16384 before they are
            // narrowed to int.
            if (x == std::string::npos || !parseLong(v.substr(0, x), w) || !parseLong(v.substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                return error = "--size needs WxH in pixels (for example 960x640), not \"" + v + "\"", false;
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (a == "--frame-ms") {
            double ms;
            if (!value(v)) return false;
            if (!parseDouble(v, ms) || ms <= 0) return error = "--frame-ms needs a number > 0, not \"" + v + "\"", false;
            out.frameMs = ms;
        } else if (a == "--clock-start") {
            long n;
            if (!value(v)) return false;
            // The upper limit also bounds the loop in init() that advances the virtual clock one
            // step at a time.
            if (!parseLong(v, n) || n < 0 || n > 100000000)
                return error = "--clock-start needs a whole number of steps >= 0, not \"" + v + "\"", false;
            out.clockStart = n;
        } else if (a == "--input") {
            if (!value(out.input)) return false;
        } else if (a == "--trace") {
            if (!value(out.trace)) return false;
        } else if (a == "--documents") {
            if (!value(out.documents)) return false;
        } else if (a == "--resources") {
            if (!value(out.resources)) return false;
        } else if (a == "--platform") {
            if (!value(out.platform)) return false;
        } else {
            // Words are kept one by one, so an unknown option and its value become two entries. A
            // word that matches an engine option is still taken by the engine, even after an
            // unknown one.
            out.gameArgs.push_back(a);  // the game's own options, verbatim
        }
    }
    return true;
}

// Returns the text and prints nothing. The list is separate from parseArgs(), so a new option has
// to be added in both places.
std::string usage() {
    return "usage: kivexe [options]\n"
           "  --headless         no window: software rendering off screen, no audio device, virtual clock\n"
           "  --frames N         run N frames, then exit 0\n"
           "  --input FILE       scripted events (see README)\n"
           "  --trace FILE       JSON lines of engine events (see README)\n"
           "  --seed N           seed of the random generator (default: the time in seconds)\n"
           "  --size WxH         window or surface pixels (default 960x640)\n"
           "  --documents DIR    the writable documents folder\n"
           "  --resources DIR    the read-only resource folder\n"
           "  --debug            the game's DEBUG switch on\n"
           "  --platform NAME    the platform name the game sees (default Linux)\n"
           "  --frame-ms X       virtual clock step per headless frame (default 16.667)\n"
           "  --clock-start N    the virtual clock starts N steps later (default 0: at 1000 ms)\n";
}

namespace app {
namespace {
Config cfg;
bool initialised = false;
bool quit = false;
bool started = false;  // applicationStart sent
// Zero until the first runFrame() raises it, so applicationStart is dispatched while the frame
// number is still 0.
long frame = 0;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Surface* surface = nullptr;

double aspect = 1.5;
// Taken from the start-up view and left alone by later resizes, unlike view.ppu, which follows the
// window.
double scale = 2;
Bounds visible{0, 0, 480, 320};
render::View view;

// The limiter: the time the next frame may start (real clock, ms), on a
// fixed 60 Hz schedule. With vsync the wait ends a little early so that the
// present, not the limiter, meets the display's refresh.
double nextFrameAt = 0;
double limiterSlackMs = 0;

std::vector<script::Line> scriptLines;
size_t scriptPos = 0;
// Looked up when a line is due, not when the script is loaded, so services can register their
// verbs after init() has read the file.
std::map<std::string, ScriptVerb> verbs;
std::vector<std::pair<long, std::string>> pendingShots;

template <class Fn>
struct Hooks {
    std::vector<std::pair<int, Fn>> list;
    // Ids count up from 1 and are not restarted when shutdown() clears the list. An id kept from
    // before a shutdown therefore matches no later hook, and removing it does nothing.
    int next = 1;
    int add(Fn fn) {
        list.emplace_back(next, std::move(fn));
        return next++;
    }
    void remove(int id) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& h) { return h.first == id; }), list.end());
    }
};
Hooks<std::function<void()>> frameStartHooks, shutdownHooks;

void updateGeometry(int pixelW, int pixelH, bool startUp) {
    if (startUp) {
        // 960x640 gives 1.5, and 1920x800 gives 2.4, which is clamped to 16/9; the rest of such a
        // window is left to the letterbox. The max() guards against a height of zero.
        aspect = std::clamp(static_cast<double>(pixelW) / std::max(pixelH, 1), 4.0 / 3.0, 16.0 / 9.0);
        visible = render::visibleAreaFor(aspect);
    }
    // A later resize keeps the start-up visible area and letterboxes it.
    view = render::makeView(pixelW, pixelH, visible);
    if (startUp) scale = view.ppu;
    // At start-up the renderer is not initialised yet; init() passes the view to render::init()
    // afterwards. On a resize the running renderer takes the new view here.
    if (render::active()) render::setView(view);
    input::setOutputSize(pixelW, pixelH);
    if (window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        // The window size and the renderer's output size can differ on high-density displays: a
        // window 960 wide with 1920 output pixels gives a factor of 2. A zero window size falls
        // back to 1.
        input::setPixelScale(ww > 0 ? static_cast<double>(pixelW) / ww : 1, wh > 0 ? static_cast<double>(pixelH) / wh : 1);
    }
}

bool loadScript(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "kivexe: cannot read --input file \"%s\"\n", path.c_str());
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    auto parsed = script::parse(text, path);
    // Bad lines are reported and dropped, and the rest of the script still runs. Only an
    // unreadable file makes the load fail.
    for (const auto& e : parsed.errors) std::fprintf(stderr, "kivexe: skipped %s\n", e.c_str());
    scriptLines = std::move(parsed.lines);
    // Stable by frame: lines of one frame keep their file order.
    std::stable_sort(scriptLines.begin(), scriptLines.end(),
                     [](const script::Line& a, const script::Line& b) { return a.frame < b.frame; });
    scriptPos = 0;
    return true;
}

// The script's events for the frame about to run.
void deliverScript(long f) {
    while (scriptPos < scriptLines.size() && scriptLines[scriptPos].frame <= f) {
        const auto& l = scriptLines[scriptPos++];
        // Frames count from 1 and this runs in each of them, so a line is late only if it names a
        // frame below 1. It is consumed without effect.
        if (l.frame < f) continue;
        if (l.verb == "touch") {
            // The words are indexed directly, so a touch line must carry at least four of them,
            // and key and pad lines two.
            events::queueTouch(l.args[0], std::strtod(l.args[1].c_str(), nullptr), std::strtod(l.args[2].c_str(), nullptr),
                               static_cast<int>(std::strtol(l.args[3].c_str(), nullptr, 10)));
        } else if (l.verb == "key") {
            events::queueKey(l.args[0], l.args[1]);
        } else if (l.verb == "pad") {
            events::queuePad(l.args[0], l.args[1]);
        } else if (l.verb == "suspend") {
            events::queueSystem("applicationSuspend");
        } else if (l.verb == "resume") {
            events::queueSystem("applicationResume");
        } else if (l.verb == "shot") {
            // Only noted here. takeShots() makes the picture at the end of the same frame, when
            // timers, tweens and frame listeners have already run.
            pendingShots.emplace_back(l.frame, l.rest);
        } else {
            // Registered verbs are tried after the built-in ones, so a handler registered under a
            // name such as "touch" is not reached. A verb registered with an empty handler is
            // accepted and does nothing.
            auto it = verbs.find(l.verb);
            if (it == verbs.end()) {
                std::fprintf(stderr, "kivexe: skipped input:%d: unknown verb \"%s\"\n", l.lineNo, l.verb.c_str());
            } else if (it->second) {
                it->second(l.args);
            }
        }
    }
}

void takeShots(long f) {
    for (auto it = pendingShots.begin(); it != pendingShots.end();) {
        if (it->first != f) {
            ++it;
            continue;
        }
        bool ok = captureStage(it->second);
        if (!ok) log::warn("could not capture the stage to \"" + it->second + "\"");
        trace::event("shot", {{"path", it->second}, {"ok", ok}});
        // erase() returns the entry after the removed one, so the loop must not advance the
        // iterator again.
        it = pendingShots.erase(it);
    }
}

void pumpSdl() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit = true;
            // The queue is still drained after a quit request; the main loop checks the flag once
            // the frame is finished.
            continue;
        }
        // Key repeats are excluded, otherwise holding the key would flip the window back and
        // forth. The toggling key press is not passed on to the input code.
        if (e.type == SDL_KEYDOWN && !e.key.repeat && window && input::isFullScreenKey(e.key.keysym)) {
            setFullScreen(!isFullScreen());
            continue;
        }
        // SIZE_CHANGED also arrives when the program itself changes the size, so this covers
        // setFullScreen() as well as the user dragging the border.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && renderer) {
            int w = 0, h = 0;
            if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0) updateGeometry(w, h, false);
        }
        input::handle(e);
    }
}

void limitFrameRate() {
    const double period = 1000.0 / 60.0;
    auto realNow = [] { return SDL_GetPerformanceCounter() * 1000.0 / SDL_GetPerformanceFrequency(); };
    double now = realNow();
    // With a period of 16.667 ms, a schedule at 1016.667 and a call at 1020 the next start becomes
    // 1033.333, so small delays do not add up. At 1100 the schedule is more than one period behind
    // and restarts from now, which avoids a burst of unpaced frames.
    if (nextFrameAt <= 0 || now - nextFrameAt > period) nextFrameAt = now;  // first frame, or far behind
    nextFrameAt += period;
    const double until = nextFrameAt - limiterSlackMs;
    while ((now = realNow()) < until) {
        double left = until - now;
        // SDL_Delay may sleep longer than asked, so it gets 1 ms less than the time left, and the
        // last 2 ms or so are spent polling the clock.
        if (left > 2) SDL_Delay(static_cast<Uint32>(left - 1));
    }
}
}  // namespace

bool init(const Config& config) {
    // A second init() starts over. The shutdown also forgets hooks and script verbs, so they must
    // be registered again; those registered before the very first init() are kept.
    if (initialised) shutdown();
    cfg = config;
    quit = false;
    started = false;
    frame = 0;
    nextFrameAt = 0;
    pendingShots.clear();
    scriptLines.clear();
    scriptPos = 0;
    input::reset();

    // Unbuffered, so that printed text appears at once and is not lost if the process dies.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // A full disk or a file size limit must make a write fail, not kill the game.
    std::signal(SIGXFSZ, SIG_IGN);

    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // SDL can invent mouse events from touches and touches from the mouse. Both are switched off
    // so that one press does not arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    // Files first: everything after may read resources.
    std::string res = cfg.resources;
    if (res.empty()) {
        if (char* base = SDL_GetBasePath()) {
            // SDL_GetBasePath() returns a path that ends in a separator, so the folder name is
            // simply appended. The returned string belongs to the caller, hence SDL_free.
            std::string beside = std::string(base) + "resources";
            SDL_free(base);
            if (isDirectory(beside)) res = beside;
        }
        if (res.empty()) res = KIVEXE_DEFAULT_RESOURCE_DIR;
    }
    files::setResourceRoot(res);
    std::string docs = cfg.documents;
    if (docs.empty()) {
        if (char* pref = SDL_GetPrefPath("kivexe", "kivexe")) {
            docs = pref;
            SDL_free(pref);
        }
        if (!docs.empty() && docs.back() == '/') docs.pop_back();
    }
    // The folder must exist before the trace and the script are opened, because those and the game
    // may use paths inside it. Failing here ends init() before SDL is started.
    if (docs.empty() || !makeDirs(docs)) {
        std::fprintf(stderr, "kivexe: cannot use the documents folder \"%s\"\n", docs.c_str());
        return false;
    }
    files::setDocumentsRoot(docs);
    // The resolved folders replace the empty defaults, so config() reports the paths really in
    // use.
    cfg.resources = res;
    cfg.documents = docs;

    if (!cfg.trace.empty() && !trace::open(cfg.trace)) {
        std::fprintf(stderr, "kivexe: cannot write the --trace file \"%s\"\n", cfg.trace.c_str());
        return false;
    }
    if (!cfg.input.empty() && !loadScript(cfg.input)) return false;

    // Headless runs never open a sound device, whatever the services ask for
    // (the SDL_AUDIODRIVER variable still wins when it is set).
    if (cfg.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Uint32 subsystems = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    // Game controllers only with a window: a pad left on a desk must not play a headless run.
    if (!cfg.headless) subsystems |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
    if (SDL_Init(subsystems) != 0) {
        std::fprintf(stderr, "kivexe: SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    // Missing fonts are only a warning and the program carries on. The check avoids raising the
    // library's init count a second time, as shutdown() calls TTF_Quit() once.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) log::warn(std::string("TTF_Init failed: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    int pixelW = cfg.width, pixelH = cfg.height;
    if (cfg.headless) {
        clock::useVirtual(1000.0);
        // Started later, the clock reads as if N frames had run before, each
        // step added as a frame adds it.
        for (long i = 0; i < cfg.clockStart; ++i) clock::advance(cfg.frameMs);
        if (cfg.render) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, cfg.width, cfg.height, 32, SDL_PIXELFORMAT_ARGB8888);
            // The software renderer draws straight into the surface and does not own it, so
            // shutdown() destroys the renderer first and the surface after it.
            if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
            if (!renderer) log::warn(std::string("no software renderer: ") + SDL_GetError());
        }
    } else {
        clock::useReal();
        window = SDL_CreateWindow("Kivexe", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height,
                                  SDL_WINDOW_RESIZABLE);
        if (!window) {
            std::fprintf(stderr, "kivexe: cannot open a window: %s\n", SDL_GetError());
            SDL_Quit();
            return false;
        }
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer) {
            log::warn(std::string("no accelerated renderer, using software: ") + SDL_GetError());
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer) {
            std::fprintf(stderr, "kivexe: cannot create a renderer: %s\n", SDL_GetError());
            SDL_DestroyWindow(window);
            window = nullptr;
            SDL_Quit();
            return false;
        }
        // The output may differ from the requested window size, so the geometry is built from what
        // the renderer reports.
        SDL_GetRendererOutputSize(renderer, &pixelW, &pixelH);
        SDL_RendererInfo info;
        limiterSlackMs = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) ? 4.0 : 0.0;
    }
    updateGeometry(pixelW, pixelH, true);
    if (renderer) render::init(renderer, view, cfg.headless ? surface : nullptr);

    rng::fixSeed(cfg.seed);
    rng::seedFromTime();
    initialised = true;
    return true;
}

void runFrame() {
    if (!initialised) return;
    if (!started) {
        // After main registered its callbacks, before the first frame.
        started = true;
        events::dispatchSystem("applicationStart");
    }
    // The step comes before any event of the frame: with the default step and clock start, frame 1
    // runs at about 1016.667 ms, while applicationStart still saw 1000.
    if (clock::isVirtual()) clock::advance(cfg.frameMs);
    ++frame;

    // Scripted events are queued before deliverQueued() so that they reach the game in the frame
    // they name.
    deliverScript(frame);
    pumpSdl();
    events::deliverQueued();
    // Iterates over a copy, so a hook may add or remove hooks while running. Such a change takes
    // effect in the next frame; a hook removed by an earlier one still runs this time.
    for (auto hooks = frameStartHooks.list; auto& [id, hook] : hooks) {
        (void)id;
        if (hook) hook();
    }
    // Read once, so timers and tweens of one frame work with the same time.
    double now = clock::nowMs();
    timer::step(now);
    tween::step(now);
    events::dispatchFrame();
    // What the frame saved goes to the disk off the frame loop, each file once.
    files::flushWrites();

    if (cfg.render && render::active()) render::drawFrame();
    takeShots(frame);
    trace::endFrame();

    // With --frames 3 the flag is set at the end of frame 3, after its drawing, shots and trace
    // line. The limiter is then skipped, as no frame follows.
    if (cfg.frames >= 0 && frame >= cfg.frames) quit = true;
    if (!cfg.headless && !quit) limitFrameRate();
}

int run() {
    if (!initialised) return 1;
    // Returns before any frame, so applicationStart is not sent either.
    if (cfg.frames == 0) return 0;
    while (!quit) runFrame();
    return 0;
}

void shutdown() {
    if (!initialised) return;
    // Last registered first: what was set up later (the game's screens) is
    // given back while what it stands on (the services, the audio) still runs.
    auto hooks = shutdownHooks.list;
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
        if (it->second) it->second();
    // Placed after the hooks so that what they save is waited for too.
    files::waitWrites();
    // Display objects held by tweens and timers go before the renderer.
    tween::cancelAll();
    timer::cancelAll();
    tween::step(clock::nowMs());
    display::clearStage();
    render::shutdown();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    input::reset();  // closes the game controllers
    trace::close();
    IMG_Quit();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    frameStartHooks.list.clear();
    shutdownHooks.list.clear();
    verbs.clear();
    initialised = false;
}

bool isInitialised() { return initialised; }
void requestQuit() { quit = true; }
bool quitRequested() { return quit; }
const Config& config() { return cfg; }
long frameNumber() { return frame; }
double deviceAspect() { return aspect; }
double contentScale() { return scale; }
Bounds visibleArea() { return visible; }

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the plain full-screen bit, so a non-zero result covers
// both kinds of full screen.
bool isFullScreen() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void setFullScreen(bool on) {
    if (!window || on == isFullScreen()) return;
    // The desktop's own mode: no mode switch; the stage is letterboxed into it
    // through the size change that follows.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warn(std::string("cannot change to or from full screen: ") + SDL_GetError());
}

Point windowToContent(double px, double py) {
    // Before the renderer runs, or with drawing switched off, the view kept here stands in. With a
    // ppu of 2 and no offset, pixel 480 maps to 240 content units; a ppu of zero is replaced by 1
    // to keep the division valid.
    const render::View& v = render::active() ? render::view() : view;
    double ppu = v.ppu > 0 ? v.ppu : 1;
    return {(px - v.offsetX) / ppu, (py - v.offsetY) / ppu};
}

bool captureStage(const std::string& path) {
    if (!render::active()) return false;
    return render::capture(path);
}

// Registering a verb again replaces its handler.
void addScriptVerb(const std::string& verb, ScriptVerb handler) { verbs[verb] = std::move(handler); }

int addFrameStartHook(std::function<void()> hook) { return frameStartHooks.add(std::move(hook)); }
void removeFrameStartHook(int id) { frameStartHooks.remove(id); }
int addShutdownHook(std::function<void()> hook) { return shutdownHooks.add(std::move(hook)); }
void removeShutdownHook(int id) { shutdownHooks.remove(id); }

}  // namespace app
}  // namespace eng
