/*
 * Checks the way of input from SDL events, or from entries queued by hand, to the touch, key,
 * key-finger and system listeners. The queue functions only store an entry and deliverQueued
 * passes the stored ones on, while the dispatch functions call the listeners at once. Keys and pad
 * buttons that are bound to a half turn into touches with negative ids; the rest go to the key
 * listeners. Listeners, bindings and held input are global, so the fixture clears them around each
 * test. Some tests also set a trace sink to see what was recorded for each key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/Trace.h"

using namespace eng;

namespace {
// A copy of the touch fields the tests compare, kept because the event is only lent to the
// listener.
struct Seen {
    std::string phase;
    double x, y;
    int id;
};

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing comes before the listener is added, since clearAll would drop that one too.
        events::clearAll();
        input::reset();
        display::clearStage();
        events::addTouchListener([this](const TouchEvent& e) {
            seen.push_back({e.phase, e.x, e.y, e.id});
            // The answer false leaves the touch unhandled, so this listener only watches.
            return false;
        });
    }
    void TearDown() override {
        // The touch listener holds a pointer to this fixture and must be gone before the fixture
        // is destroyed.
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
    // A move is dropped when a later move of the same finger follows with no other event of that
    // finger between them. The survivor keeps its own late place in the queue: the seven entries
    // become both "began" events, then finger 1 at 13 and finger 2 at 52.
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
    // The release stands after finger 1's move, so that move is kept and the listener sees the
    // finger at 20 before it ends at 21.
    events::queueTouch("ended", 21, 10, 1);
    events::queueTouch("moved", 60, 50, 2);
    events::deliverQueued();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, "moved");
    EXPECT_EQ(seen[1].phase, "ended");
    // Queued in one frame, delivered only by the next deliverQueued.
    seen.clear();
    // The delivery above emptied the queue, so this one has nothing to hand out.
    events::deliverQueued();
    EXPECT_TRUE(seen.empty());
}

TEST_F(EventsTest, GlobalListenersInOrderAndKeyAnswers) {
    std::vector<int> order;
    // Drops the fixture's own listener as well, so that only the two added here are heard.
    events::clearAll();
    // Answers true to show that a handled touch still goes on to the second global listener.
    int a = events::addTouchListener([&](const TouchEvent&) { order.push_back(1); return true; });
    events::addTouchListener([&](const TouchEvent&) { order.push_back(2); return false; });
    events::dispatchTouch({"began", 1, 1, 0, 0, 1, nullptr});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));  // global listeners all hear it
    events::removeTouchListener(a);
    events::dispatchTouch({"ended", 1, 1, 0, 0, 1, nullptr});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));

    std::vector<nlohmann::json> lines;
    trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    // No key listener exists yet, so there is no answer; the key is traced all the same, with null
    // as "handled".
    EXPECT_FALSE(events::dispatchKey({"back", "down"}).has_value());
    // An empty answer means "not mine" and passes the key on, while true or false both end the
    // search.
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
    // The first listener passes on "menu", so the second one's false is the result. False is an
    // answer and is not the same as none.
    EXPECT_EQ(events::dispatchKey({"menu", "down"}), std::optional<bool>(false));
    // The sink writes to the local list, so it is taken away before the ASSERT below, which can
    // leave the test early.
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
    // Declared ahead and captured by reference, because the first listener needs an id that exists
    // only once the second has been added.
    int second = 0;
    events::addFrameListener([&] {
        ++frames;
        // The removal happens while the listeners are being called, so it has to count for the
        // rest of this same round and not just from the next frame.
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
        {SDLK_APPLICATION, "menu"}, {SDLK_F1, "menu"}, {SDLK_RETURN, nullptr}, {SDLK_SPACE, "space"},
        {SDLK_UP, "up"}, {SDLK_w, "w"}, {SDLK_k, "k"}, {SDLK_LSHIFT, "shift"}, {SDLK_RSHIFT, "shift"},
        {SDLK_DOWN, "down"}, {SDLK_s, "s"}, {SDLK_j, "j"}, {SDLK_LEFT, nullptr}, {SDLK_F11, nullptr},
        {SDLK_F2, nullptr}, {SDLK_a, nullptr},
    };
    for (const auto& c : cases) {
        // A row with a null name is a key that must map to nothing, such as Return or F11, which
        // belong to the full-screen keys below.
        auto n = input::keyNameFor(c.key);
        if (c.name) {
            ASSERT_TRUE(n) << SDL_GetKeyName(c.key);
            EXPECT_EQ(*n, c.name);
        } else {
            EXPECT_FALSE(n) << SDL_GetKeyName(c.key);
        }
        if (c.name) EXPECT_TRUE(input::isKeyName(c.name)) << c.name;
    }
    EXPECT_FALSE(input::isKeyName("pause"));  // a pad's Start, no key's name
    // Pad buttons go by bare lower-case names. "A" and "Start" fail on their case, and "pad a"
    // fails because the prefix is used only where buttons are bound as key fingers.
    for (const char* b : {"a", "b", "x", "y", "back", "start", "dpup"}) EXPECT_TRUE(input::isPadButtonName(b)) << b;
    for (const char* b : {"A", "Start", "", "pad a", "trigger"}) EXPECT_FALSE(input::isPadButtonName(b)) << b;

    struct Toggle {
        SDL_Keycode key;
        Uint16 mod;
        bool fullScreen;
    } toggles[] = {
        {SDLK_F11, KMOD_NONE, true},       {SDLK_RETURN, KMOD_LALT, true}, {SDLK_KP_ENTER, KMOD_RALT, true},
        {SDLK_RETURN, KMOD_NONE, false},   {SDLK_RETURN, KMOD_CTRL, false}, {SDLK_F10, KMOD_NONE, false},
        {SDLK_SPACE, KMOD_LALT, false},
    };
    // F11 works alone, but Return and keypad Enter need Alt: Return alone or with Ctrl does not
    // switch, nor does Alt with Space.
    for (const auto& t : toggles) {
        SDL_Keysym k{};
        k.sym = t.key;
        k.mod = t.mod;
        EXPECT_EQ(input::isFullScreenKey(k), t.fullScreen) << SDL_GetKeyName(t.key) << " mod " << t.mod;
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
    // SDL_Event is a union, so it is zeroed between kinds of event to keep one kind's fields from
    // being read as another's.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 120;
    input::handle(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    // SDL gives finger positions as a part of the window from 0 to 1, unlike the mouse, which
    // comes in window coordinates.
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
    // Only the up is sent. A key that is no finger needs no earlier down for its up to be
    // reported.
    e.key.keysym.sym = SDLK_F1;
    input::handle(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    // Minimising suspends and cancels each touch still down. The hidden event that follows must
    // not suspend a second time.
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    input::handle(e);
    e.window.event = SDL_WINDOWEVENT_HIDDEN;  // already suspended
    input::handle(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    input::handle(e);
    e.window.event = SDL_WINDOWEVENT_SHOWN;  // already running
    input::handle(e);
    e = {};
    // The app was resumed above, so this counts as a new suspend. It adds no more cancelled
    // touches, since none is down by now.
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

// Keys and pad buttons bound to a half are fingers there: one id each, below
// the touches' ids; they reach the key-finger listeners only.
TEST_F(EventsTest, HeldKeysAndPadButtonsAreFingersOfTheirHalf) {
    std::vector<nlohmann::json> lines;
    trace::setSink([&](const nlohmann::json& l) { lines.push_back(l); });
    std::vector<std::string> keys, fingers;
    events::addKeyListener([&](const events::KeyEvent& k) -> std::optional<bool> {
        keys.push_back(k.keyName + "/" + k.phase);
        return std::nullopt;
    });
    events::addKeyFingerListener([&](const TouchEvent& e) {
        fingers.push_back(e.phase + ":" + std::to_string(e.id) + "@" + std::to_string(int(e.x)) + "," +
                          std::to_string(int(e.y)));
        // A key finger stays at the point it was bound to, so its start and its present place are
        // the same.
        EXPECT_EQ(e.xStart, e.x);
        return false;
    });
    // A touch area over the whole stage hears no key finger.
    auto cover = display::newRect({}, -100, -100, 700, 500);
    cover->isHitTestable = true;
    cover->addTouchListener([&](const TouchEvent&) {
        ADD_FAILURE() << "a key finger reached a touch area";
        return true;
    });
    // Ids are given in the order of binding, downwards from -1: space is -1, up is -2, "pad a" is
    // -3 and, from the next call, shift is -4.
    events::setKeyFingers("right", {360, 160}, {"space", "up", "pad a"});
    events::setKeyFingers("left", {120, 160}, {"shift"});
    EXPECT_TRUE(events::isKeyFinger("pad a"));
    EXPECT_FALSE(events::isKeyFinger("back"));

    events::queueKey("space", "down");
    events::queueKey("space", "down");  // a repeat
    events::queueKey("shift", "up");    // an up without its down
    events::queueKey("shift", "down");
    events::queueKey("up", "down");     // a second finger on the same half
    events::queueKey("shift", "up");
    // queuePad takes the bare button name; this one answers to the binding "pad a".
    events::queuePad("a", "down");
    // An unbound Start is passed on as the key "pause", and Back as the key "back". An unbound y
    // becomes neither a key nor a finger.
    events::queuePad("start", "down");
    events::queuePad("start", "up");
    events::queuePad("back", "up");
    events::queuePad("y", "down");      // bound to nothing
    events::queueKey("space", "up");
    events::queueKey("up", "up");
    events::queuePad("a", "up");
    events::deliverQueued();
    trace::setSink(nullptr);

    EXPECT_TRUE(seen.empty()) << "no touch listener hears a key finger";
    // Each bound key is a finger of its own, so three can be down on the right half at one point.
    // The repeated down and the stray up at the start leave nothing here.
    EXPECT_EQ(fingers, (std::vector<std::string>{"began:-1@360,160", "began:-4@120,160", "began:-2@360,160",
                                                 "ended:-4@120,160", "began:-3@360,160", "ended:-1@360,160",
                                                 "ended:-2@360,160", "ended:-3@360,160"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"pause/down", "pause/up", "back/up"}));

    std::vector<std::string> traced;
    for (const auto& l : lines) {
        // Key lines carry "key" and pad lines carry "button", so whichever is there is used.
        std::string t = l["ev"].get<std::string>() + " " + l.value("key", l.value("button", "")) + " " +
                        l["phase"].get<std::string>();
        if (l.contains("half")) t += " " + l["half"].get<std::string>() + " " + std::to_string(l["finger"].get<int>());
        traced.push_back(t);
    }
    // Of the 14 queued entries, the repeat and the stray up are not traced, which leaves 12. The
    // Start and Back entries each add a line for the key they turn into, which makes 15.
    EXPECT_EQ(traced, (std::vector<std::string>{
                          "key space down right -1", "key shift down left -4", "key up down right -2",
                          "key shift up left -4", "pad a down right -3", "pad start down", "key pause down",
                          "pad start up", "key pause up", "pad back up", "key back up", "pad y down",
                          "key space up right -1", "key up up right -2", "pad a up right -3"}));
    EXPECT_TRUE(lines[0]["handled"].is_null());

    // Bound again, a key keeps its id; clearAll forgets the bindings.
    events::setKeyFingers("left", {100, 150}, {"space"});
    events::dispatchKey({"space", "down"});
    events::dispatchKey({"space", "up"});
    EXPECT_EQ(fingers.back(), "ended:-1@100,150");
    events::clearAll();
    EXPECT_FALSE(events::isKeyFinger("space"));
}

// From SDL: key repeats are dropped, either Shift is the one "shift", pad
// buttons go by SDL's names, and a lost window or an unplugged pad lets go
// of what was held (no up follows then).
TEST_F(EventsTest, SdlKeysAndPadButtonsHoldFingersUntilTheInputIsLost) {
    std::vector<std::string> fingers, keys;
    events::addKeyFingerListener([&](const TouchEvent& e) {
        fingers.push_back(e.phase + ":" + std::to_string(e.id));
        return false;
    });
    events::addKeyListener([&](const events::KeyEvent& k) -> std::optional<bool> {
        keys.push_back(k.keyName + "/" + k.phase);
        return std::nullopt;
    });
    // The ids here are space -1, "pad a" -2, shift -3 and "pad x" -4.
    events::setKeyFingers("right", {360, 160}, {"space", "pad a"});
    events::setKeyFingers("left", {120, 160}, {"shift", "pad x"});
    auto key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        input::handle(e);
    };
    auto pad = [](Uint32 type, SDL_JoystickID which, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = which;
        e.cbutton.button = button;
        input::handle(e);
    };
    key(SDL_KEYDOWN, SDLK_SPACE);
    key(SDL_KEYDOWN, SDLK_SPACE, 1);
    key(SDL_KEYDOWN, SDLK_LSHIFT);
    key(SDL_KEYDOWN, SDLK_RSHIFT);  // the same finger
    // Both Shift keys share one held state, so this up ends the finger although the left Shift was
    // never released.
    key(SDL_KEYUP, SDLK_RSHIFT);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    pad(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A);
    // A second down of a button that is already held starts no second finger.
    pad(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A);
    events::deliverQueued();
    EXPECT_EQ(fingers, (std::vector<std::string>{"began:-1", "began:-3", "ended:-3", "began:-2"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"back/down"}));

    // The window loses the input: the held key and pad button let go;
    // the ups SDL may still send change nothing. A button that is no finger
    // (Back) is not let go: its own up still counts.
    fingers.clear();
    pad(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_BACK);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Losing the focus ends the fingers that are still held, space and "pad a". Shift was already
    // let go and gets no second end.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input::handle(e);
    // Space and A are no longer held, so these ups must not end their fingers again.
    key(SDL_KEYUP, SDLK_SPACE);
    pad(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_A);
    events::deliverQueued();
    EXPECT_EQ(fingers, (std::vector<std::string>{"ended:-1", "ended:-2"}));
    // The second "back/down" is the pad's Back button. No "back/up" is here yet, because losing
    // the focus does not release a button that is no finger.
    EXPECT_EQ(keys, (std::vector<std::string>{"back/down", "back/down"}));
    pad(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_BACK);
    events::deliverQueued();
    EXPECT_EQ(keys, (std::vector<std::string>{"back/down", "back/down", "back/up"}));
    keys.clear();

    // An unplugged pad lets go of its buttons.
    fingers.clear();
    pad(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_X);
    pad(SDL_CONTROLLERBUTTONDOWN, 7, SDL_CONTROLLER_BUTTON_START);
    e = {};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // On removal this field is the pad's instance id, the same number that its button events
    // carry.
    e.cdevice.which = 7;
    input::handle(e);
    events::deliverQueued();
    EXPECT_EQ(fingers, (std::vector<std::string>{"began:-4", "ended:-4"}));
    // Unplugging also releases Start, which is bound to no finger, so the key listeners get
    // "pause/up". This differs from the lost focus, as no real up can follow from a pad that is
    // gone.
    EXPECT_EQ(keys, (std::vector<std::string>{"pause/down", "pause/up"}));
}
