// The shooters in the real level screen: a small fixture of three parts, the
// frame loop from start-up, both colours, and the level's end.
#include <gtest/gtest.h>
#include <set>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "objects/Bomb.h"
#include "objects/Firework.h"
#include "objects/Ship.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"
#include "services/spriteManager.h"

namespace {

// The fixture "shooters" (its own small name table), which the test mode
// plays as its three parts before it goes back to the menu:
//   nextLevel      ground; a red ship A spawns at 200; a red turret at 624 fires down
//   nextLevelLoop  ground; a red bomb at 400; a red fountain at 600 throws up
//   end            ground; a red firework at 300 bursts 0.4 s after launch
// The fixture "rocket" has one part of its own: a red firework at 600 that
// fires straight up with a lifetime of 1.2 s; its launcher has scrolled out
// past the left edge 1.1 s after the launch.
class ShootersLevel : public ::testing::Test {
protected:
    void start(const std::string& fixture = "shooters") {
        eng::files::setResourceRoot(std::string(KIVEXE_TEST_FIXTURES) + "/levelscreen/" + fixture);
        levelManager::resetForTests();
        namesManager::reload();
        objectFactory::registerBuiltInTypes();
        eng::log::startCapture();
        appMain::start();
        appMain::setStartRequest(ScreenRequest::level("modeTest"));
        for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
        ASSERT_TRUE(level::getState().has_value());
    }
    // Frames until the level is left for the menu (or n ran out).
    void playToTheEnd(int n) {
        for (int i = 0; i < n && level::getState(); ++i) {
            h.frame();
            for (Ship* s : enemyManager::activeShips()) shipStates.insert(s->state);
            for (const auto& o : level::activeObjects())
                if (auto* b = dynamic_cast<Bomb*>(o.get())) bombStates.insert(b->state);
            maxBullets = std::max(maxBullets, bulletManager::liveCount());
            died = died || (level::getPlayer() && level::getPlayer()->isDead());
        }
    }
    void TearDown() override {
        level::screen().clean();
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
        eng::log::stopCapture();
    }
    Character& hero() { return *level::getPlayer(); }
    std::set<std::string> shipStates, bombStates;
    int maxBullets = 0;
    bool died = false;
    eng::test::Harness h{[] {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;
        return c;
    }()};
};

}  // namespace

TEST_F(ShootersLevel, InRedSheAbsorbsTheStreamsKicksTheBombAndTheLevelEndsWithNothingLeftOver) {
    start();
    h.tap(60, 160);  // the left half: she turns red
    h.frame();
    ASSERT_EQ(hero().polarity, "red");
    playToTheEnd(1500);
    EXPECT_FALSE(died);
    EXPECT_FALSE(level::getState().has_value()) << "the test mode ran out of parts and went to the menu";
    for (const char* s : {"flyIn", "opening", "flyOut"}) EXPECT_TRUE(shipStates.count(s)) << s;
    EXPECT_TRUE(bombStates.count("bounce")) << "the red bomb was kicked";
    EXPECT_GT(maxBullets, 25);
    for (const std::string& line : eng::log::captured()) {
        EXPECT_EQ(line.find("not freed"), std::string::npos) << line;
        EXPECT_EQ(line.find("leak"), std::string::npos) << line;
    }
}

TEST_F(ShootersLevel, InBlueTheRedStreamKillsHerAndTheRespawnClearsTheBulletsAndShips) {
    start();
    ASSERT_EQ(hero().polarity, "blue");
    int frames = 0;
    while (!hero().isDead() && frames < 600) {
        h.frame();
        ++frames;
    }
    ASSERT_TRUE(hero().isDead());
    // Under the red turret of the first part (read from x 0).
    EXPECT_GT(hero().body.x, 600);
    EXPECT_LT(hero().body.x, 680);
    for (int i = 0; i < 200 && hero().isDead(); ++i) h.frame();
    ASSERT_FALSE(hero().isDead()) << "respawned";
    EXPECT_EQ(enemyManager::activeCount(), 0);
    h.frame();
    EXPECT_LT(bulletManager::liveCount(), 25) << "the reset took the bullets back; only new shots fly";
}

// A rocket in flight flies on and bursts though its launcher has scrolled
// out, and the firework is freed once the rocket is done.
TEST_F(ShootersLevel, ARocketInFlightBurstsAfterItsLauncherScrolledOut) {
    start("rocket");
    Firework* f = nullptr;
    double burstX = 0, launchX = 0;
    int ring = 0;
    for (int i = 0; i < 600 && level::getState() && !burstX; ++i) {
        const std::string before = f ? f->state : "";
        h.frame();
        for (const auto& o : level::activeObjects())
            if (auto* fw = dynamic_cast<Firework*>(o.get())) f = fw;
        if (f && before == "init" && f->state == "firework") launchX = hero().body.x;
        if (f && before == "firework" && f->state == "done") {
            burstX = hero().body.x;
            ring = bulletManager::liveCount();
        }
    }
    ASSERT_TRUE(f);
    ASSERT_GT(launchX, 0) << "launched";
    EXPECT_GT(burstX, 0) << "the rocket burst";
    // Its launcher's right edge (632) was more than 100 behind her: off the screen.
    EXPECT_GT(burstX - 632, 100);
    EXPECT_EQ(ring, Firework::BURST);
    playToTheEnd(1500);
    EXPECT_FALSE(level::getState().has_value());
    for (const std::string& line : eng::log::captured()) EXPECT_EQ(line.find("not freed"), std::string::npos) << line;
}
