// Start-up and the frame loop.
#include "frame/main.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "engine/Random.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "menus/menu.h"
#include "story/cutscene.h"
#include "level/ingameUI.h"
#include "level/level.h"
#include "level/physicsManager.h"
#include "services/achievementManager.h"
#include "services/audioManager.h"
#include "services/debugStats.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "services/menuDebug.h"
#include "services/musicManager.h"
#include "services/spriteManager.h"
#include "services/statsManager.h"

namespace appMain {
namespace {

constexpr double MAX_DT = 0.08;  // seconds

struct Loop {
    ScreenModule* current = nullptr;
    std::optional<ScreenRequest> pending;
    bool loading = false;
    bool justSwitched = false;
    double lastFrameTime = 0;  // engine clock, ms
    std::optional<ScreenRequest> startRequest;
    bool firstUpdateDone = false;
    int keyListener = 0, touchListener = 0, keyFingerListener = 0, frameListener = 0, shutdownHook = 0;
    bool registered = false;
    double loadStartMs = 0;  // the last frame before a screen switch
};
Loop loop;
std::map<std::string, ScreenModule*> screens;

nlohmann::json argsJson(const ScreenArg& first, const ScreenArg& second) {
    return nlohmann::json::array({argToJson(first), argToJson(second)});
}

void ensureScreens() {
    if (!screens.count("menu")) screens["menu"] = &menu::screen();
    if (!screens.count("level")) screens["level"] = &level::screen();
    if (!screens.count("cutscene")) screens["cutscene"] = &cutscene::screen();
}

std::string megabytes(size_t bytes) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", static_cast<double>(bytes) / 1048576.0);
    return buf;
}

}  // namespace

void setScreen(const std::string& name, ScreenModule* screen) {
    if (screen)
        screens[name] = screen;
    else
        screens.erase(name);  // back to the stand-in
}

ScreenModule* getScreen(const std::string& name) {
    ensureScreens();
    auto it = screens.find(name);
    return it == screens.end() ? nullptr : it->second;
}

void setStartRequest(std::optional<ScreenRequest> request) {
    loop.startRequest = std::move(request);
    loop.firstUpdateDone = false;
}

std::optional<ScreenRequest> parseStartRequest(const std::vector<std::string>& args) {
    auto it = std::find(args.begin(), args.end(), "--request");
    if (it == args.end()) return std::nullopt;
    std::vector<std::string> words;
    for (++it; it != args.end() && words.size() < 3 && it->rfind("--", 0) != 0; ++it) words.push_back(*it);
    if (words.empty() || (words[0] != "menu" && words[0] != "level" && words[0] != "cutscene")) {
        eng::log::print("ERROR: --request needs a target: menu, level MODE [N] or cutscene N");
        return std::nullopt;
    }
    ScreenRequest r{words[0], {}, {}};
    if (words.size() > 1) r.first = argFromWord(words[1]);
    if (words.size() > 2) r.second = argFromWord(words[2]);
    return r;
}

ScreenModule* currentScreen() { return loop.current; }
bool isLoading() { return loop.loading; }
const std::optional<ScreenRequest>& pendingRequest() { return loop.pending; }

void start() {
    // 1. The shared constants, measured from the device.
    global::init();
    // 2. Console output unbuffered.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // 3. Multitouch.
    eng::native::enableMultitouch();
    // 4. The random generator, seeded with the time in whole seconds (or the run's --seed).
    const auto& cfg = eng::app::config();
    eng::rng::seed(cfg.seed ? *cfg.seed : static_cast<uint64_t>(std::time(nullptr)));
    // 5. The status bar.
    eng::native::hideStatusBar();
    // 6. The clock, for the first screen's load time.
    loop = Loop{};
    loop.startRequest = parseStartRequest(cfg.gameArgs);
    loop.lastFrameTime = eng::clock::nowMs();
    // 7. The modules' one-time set-up: the achievements' application-start
    //    listener. Still to come with their own modules: the sound effects
    //    reserve their channels, the level installs its suspend and resume
    //    listener.
    level::registerScreen();
    ensureScreens();
    achievementManager::init();
    statsManager::init();
    // 8. Frame statistics (they do nothing without DEBUG).
    debugStats::init();
    // 9. The collision world.
    physicsManager::init();
    // 10. The loading screen (picture, bar, house-ad banner).
    loadingScreen::init();
    // 11. Save data, then settings.
    gameState::loadGame();
    gameSettings::loadSettings();
    // 12. Play statistics: every tally zero.
    gameStatsManager::init();
    // 13. The common files.
    loadingScreen::loadCommonFiles();
    // 14. The sound table; a changed volume is applied at once from now on.
    audioManager::loadSounds();
    gameSettings::setVolumeListeners(musicManager::setVolume, audioManager::setVolume);
    // 15. The menu track and the three boss pieces, kept for the run.
    musicManager::loadMenuMusic();
    // 16. Loop state.
    loop.justSwitched = true;
    loop.pending.reset();
    loop.loading = false;
    // 17. The menu, built directly, without the loading screen.
    loop.current = getScreen("menu");
    loop.current->init({}, {});
    global::CURRENT_SCREEN = loop.current;
    eng::trace::event("screen", {{"name", loop.current->name()}, {"args", argsJson({}, {})}});
    // 18. The level's preload does nothing.
    // 19. The callbacks.
    loop.keyListener = eng::events::addKeyListener(key);
    loop.touchListener = eng::events::addTouchListener(touch);
    //     On a desktop, held keys and pad buttons are fingers on the HUD's halves.
    ingameUI::bindKeyFingers();
    loop.keyFingerListener = eng::events::addKeyFingerListener(keyFinger);
    loop.frameListener = eng::events::addFrameListener(frame);
    loop.registered = true;
    // When the run ends (quit, window closed, --frames reached) the screen
    // still running gives back what it built, so nothing is torn down behind it.
    loop.shutdownHook = eng::app::addShutdownHook([] {
        if (loop.current && !loop.loading) loop.current->clean();
        loop.current = nullptr;
    });
}

