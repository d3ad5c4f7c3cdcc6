/*
 * Drives the engine one frame at a time and checks what comes out: listener order, trace lines,
 * geometry and captured pixels. Most tests build a test::Harness, which runs headless on a virtual
 * clock, so times and frame numbers can be compared exactly. One test starts the built program
 * through the shell and reads back its trace, its screenshot and its error output; another calls
 * app::init directly to exercise the window path on the real clock. Input is queued first and
 * reaches listeners only when a frame runs, except for Harness::key, which answers at once.
 * Listeners write into local vectors that the assertions then compare.
 */
#include <gtest/gtest.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Clock.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Renderer.h"
#include "engine/Trace.h"
#include "engine/Tween.h"

using namespace eng;

namespace {
// A touch area: a rect with a listener that records and answers `consume`.
RectPtr area(Parent p, const std::string& name, double l, double t, double w, double h, std::vector<std::string>& log,
             bool consume) {
    // The listener holds log by reference, so the vector must outlive every frame that sends
    // touches to this rect; name and consume are copied.
    auto r = display::newRect(p, l, t, w, h);
    r->name = name;
    r->addTouchListener([&log, name, consume](const TouchEvent& e) {
        // A missing or different target adds "!target" to the entry, so each plain "mid:began" in
        // the expected lists also proves that the event named the right object.
        log.push_back(name + ":" + e.phase + (e.target && e.target->name == name ? "" : "!target"));
        return consume;
    });
    return r;
}

// Pixels of a PNG differ from black somewhere.
bool nonBlank(const std::string& path, int& w, int& h) {
    // w and h are written only once the image has loaded, so callers set them to 0 beforehand.
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    // A fixed 32-bit format lets the loop below read one Uint32 per pixel, whatever format the PNG
    // was stored in.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    w = c->w;
    h = c->h;
    bool any = false;
    auto* px = static_cast<Uint32*>(c->pixels);
    // The mask drops the alpha byte, so an opaque black picture (0xff000000) still counts as
    // blank. The scan stops at the first coloured pixel.
    for (int i = 0; i < c->w * c->h && !any; ++i) any = (px[i] & 0x00ffffff) != 0;
    SDL_FreeSurface(c);
    return any;
}
}  // namespace

TEST(Harness, VirtualClockFrameNumbersAndStart) {
    test::Harness h;
    EXPECT_TRUE(app::isInitialised());
    EXPECT_TRUE(clock::isVirtual());
    EXPECT_DOUBLE_EQ(clock::nowMs(), 1000.0);
    EXPECT_DOUBLE_EQ(app::deviceAspect(), 1.5);
    EXPECT_DOUBLE_EQ(app::contentScale(), 2.0);
    std::vector<std::string> order;
    // Registered after the harness is built, yet it still hears applicationStart, because that
    // event is sent from the first frame, while frameNumber() is still 0.
    events::addSystemListener([&](const std::string& t) {
        order.push_back(t + "@" + std::to_string(app::frameNumber()));
        return true;
    });
    std::vector<double> times;
    events::addFrameListener([&] { times.push_back(clock::nowMs()); });
    h.frames(3);
    EXPECT_EQ(app::frameNumber(), 3);
    ASSERT_EQ(times.size(), 3u);
    // The clock steps before the frame listeners run, so the first one already sees 1000 + 16.67
    // ms rather than 1000.
    EXPECT_DOUBLE_EQ(times[0], 1000.0 + 1000.0 / 60.0);
    EXPECT_NEAR(times[2] - times[1], 1000.0 / 60.0, 1e-9);
    EXPECT_EQ(order, (std::vector<std::string>{"applicationStart@0"}));  // once, before frame 1
    // advance() moves the clock without running a frame; the next frame adds its own step on top,
    // giving a gap of 500 + 16.67 ms between the third and fourth entries.
    h.advance(500);
    h.frame();
    EXPECT_NEAR(times.back() - times[2], 500 + 1000.0 / 60.0, 1e-9);
    // The documents folder is a fresh temporary one.
    EXPECT_EQ(files::documentsRoot(), h.documents());
    EXPECT_TRUE(files::writeFile("saveFile", "{}"));
}

