// The frame loop from start-up: switches through the loading screen with their
// exact frame counts, the capped time step, input during loading, the key table.
#include <gtest/gtest.h>
#include <map>
#include "engine/Harness.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "frame/main.h"
#include "services/menuDebug.h"
#include "services/spriteManager.h"

namespace {

// A screen that records what the loop does to it.
struct FakeScreen : ScreenModule {
    explicit FakeScreen(const char* n) : n_(n) {}
    const char* name() const override { return n_; }
    void init(const ScreenArg& a, const ScreenArg& b) override {
        ++inits;
        first = a;
        second = b;
        initFrame = eng::app::frameNumber();
        updatesSinceInit = 0;
        // Only the level screen sets up the sprite manager, with 1 standing in for a missing
        // number; clean() undoes it under the same name.
        if (std::string(n_) == "level") spriteManager::init(argText(a), argNumber(b).value_or(1));
        loadingScreen::doneLoading();
    }
    // Answers with the request a test has put in next, and otherwise with nothing, which keeps the
    // screen running.
    std::optional<ScreenRequest> update(double dt) override {
        ++updates;
        // The count restarts in init, so firstUpdateFrame and firstDt describe the first update
        // after the latest build, also when a screen is built again.
        if (updatesSinceInit++ == 0) {
            firstUpdateFrame = eng::app::frameNumber();
            firstDt = dt;
        }
        lastDt = dt;
        auto r = next;
        // A request is handed out once; left in place, it would make the screen leave again as
        // soon as it was rebuilt.
        next.reset();
        return r;
    }
    void clean() override {
        ++cleans;
        if (std::string(n_) == "level") spriteManager::clean();
    }
    void touchHandler(const eng::TouchEvent&) override { ++touches; }
    std::optional<bool> backHandler() override {
        ++backs;
        return backAnswer;
    }
    void menuButtonHandler() override { ++menus; }

    const char* n_;
    int inits = 0, updates = 0, cleans = 0, touches = 0, backs = 0, menus = 0, updatesSinceInit = 0;
    long initFrame = -1, firstUpdateFrame = -1;
    double firstDt = -1, lastDt = -1;
    ScreenArg first, second;
    std::optional<ScreenRequest> next;
    // Passed back unchanged by backHandler, so a test can try all three answers: true, false and
    // none.
    std::optional<bool> backAnswer = true;
};

// A screen without a back handler of its own.
struct PlainScreen : FakeScreen {
    using FakeScreen::FakeScreen;
    // Goes past FakeScreen's version to the base class, so backs is not counted and backAnswer has
    // no effect here.
    std::optional<bool> backHandler() override { return ScreenModule::backHandler(); }
};

// Collects trace lines for as long as it lives. The sink captures this object's address, so it
// must not be copied or moved, and the destructor removes the sink before lines is gone.
struct Trace {
    std::vector<nlohmann::json> lines;
    Trace() {
        eng::trace::setSink([this](const nlohmann::json& l) { lines.push_back(l); });
    }
    ~Trace() { eng::trace::setSink(nullptr); }
    // Copies out the lines of one event kind, in the order they were traced.
    std::vector<nlohmann::json> of(const std::string& ev) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l["ev"] == ev) out.push_back(l);
        return out;
    }
};

// Registers the three fake screens by address with the loop, which is global. The harness is
// declared before the screens, so it is built first and destroyed last; TearDown stops the loop
// and unregisters the screens while they still exist.
class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        appMain::setScreen("menu", &menu);
        appMain::setScreen("level", &level);
        appMain::setScreen("cutscene", &cutscene);
        appMain::setStartRequest(std::nullopt);
    }
    void TearDown() override {
        appMain::stop();
        appMain::setScreen("menu", nullptr);
        appMain::setScreen("level", nullptr);
        appMain::setScreen("cutscene", nullptr);
        spriteManager::clean();
    }
    void startLoop() {
        appMain::start();
        // Cleared after start, so the menu stays up until a test asks for a switch.
        appMain::setStartRequest(std::nullopt);
    }
    // Runs frames until the loop has left loading and the screen's init ran.
    int framesUntilInit(FakeScreen& s, int limit = 400) {
        // Waits for a new init rather than the first one, so it also works for a screen built
        // before. The limit ends the wait if none comes; the longest switch here takes 133 frames.
        int before = s.inits, n = 0;
        while (s.inits == before && n < limit) {
            h.frame();
            ++n;
        }
        return n;
    }

    static eng::Config quiet() {
        auto c = eng::test::Harness::defaultConfig();
        c.render = false;  // logic only: the loads make hundreds of placeholder images
        return c;
    }
    eng::test::Harness h{quiet()};
    FakeScreen menu{"menu"}, level{"level"};
    PlainScreen cutscene{"cutscene"};
};

