// The desktop window (SDL's dummy video driver): it carries the game's name,
// is resizable and goes to full screen and back with F11 or Alt+Enter; the
// stage keeps the visible area fixed at start-up, scaled to fit with black
// bars, and the pointer is mapped through that scale.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Events.h"
#include "engine/Harness.h"

using namespace eng;

namespace {

SDL_Window* gameWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The colour of one pixel of a capture.
SDL_Color pixel(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    Uint32 v = 0;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        docs = test::makeTempDir("kivexe-window");
        Config c;
        c.headless = false;
        c.audio = false;
        c.documents = docs;
        c.seed = 1;
        c.width = 960;
        c.height = 640;
        ASSERT_TRUE(app::init(c));
        window = gameWindow();
        ASSERT_NE(window, nullptr);
        // The stage: red over the whole logical area; outside it the bars.
        auto r = display::newRect({}, 0, 0, 480, 320);
        r->setFillColor(255, 0, 0);
        events::addTouchListener([this](const TouchEvent& e) {
            touches.push_back(e);
            return false;
        });
    }
    void TearDown() override {
        app::shutdown();
        events::clearAll();
        display::clearStage();
        test::removeTree(docs);
    }
    // The pixel size the frame after a change settles on.
    void settle() {
        for (int i = 0; i < 3; ++i) app::runFrame();
    }
    // A click at a window pixel lands on this content point.
    Point clickAt(int x, int y) {
        touches.clear();
        push(click(SDL_MOUSEBUTTONDOWN, x, y));
        push(click(SDL_MOUSEBUTTONUP, x, y));
        app::runFrame();
        EXPECT_EQ(touches.size(), 2u);
        return touches.empty() ? Point{-1, -1} : Point{touches[0].x, touches[0].y};
    }
    SDL_Surface* capture(const std::string& name) {
        const std::string path = docs + "/" + name + ".png";
        EXPECT_TRUE(app::captureStage(path));
        return IMG_Load(path.c_str());
    }
    std::string docs;
    SDL_Window* window = nullptr;
    std::vector<TouchEvent> touches;
};

}  // namespace

TEST_F(Window, ResizeAndFullScreenKeepTheStageFittedAndThePointerOnIt) {
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Kivexe");
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
    const Bounds visible = app::visibleArea();
    EXPECT_DOUBLE_EQ(visible.width(), 480);

    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    struct Step {
        const char* name;
        int w, h;  // the window's pixels after the step (0: as the driver leaves it)
    };
    const Step steps[] = {
        {"start", 960, 640}, {"wide", 1200, 500}, {"full", desktop.w, desktop.h}, {"back", 0, 0}, {"tall", 600, 900},
    };
    for (const Step& step : steps) {
        const std::string name = step.name;
        if (name == "wide" || name == "tall") SDL_SetWindowSize(window, step.w, step.h);
        if (name == "full") push(keyDown(SDLK_F11));
        if (name == "back") push(keyDown(SDLK_RETURN, KMOD_LALT));
        settle();
        EXPECT_EQ(app::isFullScreen(), name == "full") << name;
        Step s = step;
        SDL_GetWindowSize(window, &s.w, &s.h);
        if (step.w) {
            ASSERT_EQ(s.w, step.w) << name;
            ASSERT_EQ(s.h, step.h) << name;
        }
        const int w = s.w, h = s.h;
        const double ppu = std::min(w / 480.0, h / 320.0);
        const double barX = (w - 480 * ppu) / 2, barY = (h - 320 * ppu) / 2;
        EXPECT_EQ(app::visibleArea().width(), visible.width()) << "the aspect stays as at start-up";

        // The pointer: the stage's centre and its top-left corner.
        Point centre = clickAt(w / 2, h / 2);
        EXPECT_NEAR(centre.x, 240, 0.5) << name;
        EXPECT_NEAR(centre.y, 160, 0.5) << name;
        Point corner = clickAt(static_cast<int>(barX + 0.5 * ppu), static_cast<int>(barY + 0.5 * ppu));
        EXPECT_NEAR(corner.x, 0.5, 0.6) << name;
        EXPECT_NEAR(corner.y, 0.5, 0.6) << name;

        // The capture: red stage, black bars.
        SDL_Surface* shot = capture(name);
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_EQ(shot->w, s.w);
        EXPECT_EQ(shot->h, s.h);
        SDL_Color mid = pixel(shot, s.w / 2, s.h / 2);
        EXPECT_EQ(mid.r, 255) << name;
        EXPECT_EQ(mid.g, 0) << name;
        if (barX >= 2) {
            SDL_Color bar = pixel(shot, static_cast<int>(barX / 2), s.h / 2);
            EXPECT_EQ(bar.r, 0) << name << ": the left bar";
        }
        if (barY >= 2) {
            SDL_Color bar = pixel(shot, s.w / 2, static_cast<int>(barY / 2));
            EXPECT_EQ(bar.r, 0) << name << ": the top bar";
        }
        SDL_FreeSurface(shot);
    }
}

