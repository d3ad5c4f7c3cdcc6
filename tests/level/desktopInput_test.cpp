// Playing on a desktop: held keys and pad buttons are fingers on the HUD's
// two halves (the jump keys on the right, the switch keys on the left), so
// the HUD's rules, the swap setting among them, apply to them unchanged; they
// never press a menu, overlay or panel button. A pad's Start is the pause
// button, its Back the back key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "frame/main.h"
#include "level/Character.h"
#include "level/ingameUI.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "services/gameSettings.h"
#include "services/spriteManager.h"

namespace {

eng::Config quiet() {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    return c;
}

// The real frame loop into the test mode's level on the flat fixture ground.
class DesktopKeys : public ::testing::Test {
protected:
    void SetUp() override {
        eng::files::setResourceRoot(std::string(KIVEXE_TEST_FIXTURES) + "/levelscreen/loop");
        levelManager::resetForTests();
        namesManager::reload();
        objectFactory::registerBuiltInTypes();
        appMain::start();
        appMain::setStartRequest(ScreenRequest::level("modeTest"));
        for (int i = 0; i < 3000 && !level::getState(); ++i) h.frame();
        ASSERT_TRUE(level::getState().has_value()) << "the level screen started";
        h.frames(3);
    }
    void TearDown() override {
        gameSettings::setSwapControls(false);
        level::screen().clean();
        appMain::stop();
        spriteManager::clean();
        levelManager::resetForTests();
    }
    Character& hero() { return *level::getPlayer(); }
    void key(const std::string& name, const std::string& phase) { eng::events::queueKey(name, phase); }
    eng::test::Harness h{quiet()};
};

struct AirSwitch {
    bool swap;
    const char* jumpKey;    // held
    const char* switchKey;  // tapped during the jump
};

class DesktopKeysAirSwitch : public DesktopKeys, public ::testing::WithParamInterface<AirSwitch> {};

}  // namespace

TEST_P(DesktopKeysAirSwitch, HeldJumpKeyAndATappedSwitchKeyLandHerInTheOtherColour) {
    const AirSwitch c = GetParam();
    gameSettings::setSwapControls(c.swap);
    ASSERT_EQ(hero().polarity, "blue");
    ASSERT_TRUE(hero().isOnGround());

    key(c.jumpKey, "down");
    h.frame();
    EXPECT_EQ(hero().state, "jump") << c.jumpKey << " jumps";
    EXPECT_EQ(hero().polarity, "blue");
    h.frames(12);
    ASSERT_FALSE(hero().isOnGround());
    key(c.switchKey, "down");
    key(c.switchKey, "up");
    h.frame();
    EXPECT_EQ(hero().polarity, "red") << c.switchKey << " switches";
    EXPECT_FALSE(hero().isOnGround()) << "switched in the air";
    EXPECT_EQ(ingameUI::switchTouches().size(), 0u) << "the tapped key's finger is up again";
    EXPECT_EQ(ingameUI::jumpTouches().size(), 1u) << "the jump key is still held";

    int frames = 0;
    while (!hero().isOnGround() && frames < 200) h.frame(), ++frames;
    EXPECT_GT(frames, 10);
    ASSERT_TRUE(hero().isOnGround()) << "she lands";
    EXPECT_EQ(hero().polarity, "red") << "in the other colour";
    key(c.jumpKey, "up");
    h.frame();
    EXPECT_TRUE(ingameUI::jumpTouches().empty());
    EXPECT_EQ(hero().state, "run") << "letting go on the ground starts nothing";
}

INSTANTIATE_TEST_SUITE_P(Keys, DesktopKeysAirSwitch,
                         ::testing::Values(AirSwitch{false, "space", "shift"}, AirSwitch{false, "k", "s"},
                                           AirSwitch{false, "up", "down"}, AirSwitch{true, "shift", "space"},
                                           AirSwitch{true, "j", "w"}),
                         [](const ::testing::TestParamInfo<AirSwitch>& i) {
                             return std::string(i.param.swap ? "swapped_" : "") + i.param.jumpKey + "_" +
                                    i.param.switchKey;
                         });

// A held key is one finger however often it repeats; letting go while she
// rises halves her upward speed, as lifting a finger does.
TEST_F(DesktopKeys, ARepeatIsNoNewPressAndLettingGoStopsTheJump) {
    key("w", "down");
    h.frame();
    ASSERT_EQ(hero().state, "jump");
    h.frames(3);
    key("w", "down");
    h.frame();
    EXPECT_EQ(ingameUI::jumpTouches().size(), 1u);
    const double vy = hero().physics.velocity.y;
    ASSERT_LT(vy, 0);
    key("w", "up");
    h.frame();
    EXPECT_GT(hero().physics.velocity.y, vy * 0.6) << "upward speed halved";
    EXPECT_TRUE(ingameUI::jumpTouches().empty());
}