TEST_F(FrameLoop, StartUpBuildsTheMenuDirectlyAndItsFirstUpdateIsCapped) {
    Trace t;
    startLoop();
    EXPECT_EQ(menu.inits, 1);
    EXPECT_TRUE(argIsNothing(menu.first));
    EXPECT_EQ(global::CURRENT_SCREEN, &menu);
    // Half a second is well over the 0.08 s cap; the frame after it is an ordinary one and gets
    // its true 1/60 s.
    h.advance(500);  // a slow start: the first step is still capped
    h.frame();
    EXPECT_EQ(menu.updates, 1);
    EXPECT_DOUBLE_EQ(menu.firstDt, 0.08);
    h.frame();
    EXPECT_NEAR(menu.lastDt, 1.0 / 60, 1e-9);
    ASSERT_EQ(t.of("screen").size(), 1u);
    EXPECT_EQ(t.of("screen")[0]["name"], "menu");
}

struct SwitchCase {
    const char* label;
    ScreenRequest request;
    // Loading steps the switch needs, each of which takes one frame and traces one "preload" line.
    int steps;
};

TEST_F(FrameLoop, SwitchFrameCounts) {
    const SwitchCase cases[] = {
        {"menu", ScreenRequest::menu(), 67},
        {"Random - Normal", ScreenRequest::level("modeRandom"), 61 + 8 + 47 + 1},
        {"tutorial", ScreenRequest::level("modeTutorial"), 13 + 4 + 23 + 4 + 19},
        {"story 12", ScreenRequest::level("modeStory", 12), 54 + 7 + 47 + 22},
        {"cutscene 2", ScreenRequest::cutscene(2), 19},
    };
    EXPECT_EQ(cases[1].steps, 117);
    startLoop();
    h.frame();
    // Each case starts from the screen the one before it reached, so the order matters; the first
    // goes from the menu to the menu itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Trace t;
        // The cast holds because the fixture registers nothing but FakeScreen and its subclass.
        FakeScreen& from = *static_cast<FakeScreen*>(appMain::currentScreen());
        FakeScreen& to = c.request.target == "menu" ? menu : c.request.target == "level" ? level : cutscene;
        from.next = c.request;
        // Compared as a difference, since a screen may have been cleaned in an earlier case.
        int cleansBefore = from.cleans;
        // The next frame to run is the one whose update hands over the request.
        const long requestFrame = eng::app::frameNumber() + 1;
        int n = framesUntilInit(to);
        // The request frame, one loading frame per step, one that finds nothing, then init.
        EXPECT_EQ(n, 1 + c.steps + 1 + 1);
        EXPECT_EQ(from.cleans, cleansBefore + 1);
        auto req = t.of("request");
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0]["frame"], requestFrame);
        EXPECT_EQ(req[0]["target"], c.request.target);
        auto pre = t.of("preload");
        ASSERT_EQ(static_cast<int>(pre.size()), c.steps);
        EXPECT_EQ(pre.front()["frame"], requestFrame + 1);
        EXPECT_EQ(pre.back()["frame"], requestFrame + c.steps);
        auto scr = t.of("screen");
        ASSERT_EQ(scr.size(), 1u);
        // For the cutscene's 19 steps and a request in frame R: preloads in R + 1 to R + 19,
        // nothing left to load in R + 20, init in R + 21. That makes 22 frames counting R.
        EXPECT_EQ(scr[0]["frame"], requestFrame + c.steps + 2);
        EXPECT_EQ(scr[0]["name"], c.request.target);
        // Init and the first update in the same frame, with the whole load's time capped.
        EXPECT_EQ(to.firstUpdateFrame, to.initFrame);
        // Even the shortest load, 21 frames of 1/60 s or 0.35 s, is past the cap.
        EXPECT_DOUBLE_EQ(to.firstDt, 0.08);
        // The init receives exactly the request's two arguments.
        EXPECT_EQ(to.first, c.request.first);
        EXPECT_EQ(to.second, c.request.second);
        EXPECT_EQ(global::CURRENT_SCREEN, &to);
        EXPECT_FALSE(loadingScreen::isShowing());
    }
}