TEST_F(Window, TheFullScreenKeysAreTheWindowsNotTheGames) {
    std::vector<std::string> keys;
    events::addKeyListener([&](const events::KeyEvent& k) -> std::optional<bool> {
        keys.push_back(k.keyName);
        return std::nullopt;
    });
    SDL_Event repeat = keyDown(SDLK_F11);
    repeat.key.repeat = 1;
    push(repeat);  // a held F11 toggles once
    settle();
    EXPECT_FALSE(app::isFullScreen());
    push(keyDown(SDLK_KP_ENTER, KMOD_RALT));
    settle();
    EXPECT_TRUE(app::isFullScreen());
    push(keyDown(SDLK_RETURN));  // Enter alone does nothing
    settle();
    EXPECT_TRUE(app::isFullScreen());
    push(keyDown(SDLK_F11));
    settle();
    EXPECT_FALSE(app::isFullScreen());
    EXPECT_TRUE(keys.empty());
}

namespace {
struct Ran {
    int status = -1;
    std::string out, err;
};
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The game in a window of the dummy video driver, with this audio driver.
Ran runWindowed(const std::string& audioDriver, const std::string& args) {
    const std::string dir = test::makeTempDir("kivexe-nosound");
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=" + audioDriver + " '" + KIVEXE_BINARY +
                            "' --size 96x64 --documents '" + dir + "/docs' --trace '" + dir + "/trace.jsonl' " + args +
                            " >'" + dir + "/out.txt' 2>'" + dir + "/err.txt'";
    Ran r;
    r.status = std::system(cmd.c_str());
    r.out = slurp(dir + "/out.txt");
    r.err = slurp(dir + "/err.txt") + slurp(dir + "/trace.jsonl");
    test::removeTree(dir);
    return r;
}
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

// Without a sound device the game says so once and plays on; what the sound
// system's libraries print while they look for one is not shown.
TEST(WindowStart, WithoutASoundDeviceOneLineSaysSoAndThePlayGoesOn) {
    const std::string line = "no audio device: playing without sound\n";
    Ran none = runWindowed("no-such-driver", "--frames 150 --request level modeRandom");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(count(none.out + none.err, line), 1u) << none.out << none.err;
    EXPECT_NE(none.err.find("\"name\":\"level\""), std::string::npos) << "the level screen came up";
    // ALSA without a card prints a dozen lines of its own; with a card it
    // plays, and says nothing.
    Ran alsa = runWindowed("alsa", "--frames 5");
    EXPECT_EQ(alsa.status, 0);
    EXPECT_EQ(alsa.out.find("ALSA"), std::string::npos) << alsa.out;
    EXPECT_EQ(alsa.err.find("ALSA"), std::string::npos) << alsa.err;
    EXPECT_LE(count(alsa.out + alsa.err, line), 1u);
}

TEST(WindowStart, ShutdownHooksRunTheLastRegisteredFirst) {
    test::Harness h;
    std::vector<int> order;
    app::addShutdownHook([&] { order.push_back(1); });
    app::addShutdownHook([&] { order.push_back(2); });
    app::shutdown();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

// A game pad plugged in while the game runs (SDL's virtual joystick): its
// buttons reach the game by their names, and unplugged it lets go of the
// buttons it held.
TEST_F(Window, APadPluggedInWhileTheGameRunsPlaysAndUnpluggedLetsGo) {
    std::vector<std::string> fingers;
    events::setKeyFingers("right", {360, 160}, {"pad a"});
    events::addKeyFingerListener([&](const TouchEvent& e) {
        fingers.push_back(e.phase);
        return false;
    });
    // The dummy driver's window never has the focus, without which SDL keeps
    // a pad's buttons from the game.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    app::runFrame();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device));
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    app::runFrame();  // plugged in: opened as a game controller
    EXPECT_NE(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(stick)), nullptr);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    app::runFrame();
    app::runFrame();
    EXPECT_EQ(fingers, (std::vector<std::string>{"began"}));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    app::runFrame();
    app::runFrame();
    EXPECT_EQ(fingers, (std::vector<std::string>{"began", "ended"}));
}