TEST(Harness, FrameOrderInputTimersTweensListeners) {
    test::Harness h;
    std::vector<std::string> order;
    auto r = display::newRect(nullptr, 0, 0, 10, 10);
    // The rect under the touch has no listener of its own, so the touch falls through to this
    // global one.
    events::addTouchListener([&](const TouchEvent& e) { order.push_back("touch:" + e.phase); return false; });
    app::addFrameStartHook([&] { order.push_back("hook"); });
    timer::after(0, [&] { order.push_back("timer"); });
    tween::Options o;
    // 10 ms is shorter than one 16.67 ms step, so the tween completes, and reports it, within the
    // single frame run below.
    o.time = 10;
    o.onComplete = [&] { order.push_back("tween"); };
    tween::to(r, {.x = 1.0}, o);
    events::addFrameListener([&] { order.push_back("frame"); });
    h.press(1, 5, 5);
    h.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"touch:began", "hook", "timer", "tween", "frame"}));
}

TEST(Harness, TouchDispatchFrontMostFirstAndConsumeRule) {
    test::Harness h;
    std::vector<std::string> log;
    // The nested areas span 0 to 200 (back), 50 to 150 (mid) and 80 to 120 (front) on both axes,
    // so the point chosen decides which of them are hit. The later sibling lies on top, and hidden
    // covers the whole content area above them all.
    auto back = area(nullptr, "back", 0, 0, 200, 200, log, false);
    auto group = display::newGroup();
    auto mid = area(group, "mid", 50, 50, 100, 100, log, false);
    auto front = area(nullptr, "front", 80, 80, 40, 40, log, true);
    auto hidden = area(nullptr, "hidden", 0, 0, 480, 320, log, true);
    // An invisible object is passed over in hit testing, otherwise this consuming area would
    // swallow every touch in the first steps.
    hidden->isVisible = false;
    events::addTouchListener([&](const TouchEvent& e) { log.push_back("global:" + e.phase); return false; });

    h.tap(100, 100);  // inside all three: the front one consumes
    h.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:ended"}));

    log.clear();
    h.press(2, 60, 60);  // back and mid only, neither consumes
    h.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"mid:began", "back:began", "global:began"}));

    log.clear();
    front->toBack();  // now below the others: they hear it first
    // Raising the group lifts mid with it, so the order from the top becomes mid, back, front.
    // Since front consumes last, all three hear the move but the global listener does not.
    group->toFront();
    h.move(2, 100, 100);
    h.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"mid:moved", "back:moved", "front:moved"}));

    log.clear();
    hidden->isHitTestable = true;  // hidden itself, but still takes touches, and consumes
    h.release(2, 100, 100);       // the group is above it, the others below
    h.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"mid:ended", "hidden:ended"}));
    hidden->removeSelf();

    log.clear();
    // back ends at 200, so (300, 300) hits no area. Both halves of the tap are delivered in the
    // same frame.
    h.tap(300, 300);  // nothing there: the global listener only
    h.frame();
    EXPECT_EQ(log, (std::vector<std::string>{"global:began", "global:ended"}));
}

TEST(Harness, KeysTraceAndStateLinesCarryFrameNumbers) {
    test::Harness h;
    std::vector<nlohmann::json> lines;
    trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    // State lines are written only while a state hook is registered: frames 1 to 3 have one, and
    // frame 4, run after the hook is removed, has none.
    int hook = trace::addStateHook([](nlohmann::json& s) { s["x"] = 1.5; });
    events::addKeyListener([](const events::KeyEvent& k) -> std::optional<bool> {
        if (k.phase == "up") return true;
        // An empty optional means the key was not handled; it comes back from h.key() as such and
        // is traced as null, not as false.
        return std::nullopt;
    });
    h.frames(2);
    EXPECT_EQ(h.key("back", "up"), std::optional<bool>(true));
    EXPECT_FALSE(h.key("back", "down").has_value());
    h.frame();
    trace::removeStateHook(hook);
    h.frame();
    // The sink refers to lines, which is destroyed before h, so it is detached before the test
    // ends.
    trace::setSink(nullptr);
    std::vector<std::string> got;
    for (const auto& l : lines) got.push_back(std::to_string(l["frame"].get<long>()) + ":" + l["ev"].get<std::string>());
    EXPECT_EQ(got, (std::vector<std::string>{"1:state", "2:state", "2:key", "2:key", "3:state"}));
    EXPECT_EQ(lines[0]["x"], 1.5);
    EXPECT_EQ(lines[2]["handled"], true);
    EXPECT_TRUE(lines[3]["handled"].is_null());
}

TEST(Harness, CaptureFindAndDump) {
    test::Harness h;
    auto r = display::newRect(nullptr, 100, 100, 50, 50);
    r->name = "box";
    r->setFillColor(255, 0, 0);
    h.frame();
    EXPECT_EQ(h.find("box"), r.get());
    EXPECT_EQ(h.find("nothing"), nullptr);
    EXPECT_NE(h.dump().find("box"), std::string::npos);
    std::string png = h.documents() + "/shot.png";
    ASSERT_TRUE(h.capture(png));
    int w = 0, hh = 0;
    EXPECT_TRUE(nonBlank(png, w, hh));
    // The capture has the output size in pixels, twice the 480 by 320 content size, since the
    // default scale is 2.
    EXPECT_EQ(w, 960);
    EXPECT_EQ(hh, 640);
}