// Start is the pause button: it toggles the pause, also from the pause
// overlay, and does nothing while the HUD is hidden; Back is the back key.
TEST_F(DesktopKeys, PadStartIsThePauseButtonAndBackTheBackKey) {
    eng::events::queuePad("start", "down");
    eng::events::queuePad("start", "up");
    h.frame();
    EXPECT_EQ(level::getState(), "paused");
    // The switch key does not press the overlay's buttons or its widgets.
    key("shift", "down");
    key("shift", "up");
    h.frames(2);
    EXPECT_EQ(level::getState(), "paused");
    EXPECT_EQ(hero().polarity, "blue");
    eng::events::queuePad("start", "down");
    h.frame();
    EXPECT_EQ(level::getState(), "play");
    eng::events::queuePad("start", "up");
    eng::events::queuePad("back", "down");
    eng::events::queuePad("back", "up");
    h.frame();
    EXPECT_EQ(level::getState(), "paused") << "the back key pauses the level";
    eng::events::queuePad("back", "down");
    eng::events::queuePad("back", "up");
    h.frame();
    EXPECT_EQ(level::getState(), "play");

    ingameUI::hide();
    eng::events::queuePad("start", "down");
    h.frame();
    EXPECT_EQ(level::getState(), "play") << "no pause button on screen, no pause";
}

namespace {

// The executable, headless, from start-up with an input script; its trace.
std::vector<nlohmann::json> runGame(const std::string& args, const std::string& input) {
    const std::string dir = eng::test::makeTempDir("kivexe-desktop");
    const std::string in = dir + "/in.txt", tr = dir + "/trace.jsonl";
    std::ofstream(in) << input;
    const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                            "' --headless --size 96x64 --seed 3 --documents '" + dir + "/docs' --input '" + in +
                            "' --trace '" + tr + "' " + args + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<nlohmann::json> lines;
    std::ifstream t(tr);
    for (std::string l; std::getline(t, l);) lines.push_back(nlohmann::json::parse(l));
    eng::test::removeTree(dir);
    return lines;
}

const nlohmann::json* stateAt(const std::vector<nlohmann::json>& lines, long frame) {
    for (const auto& l : lines)
        if (l["ev"] == "state" && l["frame"] == frame) return &l;
    return nullptr;
}

}  // namespace

TEST(DesktopInputScript, PadAJumpsAndTheTraceNamesTheButtonAndItsHalf) {
    // Story level 1 runs from frame 133 on.
    auto lines = runGame("--frames 240 --request level modeStory 1", "200 pad a down\n230 pad a up\n");
    const auto* before = stateAt(lines, 199);
    const auto* after = stateAt(lines, 200);
    ASSERT_TRUE(before && after);
    ASSERT_EQ((*before)["levelState"], "play");
    EXPECT_EQ((*before)["heroine"]["state"], "run");
    EXPECT_EQ((*after)["heroine"]["state"], "jump");
    std::vector<nlohmann::json> pads;
    for (const auto& l : lines)
        if (l["ev"] == "pad") pads.push_back(l);
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_EQ(pads[0]["frame"], 200);
    EXPECT_EQ(pads[0]["button"], "a");
    EXPECT_EQ(pads[0]["phase"], "down");
    EXPECT_EQ(pads[0]["half"], "right");
    EXPECT_LT(pads[0]["finger"].get<int>(), 0);
    EXPECT_EQ(pads[1]["phase"], "up");
    EXPECT_EQ(pads[1]["finger"], pads[0]["finger"]);
}

TEST(DesktopInputScript, KeysNeverPressAMenuButton) {
    // A tap in the middle of the right half on the title page opens the
    // other-modes page; the keys and pad buttons of both halves do nothing there.
    auto touched = runGame("--frames 40", "10 touch began 360 160 1\n10 touch ended 360 160 1\n");
    int pages = 0;
    for (const auto& l : touched) pages += l["ev"] == "menu.page" && l["frame"] == 10;
    ASSERT_EQ(pages, 1) << "the fixture's point is on a button";

    std::string keys;
    for (const char* k : {"space", "up", "w", "k", "shift", "down", "s", "j"})
        keys += std::string("10 key ") + k + " down\n12 key " + k + " up\n";
    for (const char* b : {"a", "b", "x"}) keys += std::string("14 pad ") + b + " down\n16 pad " + b + " up\n";
    auto lines = runGame("--frames 40", keys);
    int keyLines = 0;
    for (const auto& l : lines) {
        EXPECT_FALSE(l["ev"] == "menu.page" && l["frame"] > 0) << l.dump();
        EXPECT_NE(l["ev"], "request") << l.dump();
        if (l["ev"] == "key") {
            ++keyLines;
            EXPECT_EQ(l["half"], l["key"] == "space" || l["key"] == "up" || l["key"] == "w" || l["key"] == "k"
                                     ? "right"
                                     : "left")
                << l.dump();
        }
    }
    EXPECT_EQ(keyLines, 16);
}