TEST_F(FrameLoop, LevelWithoutNumberDeclaresLevelOnePoolsButInitGetsNothing) {
    startLoop();
    h.frame();
    menu.next = ScreenRequest::level("modeStory");
    h.frame();
    EXPECT_TRUE(appMain::isLoading());
    EXPECT_EQ(spriteManager::getNumFiles(), 53);  // the band up to 10
    framesUntilInit(level);
    // The level number assumed for the pools is not written back into the request, so the screen
    // can still tell that none was given.
    EXPECT_TRUE(argIsNothing(level.second));
}

TEST_F(FrameLoop, RequestFromTheFirstUpdateAfterASwitchStartsANewLoadAtOnce) {
    startLoop();
    h.frame();
    menu.next = ScreenRequest::cutscene(7);
    // Set before the cutscene exists on screen. Init and first update share a frame, so the answer
    // comes in the frame that built it.
    cutscene.next = ScreenRequest::menu();  // answered by its very first update
    framesUntilInit(cutscene);
    EXPECT_EQ(cutscene.updates, 1);
    EXPECT_EQ(cutscene.cleans, 1);  // built and cleaned in the same frame
    // The second load is already under way when the first wait returns.
    EXPECT_TRUE(appMain::isLoading());
    framesUntilInit(menu);
    EXPECT_EQ(global::CURRENT_SCREEN, &menu);
}

TEST_F(FrameLoop, StartRequestIsAnsweredByTheFirstUpdate) {
    appMain::start();
    // The menu is built by start all the same; the first frame's update takes this request and the
    // menu is cleaned at once.
    appMain::setStartRequest(ScreenRequest::level("modeStory", 12));
    h.frame();
    EXPECT_EQ(menu.cleans, 1);
    EXPECT_TRUE(appMain::isLoading());
    framesUntilInit(level);
    EXPECT_EQ(argText(level.first), "modeStory");
    EXPECT_EQ(argNumber(level.second), 12);
}

TEST_F(FrameLoop, ARequestForNoScreenIsRefused) {
    startLoop();
    h.frame();
    // No screen is registered under this name. The loop must check that before it cleans the
    // current screen, or nothing would be left to run.
    menu.next = ScreenRequest{"shop", {}, {}};
    eng::log::startCapture();
    h.frame();
    auto lines = eng::log::stopCapture();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "ERROR: no screen named shop");
    EXPECT_FALSE(appMain::isLoading());
    EXPECT_EQ(menu.cleans, 0);
    h.frame();
    // The first frame, the refused one and this one: the refusal costs the menu no update.
    EXPECT_EQ(menu.updates, 3);
}

TEST_F(FrameLoop, InputDuringLoadingReachesNoScreen) {
    startLoop();
    h.frame();
    // A switch to itself, so the same object can show that it gets no input while loading and gets
    // it again afterwards.
    menu.next = ScreenRequest::menu();
    h.frame();
    ASSERT_TRUE(appMain::isLoading());
    h.tap(100, 100);
    h.frame();
    EXPECT_EQ(menu.touches, 0);
    // While loading, the release of back counts as handled without asking a screen; the other keys
    // get no answer.
    EXPECT_EQ(h.key("back", "up"), std::optional<bool>(true));
    EXPECT_EQ(h.key("back", "down"), std::nullopt);
    EXPECT_EQ(h.key("menu", "down"), std::nullopt);
    EXPECT_EQ(menu.backs, 0);
    EXPECT_EQ(menu.menus, 0);
    framesUntilInit(menu);
    h.tap(100, 100);
    h.frame();
    EXPECT_EQ(menu.touches, 2);  // began and ended
}