TEST(Harness, LetterboxGeometryForOtherAspects) {
    // The scale is the smaller of width/480 and height/320, and the spare room widens the visible
    // area evenly about (240, 160). For 1024 by 768 that is min(2.133, 2.4) = 2.133, so 768/2.133
    // = 360 units are visible in height, or 160 ± 180. At 2560 by 1080 the aspect of 2.37 is held
    // to 16/9, so the visible width is 320 * 16/9 = 568.9 units, not 758.5.
    struct Case {
        int w, h;
        double aspect, scale;
        Bounds visible;
    } cases[] = {
        {1136, 640, 1136.0 / 640, 2, {240 - 284, 0, 240 + 284, 320}},
        {1024, 768, 4.0 / 3, 1024.0 / 480, {0, 160 - 180, 480, 160 + 180}},
        {2560, 1080, 16.0 / 9, 1080.0 / 320, {240 - 320 * 8.0 / 9, 0, 240 + 320 * 8.0 / 9, 320}},  // clamped
        {480, 320, 1.5, 1, {0, 0, 480, 320}},
    };
    for (const auto& c : cases) {
        Config cfg = test::Harness::defaultConfig();
        cfg.width = c.w;
        cfg.height = c.h;
        test::Harness h(cfg);
        EXPECT_NEAR(app::deviceAspect(), c.aspect, 1e-9) << c.w;
        EXPECT_NEAR(app::contentScale(), c.scale, 1e-9) << c.w;
        Bounds v = app::visibleArea();
        EXPECT_NEAR(v.xMin, c.visible.xMin, 1e-9) << c.w;
        EXPECT_NEAR(v.xMax, c.visible.xMax, 1e-9) << c.w;
        EXPECT_NEAR(v.yMin, c.visible.yMin, 1e-9) << c.w;
        EXPECT_NEAR(v.yMax, c.visible.yMax, 1e-9) << c.w;
        // The window's centre is the logical centre.
        Point mid = app::windowToContent(c.w / 2.0, c.h / 2.0);
        EXPECT_NEAR(mid.x, 240, 1e-9);
        EXPECT_NEAR(mid.y, 160, 1e-9);
    }
}

// The executable itself, as outside checks run it.
TEST(Executable, HeadlessRunWithInputAndTrace) {
    std::string dir = test::makeTempDir("kivexe-exe");
    std::string in = dir + "/in.txt", tr = dir + "/trace.jsonl", shot = dir + "/shot 5.png";
    {
        // The inner scope closes the stream, so the script is complete on disk before the program
        // reads it.
        std::ofstream f(in);
        // Each line is a frame number, a verb and its arguments. The bogus verb must be reported
        // without ending the run, and the space in the shot's name checks that the path is taken
        // whole.
        f << "# taps and a shot\n"
             "3 touch began 380 160 1\n"
             "3 touch ended 380 160 1\n"
             "4 key back down\n"
             "4 bogus line here\n"
             "5 shot " << shot << "\n";
    }
    // The quotes keep the path with a space in one piece for the shell, and the dummy drivers let
    // the run do without a display or sound device.
    std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + KIVEXE_BINARY +
                      "' --headless --frames 8 --seed 3 --documents '" + dir + "/docs' --input '" + in + "' --trace '" +
                      tr + "' 2>'" + dir + "/err.txt'";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0);
    std::ifstream t(tr);
    std::vector<nlohmann::json> lines;
    for (std::string l; std::getline(t, l);) {
        // With exceptions turned off, a malformed line yields a discarded value, which the next
        // check reports together with its text.
        auto j = nlohmann::json::parse(l, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << l;
        ASSERT_TRUE(j.contains("frame") && j.contains("ev")) << l;
        lines.push_back(j);
    }
    // The checks inside the loop pass trivially if no such line exists, so these flags prove that
    // both events were traced.
    bool key = false, shotSeen = false;
    for (const auto& j : lines) {
        if (j["ev"] == "key") {
            key = true;
            EXPECT_EQ(j["frame"], 4);
            EXPECT_EQ(j["key"], "back");
            EXPECT_EQ(j["phase"], "down");
        }
        if (j["ev"] == "shot") {
            shotSeen = true;
            EXPECT_EQ(j["frame"], 5);
            EXPECT_EQ(j["path"], shot);
        }
    }
    EXPECT_TRUE(key);
    EXPECT_TRUE(shotSeen);
    int w = 0, h = 0;
    EXPECT_TRUE(nonBlank(shot, w, h));
    std::ifstream e(dir + "/err.txt");
    std::string err((std::istreambuf_iterator<char>(e)), {});
    EXPECT_NE(err.find("unknown verb \"bogus\""), std::string::npos) << err;
    test::removeTree(dir);
}

