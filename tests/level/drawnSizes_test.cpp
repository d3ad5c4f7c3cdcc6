// A part within the part limits plays: whatever size a record asks for, what
// reaches the rasteriser is bounded by what the screen shows, and a speed
// trigger's factor is bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/Trigger.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "level/partLimits.h"
#include "services/spriteManager.h"

namespace fs = std::filesystem;

namespace {

// The shipped resources with the test mode's two parts replaced.
class OwnParts : public ::testing::Test {
protected:
    void play(const std::string& part) {
        dir_ = eng::test::makeTempDir("kivexe-parts");
        const fs::path from(KIVEXE_RESOURCE_DIR), to(dir_);
        for (const auto& e : fs::directory_iterator(from))
            if (e.path().filename() != "maps") fs::create_symlink(e.path(), to / e.path().filename());
        fs::create_directories(to / "maps");
        for (const auto& e : fs::directory_iterator(from / "maps")) fs::create_symlink(e.path(), to / "maps" / e.path().filename());
        for (const char* name : {"nextLevel.map", "nextLevelLoop.map"}) {
            fs::remove(to / "maps" / name);
            std::ofstream(to / "maps" / name) << part;
        }
        eng::files::setResourceRoot(dir_);
        levelManager::resetForTests();
        namesManager::reload();
        objectFactory::registerBuiltInTypes();
        appMain::start();
        appMain::setStartRequest(ScreenRequest::level("modeTest"));
        for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
        ASSERT_TRUE(level::getState().has_value());
    }
    void TearDown() override {
        level::screen().clean();
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
        eng::files::setResourceRoot(KIVEXE_RESOURCE_DIR);
        if (!dir_.empty()) eng::test::removeTree(dir_);
    }
    eng::test::Harness h;
    std::string dir_;
};

}  // namespace

TEST_F(OwnParts, AWheelAsWideAsThePartLimitsAllowIsDrawnNoLargerThanTheScreen) {
    // A wheel record 16384 units wide with the scale flag: a scale of 93, an
    // image over 36,000 pixels across at 960 x 640.
    play("256,20\n12,-128,480,4096,160\n19,500,300,32768,32,48,1,31,45,37,-1.5\n");
    double largest = 0;
    for (int i = 0; i < 600; ++i) {
        h.frame();
        largest = std::max(largest, eng::render::lastDrawStats().largestArea);
    }
    EXPECT_GT(largest, 960.0 * 640.0 * 0.5) << "the wheel was drawn over the screen";
    // What is larger than four screens is cut to the screen (and a margin of
    // two pixels) before it reaches the rasteriser.
    EXPECT_LE(largest, 4.0 * 960 * 640) << "no draw reaches the rasteriser larger than four screens";
}

TEST_F(OwnParts, ASpeedTriggerFactorOutsideItsBoundsIsBoundedWithOneLine) {
    play("50,20\n12,0,480,1600,160\n");
    Character* hero = level::getPlayer();
    ASSERT_NE(hero, nullptr);
    struct Case {
        double value, expect;
    };
    for (const Case& c : {Case{1.5, 1.5}, Case{1e12, partLimits::MAX_SCALE_SPEED}, Case{-3, partLimits::MIN_SCALE_SPEED},
                          Case{std::nan(""), 1}, Case{HUGE_VAL, 1}}) {
        MapRecord r;
        r.type = "Trigger";
        r.keys = {{"triggerName", std::string("scaleSpeed")}, {"value", c.value}};
        Trigger t(r);
        t.init();
        eng::log::startCapture();
        t.fire();
        const auto lines = eng::log::stopCapture();
        EXPECT_DOUBLE_EQ(hero->scaleSpeed, c.expect) << c.value;
        EXPECT_EQ(lines.size(), c.value == c.expect ? 0u : 1u) << c.value;
        if (c.value != c.expect && !lines.empty()) EXPECT_EQ(lines[0].rfind("ERROR: Trigger: scaleSpeed", 0), 0u) << lines[0];
    }
}