TEST_F(FrameLoop, KeyTable) {
    startLoop();
    h.frame();
    struct Case {
        const char* key;
        const char* phase;
        std::optional<bool> screenAnswer;
        std::optional<bool> expected;
        int backs, menus;
    };
    // Only the release of back asks the screen, and its answer is returned as it is. Only the
    // press of menu reaches menuButtonHandler, and the key still counts as unanswered.
    const Case cases[] = {
        {"back", "up", true, true, 1, 0},
        {"back", "up", false, false, 1, 0},
        {"back", "up", std::nullopt, std::nullopt, 1, 0},
        {"back", "down", true, std::nullopt, 0, 0},
        {"menu", "down", true, std::nullopt, 0, 1},
        {"menu", "up", true, std::nullopt, 0, 0},
        {"volumeUp", "down", true, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.phase);
        // The handlers only count up, so each case starts again from zero.
        menu.backs = menu.menus = 0;
        menu.backAnswer = c.screenAnswer;
        EXPECT_EQ(h.key(c.key, c.phase), c.expected);
        EXPECT_EQ(menu.backs, c.backs);
        EXPECT_EQ(menu.menus, c.menus);
    }
    // A screen without a back handler: the release counts as handled.
    menu.next = ScreenRequest::cutscene(1);
    framesUntilInit(cutscene);
    // This answer comes from ScreenModule's own backHandler, which PlainScreen calls.
    EXPECT_EQ(h.key("back", "up"), std::optional<bool>(true));
}

TEST(FrameLoopDebug, TextureMemoryLineOnlyWithDebugAndNoLogging) {
    for (bool debug : {false, true}) {
        for (bool logging : {false, true}) {
            SCOPED_TRACE(std::to_string(debug) + " " + std::to_string(logging));
            auto cfg = eng::test::Harness::defaultConfig();
            cfg.debug = debug;
            cfg.render = false;
            // Built anew for each combination, because the debug switch is part of the
            // configuration it starts with.
            eng::test::Harness h(cfg);
            menuDebug::setLogPerformance(logging);
            FakeScreen menu{"menu"};
            appMain::setScreen("menu", &menu);
            eng::log::startCapture();
            appMain::start();
            h.frame();
            h.frame();
            auto lines = eng::log::stopCapture();
            int n = 0;
            for (const auto& l : lines)
                if (l.rfind("TextureMemoryUsed: ", 0) == 0) {
                    ++n;
                    // The amount varies from run to run, so only the unit at the end is checked.
                    EXPECT_EQ(l.substr(l.size() - 3), " MB") << l;
                }
            // Two frames ran, yet the line is expected once.
            EXPECT_EQ(n, debug && !logging ? 1 : 0);
            appMain::stop();
            appMain::setScreen("menu", nullptr);
            // The logging switch is global and would otherwise carry over into later tests.
            menuDebug::resetSwitches();
        }
    }
    global::initFor(1.5);
}

TEST(FrameLoopArgs, ParseStartRequest) {
    using V = std::vector<std::string>;
    EXPECT_EQ(appMain::parseStartRequest(V{}), std::nullopt);
    EXPECT_EQ(appMain::parseStartRequest(V{"--request", "level", "modeRandom"}), ScreenRequest::level("modeRandom"));
    // Arguments around the request are skipped, and "12" arrives as a number, not as text.
    EXPECT_EQ(appMain::parseStartRequest(V{"--x", "--request", "level", "modeStory", "12", "--y"}),
              ScreenRequest::level("modeStory", 12));
    // A cutscene's number is the request's first argument, whereas a level has its mode there and
    // its number second.
    EXPECT_EQ(appMain::parseStartRequest(V{"--request", "cutscene", "3"}), ScreenRequest::cutscene(3));
    EXPECT_EQ(appMain::parseStartRequest(V{"--request", "menu"}), ScreenRequest::menu());
    eng::log::startCapture();
    EXPECT_EQ(appMain::parseStartRequest(V{"--request", "shop"}), std::nullopt);
    EXPECT_EQ(appMain::parseStartRequest(V{"--request"}), std::nullopt);
    auto lines = eng::log::stopCapture();
    // One line for the unknown name and one for the option with nothing after it; both calls also
    // return no request.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u);
}

}  // namespace
