#pragma once
// The application: window or headless surface, the frame loop, the letterbox
// view, and the command-line options of the headless harness.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "engine/Display.h"

namespace eng {

struct Config {
    bool headless = false;        // --headless: software rendering off screen, no audio device, virtual clock
    bool render = true;           // false: skip drawing (logic-only tests)
    int width = 960, height = 640;  // --size WxH (window or surface pixels)
    double frameMs = 1000.0 / 60.0; // --frame-ms X (virtual clock step)
    long clockStart = 0;          // --clock-start N: the virtual clock starts N steps after 1000 ms
    long frames = -1;             // --frames N: run N frames, then exit 0
    std::optional<uint64_t> seed; // --seed N (else the time in whole seconds)
    std::string resources;        // --resources DIR (default: the build's resource folder)
    std::string documents;        // --documents DIR (default: SDL_GetPrefPath)
    std::string input;            // --input FILE: scripted events
    std::string trace;            // --trace FILE: JSON lines
    bool debug = false;           // --debug: the game's DEBUG switch on
    std::string platform = "Linux";  // --platform NAME
    bool audio = true;            // false: the null audio backend even with a window
    std::vector<std::string> gameArgs;  // options the engine does not know (the game reads them)
};

// Parses the options above; unknown "--x" options and their values go to gameArgs.
// Returns false with a message for a malformed known option.
bool parseArgs(int argc, char** argv, Config& out, std::string& error);
std::string usage();

namespace app {

// Opens the window (or the off-screen surface), the audio, fonts and files.
bool init(const Config& config);
// One iteration: events, audio completions, timers, tweens, frame listeners,
// draw; then the state trace line. Headless: the virtual clock advances first.
void runFrame();
// Runs frames until quit is requested or --frames is reached; returns the exit code.
int run();
void shutdown();
bool isInitialised();

void requestQuit();
bool quitRequested();

const Config& config();
long frameNumber();   // the frame now running, counting from 1

// Screen geometry, fixed at start-up.
double deviceAspect();   // window width / height, clamped to [4/3, 16/9]
double contentScale();   // pixels per logical unit
// The visible area in content units (beyond 0..480 x 0..320 on wider or taller screens).
Bounds visibleArea();
// Window pixels <-> content units.
Point windowToContent(double px, double py);
// The window fills the screen (F11 or Alt+Enter toggle it); false headless.
bool isFullScreen();
void setFullScreen(bool on);

// Capture the whole stage to a PNG or JPEG file (by extension) at the window's pixel size.
bool captureStage(const std::string& path);

// Verbs and hooks registered here last until shutdown(), which forgets them
// (register them again after the next init).
// Extra verbs of the --input script ("F verb args..."): services add their own.
// The handler runs at the start of frame F, before that frame's queued input
// is delivered; args are the words after the verb.
using ScriptVerb = std::function<void(const std::vector<std::string>& args)>;
void addScriptVerb(const std::string& verb, ScriptVerb handler);

// Called at the start of every frame, after input and before timers (the
// audio's completions are delivered here). Returns an id.
int addFrameStartHook(std::function<void()> hook);
void removeFrameStartHook(int id);
// Called once by shutdown(), before the renderer and SDL go away, the last
// registered first.
int addShutdownHook(std::function<void()> hook);
void removeShutdownHook(int id);

}  // namespace app
}  // namespace eng