TEST(Harness, ImageLoadsAreTracedWithTheirFrame) {
    test::Harness h;
    std::string png = h.documents() + "/tiny.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xffffffff);
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
    std::vector<nlohmann::json> lines;
    trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    events::addFrameListener([&] {
        if (app::frameNumber() == 2) display::newImage(nullptr, png);
    });
    h.frames(3);
    trace::setSink(nullptr);
    // No state hook is registered here, so the image load is the only line expected from three
    // frames.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ev"], "image.load");
    EXPECT_EQ(lines[0]["frame"], 2);
    EXPECT_EQ(lines[0]["path"], png);
}

// The window path on SDL's dummy video driver: real clock, the limiter, and
// SDL events pumped into touches, keys and quit.
TEST(WindowMode, PumpsSdlEventsAndKeepsSixtyHertz) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string docs = test::makeTempDir("kivexe-win");
    // A plain Config, unlike the harness's own, gives the real clock and a window.
    Config cfg;
    cfg.documents = docs;
    cfg.seed = 1;
    ASSERT_TRUE(app::init(cfg));
    EXPECT_FALSE(clock::isVirtual());
    std::vector<std::string> seen;
    events::addTouchListener([&](const TouchEvent& e) {
        seen.push_back(e.phase + " " + std::to_string(int(std::lround(e.x))) + "," + std::to_string(int(std::lround(e.y))) +
                       " #" + std::to_string(e.id));
        return false;
    });
    std::vector<std::string> keys;
    events::addKeyListener([&](const events::KeyEvent& k) -> std::optional<bool> {
        keys.push_back(k.keyName + "/" + k.phase);
        return true;
    });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 480;
    e.button.y = 320;
    SDL_PushEvent(&e);
    // The three moves, to x = 500, 520 and 540, arrive in one frame and are merged: a single
    // "moved" is expected, at the last place, 540/2 = 270.
    for (int i = 0; i < 3; ++i) {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = 500 + 20 * i;
        m.motion.y = 320;
        m.motion.state = SDL_BUTTON_LMASK;
        SDL_PushEvent(&m);
    }
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&k);
    double t0 = clock::nowMs();
    app::runFrame();
    EXPECT_EQ(seen, (std::vector<std::string>{"began 240,160 #1", "moved 270,160 #1"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"back/down"}));
    for (int i = 0; i < 9; ++i) app::runFrame();
    double elapsed = clock::nowMs() - t0;
    // Ten frames have run, with nine full intervals between them: at least 150 ms, less 5 ms of
    // tolerance. There is no upper bound, so a slow machine does not fail the test.
    EXPECT_GE(elapsed, 9 * 1000.0 / 60.0 - 5.0) << "the limiter lets frames run faster than 60 Hz";
    // A resize keeps the start-up geometry and letterboxes it in the new size.
    SDL_Window* win = SDL_GetWindowFromID(1);
    ASSERT_NE(win, nullptr);
    {
        // At the kept scale of 2 the content is still 960 pixels wide, which leaves (1200 - 960)/2
        // = 120 pixels on each side.
        SDL_SetWindowSize(win, 1200, 640);
        app::runFrame();
        app::runFrame();
        EXPECT_DOUBLE_EQ(app::deviceAspect(), 1.5);
        EXPECT_DOUBLE_EQ(app::contentScale(), 2.0);
        Point mid = app::windowToContent(600, 320);
        EXPECT_NEAR(mid.x, 240, 1e-9);
        EXPECT_NEAR(mid.y, 160, 1e-9);
        Point left = app::windowToContent(120, 0);  // the left edge of the letterboxed area
        EXPECT_NEAR(left.x, 0, 1e-9);
        EXPECT_NEAR(left.y, 0, 1e-9);
        EXPECT_NEAR(render::view().offsetX, 120, 1e-9);
    }
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    // Pushing the event only queues it; the request is noticed when the next frame pumps SDL's
    // events.
    EXPECT_FALSE(app::quitRequested());
    app::runFrame();
    EXPECT_TRUE(app::quitRequested());
    app::shutdown();
    // The listeners refer to seen and keys, and no harness is here to drop them, so they are
    // cleared before those locals go and before another test can trigger them.
    events::clearAll();
    test::removeTree(docs);
}
