// Installs the services into the running application: a frame-start hook
// (before the timers) that delivers what is due, a shutdown hook, the
// --input verbs, and, with a window, the keyboard filter of the alerts.
#include "engine/Services.h"

#include <cstdlib>

#include "engine/App.h"
#include "engine/Audio.h"
#include "engine/GameNet.h"
#include "engine/Log.h"
#include "engine/Native.h"
#include "engine/ServiceSettings.h"
#include "engine/ServicesInternal.h"

namespace eng::services {
namespace {
bool isInstalled = false;
int frameHook = 0, shutdownHook = 0;
}  // namespace

void install() {
    if (isInstalled || !app::isInitialised()) return;
    isInstalled = true;
    serviceSettings::reload();  // this run's resource folder
    const Config& cfg = app::config();
    bool windowed = !cfg.headless;
    if (!audio::isOpen()) audio::open(windowed && cfg.audio ? audio::Backend::Mixer : audio::Backend::Null);
    native::setLaunching(windowed);
    webview::setMode(windowed ? webview::Mode::Failing : webview::Mode::Scripted);
    if (windowed) internal::installKeyFilter();

    frameHook = app::addFrameStartHook([] { deliverPending(); });
    shutdownHook = app::addShutdownHook([] {
        internal::removeKeyFilter();
        resetAll();
        audio::close();
        isInstalled = false;
    });
    app::addScriptVerb("alert", [](const std::vector<std::string>& args) {
        if (args.empty()) return;
        native::answerAlert(std::atoi(args[0].c_str()));
    });
    app::addScriptVerb("webview", [](const std::vector<std::string>& args) {
        if (args.empty()) return;
        if (args[0] == "error") {
            webview::inject({"error", "", -1});
        } else if (args[0] == "link" && args.size() >= 2) {
            webview::inject({"link", args[1], 0});
        } else {
            log::warn("input: webview wants \"error\" or \"link URL\"");
        }
    });
}

bool installed() { return isInstalled; }

void deliverPending() {
    audio::deliverCompletions();
    internal::deliverAlert();
    internal::deliverWebView();
    internal::deliverNet();
}

void resetAll() {
    internal::resetNative();
    internal::resetNet();
}

namespace internal {
void ensureInstalled() {
    if (!isInstalled && app::isInitialised()) install();
}
}  // namespace internal

}  // namespace eng::services
