// A story level's end in the real level screen: the completion saves the
// progress and reports a dozen achievements to the platform at once. Each
// file is written at most once a frame, none on the frame loop's thread, and
// no frame waits for the writer.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/GameNet.h"
#include "engine/Harness.h"
#include "support/storyFixture.h"
#include "frame/main.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/achievementManager.h"
#include "services/gameState.h"
#include "services/spriteManager.h"

namespace fs = std::filesystem;

namespace {

// The files renamed into place in the documents folder since the last call.
class Renames {
public:
    explicit Renames(const std::string& dir) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The temporary's move away too, so that no two renames in a row
        // are one event merged.
        if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~Renames() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    std::map<std::string, int> take() {
        std::map<std::string, int> out;
        alignas(inotify_event) char buf[4096];
        ssize_t n;
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                auto* e = reinterpret_cast<inotify_event*>(p);
                if (e->len > 0 && (e->mask & IN_MOVED_TO)) ++out[e->name];
                p += sizeof(inotify_event) + e->len;
            }
        }
        return out;
    }

private:
    int fd_ = -1;
};

TEST(LevelEnd, EachFileIsWrittenOnceAFrameOffTheFrameLoop) {
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
    // The story fixture (levels 7 and 8 on one plain part each) over the game's art and sounds.
    const std::string dir = eng::test::makeTempDir("kivexe-levelend");
    const fs::path res = storyfixture::resources(dir, "story");
    eng::files::setResourceRoot(res.string());

    // Five levels with every letter, the orb and no death: the completion
    // reports the nine counting achievements, each with progress to send.
    nlohmann::json save = saveData::toJson(saveData::defaults());
    save["unlockedLevel"] = 7;
    for (int k = 0; k < 5; ++k) {
        save["numDeaths"][k] = 0;
        save["collectedData"][k] = {{"stars", {1, 2, 1, 2, 1, 2}}, {"orb", 1}};
    }
    std::ofstream(h.documents() + "/saveFile") << save.dump();

    eng::gamenet::useBackend(eng::gamenet::Backend::Local);
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    Renames renames(h.documents());
    ASSERT_TRUE(renames.ok());
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeStory", 7));

    eng::files::waitWrites();
    const long onCaller = eng::files::writeStats().onCallerThread;
    std::map<std::string, int> total;
    long resultsAt = -1, framesThatWaited = 0;
    for (long f = 1; f < 3000 && (resultsAt < 0 || f < resultsAt + 120); ++f) {
        // Nothing in a frame waits for a write still on its way to the disk
        // (a read of a documents file would): a slow disk cannot hold a frame.
        const long waits = eng::files::writeStats().waits;
        h.frame();
        framesThatWaited += eng::files::writeStats().waits != waits;
        if (resultsAt < 0 && level::getState() == "results") resultsAt = f;
        // What the frame handed to the writer is through before the next one.
        eng::files::waitWrites();
        for (const auto& [name, count] : renames.take()) {
            EXPECT_LE(count, 1) << name << " written " << count << " times in frame " << f;
            total[name] += count;
        }
    }
    ASSERT_GE(resultsAt, 0) << "the results panel never opened";
    EXPECT_GE(total["saveFile"], 1);
    EXPECT_GE(total["gamenet.json"], 1);
    EXPECT_EQ(eng::files::writeStats().onCallerThread, onCaller) << "a write ran on the frame loop";
    EXPECT_EQ(framesThatWaited, 0) << "frames waited for the file writer";
    auto written = nlohmann::json::parse(*eng::files::readFile("saveFile", eng::files::Root::Documents));
    EXPECT_EQ(written["unlockedLevel"], 8);
    auto store = nlohmann::json::parse(*eng::files::readFile("gamenet.json", eng::files::Root::Documents));
    EXPECT_EQ(store["achievements"]["ID_KIVEXE_10"]["percent"], 50);
    EXPECT_EQ(store["achievements"]["ID_FLAWLESS_50"]["percent"], 12);

    storyfixture::stopGame();
    eng::test::removeTree(dir);
}

}  // namespace