void frame() {
    if (!loop.current) return;
    if (loop.loading) {
        // A loading frame does nothing else: no screen, no clock, no statistics.
        const ScreenRequest& r = *loop.pending;
        if (!loadingScreen::preload(r.target, r.first, r.second)) {
            loop.loading = false;
        } else {
            eng::trace::event("preload", {{"what", loadingScreen::lastStep()}});
            loadingScreen::updateProgress(r.target);
        }
        return;
    }

    // 1. Frame statistics: end "render", start "mainLoop".
    debugStats::endTime("render");
    debugStats::startTime("mainLoop");

    // 2. The load that just ended: the new screen.
    if (loop.pending) {
        ScreenRequest r = *loop.pending;
        loop.pending.reset();
        loop.current = getScreen(r.target);
        if (!loop.current) loop.current = getScreen("menu");
        loop.current->init(r.first, r.second);
        global::CURRENT_SCREEN = loop.current;
        loadingScreen::hide();
        loop.justSwitched = true;
        eng::trace::event("screen", {{"name", r.target}, {"args", argsJson(r.first, r.second)}});
    }

    // 3. After a switch: the load time (frame statistics) and the texture memory.
    if (loop.justSwitched) {
        if (loop.loadStartMs > 0) debugStats::setLoadTime(eng::clock::nowMs() - loop.loadStartMs);
        if (global::DEBUG && !menuDebug::isDBLogging())
            eng::log::print("TextureMemoryUsed: " + megabytes(eng::native::textureMemoryUsed()) + " MB");
        loop.justSwitched = false;
    }

    // 4. The time step, capped.
    const double now = eng::clock::nowMs();
    const double dt = std::min((now - loop.lastFrameTime) / 1000.0, MAX_DT);
    loop.lastFrameTime = now;

    // 5. Frame statistics.
    debugStats::update(dt);

    // 6. The screen.
    std::optional<ScreenRequest> answer = loop.current->update(dt);
    if (!loop.firstUpdateDone) {
        loop.firstUpdateDone = true;
        if (loop.startRequest) answer = loop.startRequest;
        loop.startRequest.reset();
    }
    if (answer && !getScreen(answer->target)) {
        eng::log::print("ERROR: no screen named " + answer->target);
        answer.reset();
    }
    loop.pending = answer;

    // 7. The sound effects' replay clocks.
    audioManager::update(dt);
    // 8. The screen wants music while the music channel is paused and no
    //    switch is pending: everything resumes.
    if (loop.current->shouldMusicBePlaying() && musicManager::isNotPlaying()) audioManager::unpauseAll();

    // 9. A request: clean, show the loading screen, declare the pools.
    if (loop.pending) {
        const ScreenRequest& r = *loop.pending;
        eng::trace::event("request", {{"target", r.target}, {"args", argsJson(r.first, r.second)}});
        loop.loadStartMs = now;
        loop.current->clean();
        loadingScreen::show(r.target, r.first, r.second);
        if (r.target == "level") spriteManager::initPools(argText(r.first), argNumber(r.second).value_or(1));
        loop.loading = true;
    }

    // 10. Frame statistics: end "mainLoop", start "render".
    debugStats::endTime("mainLoop");
    debugStats::startTime("render");
}

bool touch(const eng::TouchEvent& event) {
    if (loop.loading || !loop.current) return false;
    loop.current->touchHandler(event);
    return false;
}

std::optional<bool> key(const eng::events::KeyEvent& event) {
    if (loop.loading || !loop.current) {
        // The screen cleaned at the start of the load hears nothing; a back
        // release is still answered, so the platform does not act on it.
        if (event.keyName == "back" && event.phase == "up") return true;
        return std::nullopt;
    }
    if (event.keyName == "back" && event.phase == "up") return loop.current->backHandler();
    if (event.keyName == "menu" && event.phase == "down") loop.current->menuButtonHandler();
    if (event.keyName == "pause" && event.phase == "down") loop.current->pauseKeyHandler();
    return std::nullopt;
}

bool keyFinger(const eng::TouchEvent& event) {
    if (loop.loading || !loop.current) return false;
    loop.current->keyFingerHandler(event);
    return false;
}

void stop() {
    if (loop.registered) {
        eng::events::removeKeyListener(loop.keyListener);
        eng::events::removeTouchListener(loop.touchListener);
        eng::events::removeKeyFingerListener(loop.keyFingerListener);
        eng::events::removeFrameListener(loop.frameListener);
        eng::app::removeShutdownHook(loop.shutdownHook);
    }
    loop = Loop{};
    global::CURRENT_SCREEN = nullptr;
}

}  // namespace appMain
