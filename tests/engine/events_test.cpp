#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/Trace.h"

using namespace eng;

namespace {
struct Seen {
    std::string phase;
    double x, y;
    int id;
};

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        events::clearAll();
        input::reset();
        display::clearStage();
        events::addTouchListener([this](const TouchEvent& e) {
            seen.push_back({e.phase, e.x, e.y, e.id});
            return false;
        });
    }
    void TearDown() override {
        events::clearAll();
        input::reset();
        display::clearStage();
    }
    std::vector<Seen> seen;
};
}  // namespace

TEST_F(EventsTest, MovedCoalescedPerFingerPerFrame) {
    events::queueTouch("began", 10, 10, 1);
    events::queueTouch("moved", 11, 10, 1);
    events::queueTouch("began", 50, 50, 2);
    events::queueTouch("moved", 12, 10, 1);
    events::queueTouch("moved", 51, 50, 2);
    events::queueTouch("moved", 13, 10, 1);
    events::queueTouch("moved", 52, 50, 2);
    events::deliverQueued();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_EQ(seen[1].phase, "began");
    EXPECT_EQ(seen[2].phase, "moved");
    EXPECT_EQ(seen[2].x, 13);  // the latest position
    EXPECT_EQ(seen[3].id, 2);
    EXPECT_EQ(seen[3].x, 52);

    // A move before the release stays: it is not followed by another move.
    seen.clear();
    events::queueTouch("moved", 20, 10, 1);
    events::queueTouch("ended", 21, 10, 1);
    events::queueTouch("moved", 60, 50, 2);
    events::deliverQueued();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, "moved");
    EXPECT_EQ(seen[1].phase, "ended");
    // Queued in one frame, delivered only by the next deliverQueued.
    seen.clear();
    events::deliverQueued();
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventsTest, GlobalListenersInOrderAndKeyAnswers) {
    std::vector<int> order;
    events::clearAll();
    int a = events::addTouchListener([&](const TouchEvent&) { order.push_back(1); return true; });
    events::addTouchListener([&](const TouchEvent&) { order.push_back(2); return false; });
    events::dispatchTouch({"began", 1, 1, 0, 0, 1, nullptr});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));  // global listeners all hear it
    events::removeTouchListener(a);
    events::dispatchTouch({"ended", 1, 1, 0, 0, 1, nullptr});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));

    std::vector<nlohmann::json> lines;
    trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    EXPECT_FALSE(events::dispatchKey({"back", "down"}).has_value());
    events::addKeyListener([](const events::KeyEvent& k) -> std::optional<bool> {
        if (k.keyName == "back" && k.phase == "up") return true;
        return std::nullopt;
    });
    bool secondCalled = false;
    events::addKeyListener([&](const events::KeyEvent&) -> std::optional<bool> {
        secondCalled = true;
        return false;
    });
    EXPECT_EQ(events::dispatchKey({"back", "up"}), std::optional<bool>(true));
    EXPECT_FALSE(secondCalled);  // the first answer decides
    EXPECT_EQ(events::dispatchKey({"menu", "down"}), std::optional<bool>(false));
    trace::setSink(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["ev"], "key");
    EXPECT_TRUE(lines[0]["handled"].is_null());
    EXPECT_EQ(lines[1]["handled"], true);
    EXPECT_EQ(lines[2]["key"], "menu");
    EXPECT_EQ(lines[2]["phase"], "down");
}

TEST_F(EventsTest, ListenerRemovedDuringDispatchIsNotCalled) {
    int frames = 0;
    int second = 0;
    events::addFrameListener([&] {
        ++frames;
        events::removeFrameListener(second);
    });
    second = events::addFrameListener([&] { ADD_FAILURE() << "removed listener was called"; });
    events::dispatchFrame();
    EXPECT_EQ(frames, 1);
}

TEST(KeyMapping, Table) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_ESCAPE, "back"}, {SDLK_BACKSPACE, "back"}, {SDLK_AC_BACK, "back"}, {SDLK_MENU, "menu"},
        {SDLK_APPLICATION, "menu"}, {SDLK_F1, "menu"}, {SDLK_RETURN, nullptr}, {SDLK_SPACE, nullptr},
        {SDLK_F2, nullptr}, {SDLK_a, nullptr},
    };
    for (const auto& c : cases) {
        auto n = input::keyNameFor(c.key);
        if (c.name) {
            ASSERT_TRUE(n) << SDL_GetKeyName(c.key);
            EXPECT_EQ(*n, c.name);
        } else {
            EXPECT_FALSE(n) << SDL_GetKeyName(c.key);
        }
    }
}

TEST_F(EventsTest, SdlEventsBecomeTouchesKeysAndSystemEvents) {
    std::vector<std::string> system;
    std::vector<std::string> keys;
    events::addSystemListener([&](const std::string& t) { system.push_back(t); return true; });
    events::addKeyListener([&](const events::KeyEvent& k) -> std::optional<bool> {
        keys.push_back(k.keyName + "/" + k.phase);
        return std::nullopt;
    });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 50;
    input::handle(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 120;
    input::handle(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    input::handle(e);
    e.tfinger.fingerId = 9;
    input::handle(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    input::handle(e);
    e.key.repeat = 1;  // repeats are ignored
    input::handle(e);
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_F1;
    input::handle(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    input::handle(e);
    e.window.event = SDL_WINDOWEVENT_HIDDEN;  // already suspended
    input::handle(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    input::handle(e);
    e.window.event = SDL_WINDOWEVENT_SHOWN;  // already running
    input::handle(e);
    e = {};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    input::handle(e);
    e.type = SDL_APP_DIDENTERFOREGROUND;
    input::handle(e);
    events::deliverQueued();

    // Touches: mouse is id 1, fingers 2 and 3; the minimise cancels all three.
    std::vector<std::string> got;
    for (const auto& s : seen) got.push_back(s.phase + ":" + std::to_string(s.id));
    EXPECT_EQ(got, (std::vector<std::string>{"began:1", "moved:1", "began:2", "began:3", "cancelled:1", "cancelled:2",
                                             "cancelled:3"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"back/down", "menu/up"}));
    EXPECT_EQ(system, (std::vector<std::string>{"applicationSuspend", "applicationResume", "applicationSuspend",
                                                "applicationResume"}));
}
