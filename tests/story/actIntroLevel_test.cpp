// The act intros (levels 11, 21 and 41) played in their real story level
// from a fresh save: what the level does when the scene ends, skipped or
// played to its end, and a skip made while the scene is paused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Particles.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/main.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/menuDebug.h"
#include "services/musicManager.h"
#include "services/spriteManager.h"
#include "story/commScreen.h"

namespace {

struct Trace {
    std::vector<nlohmann::json> lines;
    Trace() {
        eng::trace::setSink([this](const nlohmann::json& l) { lines.push_back(l); });
    }
    ~Trace() { eng::trace::setSink(nullptr); }
};

eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

// One story level from start-up, through the loading screen, with a fresh
// documents folder: the act intro is due.
class IntroRun {
public:
    explicit IntroRun(int level) {
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        levelManager::resetForTests();
        namesManager::reload();
        objectFactory::registerBuiltInTypes();
        commScreen::resetModule();
        appMain::start();
        appMain::setStartRequest(ScreenRequest::level("modeStory", level));
        for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
    }
    ~IntroRun() {
        level::screen().clean();
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
    }
    void skip() { h.tap(global::FAR_RIGHT - 30, global::FAR_TOP + 20, 5); }
    void pause() { h.tap(global::FAR_LEFT + 30, global::FAR_TOP + 20, 4); }
    // Taps in the middle until the scene has run through (at most n frames).
    bool playThrough(int n = 60 * 240) {
        for (int i = 1; i <= n && level::getState() == "story"; ++i) {
            if (i % 30 == 0) h.tap(240, 200, 6);
            h.frame();
        } return level::getState() == "play";
    }
    eng::test::Harness h{quiet()};
    Trace t;
};

// The last piece started on the music channel.
std::string lastMusic(const Trace& t) {
    std::string path;
    for (const auto& l : t.lines)
        if (l["ev"] == "audio.play" && l["channel"] == 1) path = l["path"];
    return path;
}

struct Act {
    int level;
    const char* pieces;  // the folder of the act's level music
};
const Act ACTS[] = {
    {11, "music/Act 2/Qarneth Dawn parts/"},
    {21, "music/Act 3/Into Hell pieces/"},
    {41, "music/Act 5/Judgement Day PIeces/"},
};

}  // namespace

TEST(ActIntroInLevel, TheActsLevelMusicPlaysAfterItsIntroSkippedOrPlayedToItsEnd) {
    for (const bool skipped : {true, false}) {
        for (const Act& act : ACTS) {
            SCOPED_TRACE(std::to_string(act.level) + (skipped ? " skipped" : " played to its end"));
            IntroRun run(act.level);
            ASSERT_EQ(level::getState(), std::optional<std::string>("story"));
            if (skipped) {
                run.h.frames(250);
                run.skip();
                run.h.frame();
                ASSERT_EQ(level::getState(), std::optional<std::string>("play"));
            } else {
                ASSERT_TRUE(run.playThrough());
            }
            run.h.frames(300);
            EXPECT_EQ(lastMusic(run.t).rfind(act.pieces, 0), 0u) << lastMusic(run.t);
            EXPECT_TRUE(eng::audio::isActive(1));
            EXPECT_FALSE(eng::audio::isPaused(1));
        }
    }
}

TEST(ActIntroInLevel, ASkipWhileTheSceneIsPausedLeavesTheLevelFullyUnpaused) {
    IntroRun run(21);
    ASSERT_EQ(level::getState(), std::optional<std::string>("story"));
    run.h.frames(100);  // the scene has shown the HUD
    run.pause();
    run.h.frame();
    ASSERT_EQ(level::getState(), std::optional<std::string>("pausedStory"));
    ASSERT_TRUE(eng::particles::frozen());
    run.skip();
    run.h.frame();
    EXPECT_EQ(level::getState(), std::optional<std::string>("play"));
    EXPECT_FALSE(level::isPaused());
    EXPECT_FALSE(eng::particles::frozen()) << "the level's effects run again";
    EXPECT_FALSE(eng::audio::isPaused(1));
    run.h.frames(60);
    EXPECT_EQ(level::getState(), std::optional<std::string>("play"));
}
