// In-process test harness: the real engine, headless, on a virtual clock.
#include "engine/Harness.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/Clock.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Tween.h"

namespace eng::test {

Config Harness::defaultConfig() {
    Config c;
    c.headless = true;
    c.seed = 1;
    return c;
}

// The engine's state is process-wide, so a second harness shuts down the engine the first one
// started; use them one after another.
Harness::Harness(Config config) {
    // Forced even when the caller's config says otherwise.
    config.headless = true;
    if (app::isInitialised()) app::shutdown();
    // A clean slate: nothing left over from an earlier test.
    events::clearAll();
    tween::cancelAll();
    timer::cancelAll();
    display::clearStage();
    if (config.documents.empty()) {
        documents_ = makeTempDir("kivexe-docs");
        ownDocuments_ = true;
        config.documents = documents_;
    } else {
        documents_ = config.documents;
    }
    // A failed start only warns: the object still exists and the test runs on.
    if (!app::init(config)) log::warn("test harness: the engine did not start");
}

// The engine stops before its folder is deleted; a folder the caller passed in stays.
Harness::~Harness() {
    app::shutdown();
    events::clearAll();
    if (ownDocuments_) removeTree(documents_);
}

void Harness::frame() { app::runFrame(); }

void Harness::frames(int n) {
    // Zero or a negative n runs no frame.
    for (int i = 0; i < n; ++i) app::runFrame();
}

void Harness::advance(double ms) { clock::advance(ms); }

void Harness::touch(const std::string& phase, double x, double y, int id) { events::queueTouch(phase, x, y, id); }

void Harness::tap(double x, double y, int id) {
    events::queueTouch("began", x, y, id);
    events::queueTouch("ended", x, y, id);
}

std::optional<bool> Harness::key(const std::string& name, const std::string& phase) {
    return events::dispatchKey({name, phase});
}

void Harness::system(const std::string& type) { events::dispatchSystem(type); }

bool Harness::capture(const std::string& pngPath) { return app::captureStage(pngPath); }

DisplayObject* Harness::find(const std::string& name) { return display::findByName(name); }

std::string Harness::dump() { return display::dumpTree(); }

std::string makeTempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR means /tmp: prefix "kivexe" gives "/tmp/kivexe-XXXXXX".
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // An empty result means failure; removeTree ignores it.
    if (!::mkdtemp(buf.data())) return {};
    return std::string(buf.data());
}

namespace {
// A non-zero result ends the walk, leaving the remaining entries.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }
}  // namespace

// FTW_DEPTH visits contents before their folder, since remove() needs it empty; FTW_PHYS removes
// symbolic links without following them.
void removeTree(const std::string& dir) {
    if (dir.empty() || dir == "/") return;
    ::nftw(dir.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace eng::test
