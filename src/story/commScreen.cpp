// The comm window: its two framed windows, the announcing banner, the line
// logic that types the dialogue, and the three dialogues themselves.
#include "story/commScreen.h"

#include <memory>

#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
#include "frame/global.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/menuDebug.h"

namespace commScreen {
namespace {

// The dialogues: her brother ("bot", the red window below) and the heroine
// ("top", the blue window above). Rows are one text line each.
CommLine bot(std::vector<std::string> rows, bool interrupt = false, std::optional<double> delay = std::nullopt) {
    return CommLine{"bot", std::move(rows), interrupt, delay};
}
CommLine top(std::vector<std::string> rows, bool interrupt = false, std::optional<double> delay = std::nullopt) {
    return CommLine{"top", std::move(rows), interrupt, delay};
}

// Callers number the dialogues from 1, so entry 0 here is dialogue 1. A row is laid out as one
// line and is not wrapped, so its length must suit the text area.
const CommDialogue kDialogues[NUM_DIALOGUES] = {
    // 1: the night after her first test, her brother calls.
    {
        bot({"Sis, it's me. Don't hang up. Just",
             "listen. That lab isn't what they told",
             "you. The suit, the tests, the colours:",
             "they're building a weapon, and you're",
             "the only one it works with."}),
        top({"You always think the worst of them.",
             "They pay for the flat. They pay for",
             "everything. The doctor says I'm the",
             "best pilot they have ever had.",
             "Why would they lie to me? And why",
             "are you calling me in the night?"}),
        top({"If this is another of your theories,", "I'm hanging up."}),
        bot({"Then look at what I'm sending you.",
             "Read all of it. And tomorrow, when",
             "they open that chamber door... run."}),
    },
    // 2: at the end of the day's test, out of the laboratory.
    {
        bot({"I see you on their cameras. You did", "it, you're out of the test wing!"}),
        top({"They set the machines on me! The",
             "whole building is after me. Where do",
             "I go now? I can't just keep running!"}),
        bot({"Yes, you can. That's what the suit is",
             "for. Head east through the city. Red",
             "and blue, the way they trained you.",
             "Every trap they built works on colour,",
             "and so do you. I'll find you a way out",
             "of town. Stay on this channel."}),
    },
    // 3: a short call on the way.
    {
        bot({"Sis?!"}),
        top({"Not now, I'm a little busy here!", "Call me back when I'm not being", "shot at."}, true, 1.0),
    },
};

// Milliseconds, as the engine's timers and tweens take them here, while the text boxes count in
// seconds.
constexpr double OPEN_DELAY_MS = 500;
constexpr double BLINK_MS = 500;
constexpr double FLASH_MS = 100;

// One speaker's window. The box owns its StoryText, so assigning an empty Window destroys the text
// block along with it.
struct Window {
    eng::GroupPtr group;
    eng::ImagePtr flash;
    std::unique_ptr<StoryText> box;
};

// Everything the comm window keeps between calls. The state string runs from "init" through
// "incoming" (banner blinking) to "nextText" and "text", which alternate for each line, and ends
// at "done". lineIndex counts from 1 and names the next line to start, not the one on screen.
struct State {
    bool built = false;
    eng::GroupPtr layer;
    Window top, bottom;
    eng::TextPtr banner;
    int blinkCount = 0;
    std::string state = "init";
    bool download = false;
    int dialogue = 0;  // 1..3 while one is open
    int lineIndex = 1;
    std::optional<std::string> selection;
    bool open = false;  // a dialogue runs (for the close's trace)
    std::vector<eng::tween::Handle> tweens;
    eng::timer::Handle openTimer = 0;
    int touchListener = 0;
};

State& st() {
    static State s;
    return s;
}

// Raised by the first touch start on an open window; never lowered in a run.
bool touchArmed = false;

const char* const PATH = "sprites/UI/Story Mode/";

// The size is given in the artwork's own units and scaled by UI_SCALE; the position is already in
// screen units and is not scaled.
eng::ImagePtr image(const eng::GroupPtr& g, const std::string& file, double w, double h, double x, double y) {
    auto img = eng::display::newImage(g, PATH + file, w * global::UI_SCALE, h * global::UI_SCALE);
    img->x = x;
    img->y = y;
    return img;
}

// Where a window's parts go: x and y place the window on the screen, and the other positions are
// offsets from that point.
struct WindowLayout {
    double x, y;
    const char* frame;
    double frameW, frameH;
    const char* textArea;
    double textW, textH, textX, textY;
    double portraitX;
    const char* flash;
    double boxX, boxY;
    const char* colour;
};

const WindowLayout kTop = {global::SCREEN_WIDTH / 2, global::SCREEN_HEIGHT / 2 - 74, "comm_window_blue.png", 883, 345,
                           "comm_txtwindow_blue.png", 516, 242, 70, 12, -118, "comm_blue_whiteout.png", -32, -22,
                           "blue"};
const WindowLayout kBottom = {global::SCREEN_WIDTH / 2 + 5, global::SCREEN_HEIGHT / 2 + 74, "comm_window_red.png",
                              898, 348, "comm_txtwindow_red.png", 510, 228, -70, -8, 118, "comm_red_whiteout.png",
                              -172, -42, "red"};

// Needs the layer to exist already, since the window's group is created inside it. plainPortrait
// only affects the heroine, whose picture differs between the tutorial or forced mode and the
// story.
Window buildWindow(const WindowLayout& l, bool heroine, bool plainPortrait) {
    Window w;
    auto& s = st();
    w.group = eng::display::newGroup(s.layer);
    w.group->x = l.x;
    w.group->y = l.y;
    image(w.group, l.frame, l.frameW, l.frameH, 0, 0);
    image(w.group, l.textArea, l.textW, l.textH, l.textX, l.textY);
    if (heroine) {
        if (plainPortrait)
            image(w.group, "teonipic.png", 241, 226, l.portraitX, 0);
        else
            image(w.group, "teonisuitpic.png", 245, 229, l.portraitX, 0);
    } else {
        image(w.group, "dorranpic.png", 242, 220, l.portraitX, 0);
    }
    w.flash = image(w.group, l.flash, 898, 348, 0, 0);
    w.flash->xScale = w.flash->yScale = 1.1;
    w.flash->alpha = 0;
    w.box = std::make_unique<StoryText>(std::vector<std::string>{}, l.boxX, l.boxY, l.colour, "left", false, 12);
    w.group->insert(w.box->getDisplayObject());
    return w;
}

// Drops every pending animation step and the opening timer. The callbacks act on the shared state,
// so one left over from an earlier dialogue would blink the banner or open the windows in the
// middle of the next.
void cancelPending() {
    auto& s = st();
    for (auto h : s.tweens) eng::tween::cancel(h);
    s.tweens.clear();
    if (s.openTimer) eng::timer::cancel(s.openTimer);
    s.openTimer = 0;
}

// A box waiting out its delay counts as typing too, which keeps a delayed line from being passed
// over before it appears.
bool anyTyping() {
    auto& s = st();
    return (s.top.box && s.top.box->isPlaying()) || (s.bottom.box && s.bottom.box->isPlaying());
}

// Shows both windows under a flash that shrinks and fades out. The first line waits for the timer:
// until it fires the state is not "nextText", so update has no line to start.
void openWindows() {
    auto& s = st();
    for (auto* w : {&s.top, &s.bottom}) {
        if (!w->flash) continue;
        w->flash->alpha = 1;
        w->flash->xScale = w->flash->yScale = 1.1;
        eng::tween::Props p;
        p.alpha = 0;
        p.xScale = p.yScale = 1;
        eng::tween::Options o;
        o.time = FLASH_MS;
        s.tweens.push_back(eng::tween::to(w->flash, p, o));
    }
    audioManager::playSound("end_lvl_whiteout");
    s.openTimer = eng::timer::after(OPEN_DELAY_MS, [] {
        // The handle is cleared once the timer has fired, so cancelPending does not cancel a spent
        // one.
        st().openTimer = 0;
        st().state = "nextText";
    });
    s.layer->isVisible = true;
}

// Calls itself through the tween callbacks: each round fades the banner in and out, 500 ms each
// way. Two rounds take about 2 seconds; the third call then opens the windows, or ends the
// dialogue if it is a download.
void blink() {
    auto& s = st();
    if (!s.layer || !s.banner) return;
    ++s.blinkCount;
    if (s.blinkCount <= 2) {
        audioManager::playSound("incoming_download");
        s.banner->alpha = 0;
        eng::tween::Props in;
        in.alpha = 1;
        eng::tween::Options o;
        o.time = BLINK_MS;
        o.onComplete = [] {
            auto& s2 = st();
            if (!s2.banner) return;
            s2.banner->alpha = 1;
            eng::tween::Props out;
            out.alpha = 0;
            eng::tween::Options o2;
            o2.time = BLINK_MS;
            o2.onComplete = [] { blink(); };
            s2.tweens.push_back(eng::tween::to(s2.banner, out, o2));
        };
        s.tweens.push_back(eng::tween::to(s.banner, in, o));
    } else if (s.download) {
        hide();
    } else {
        openWindows();
    }
}

// Only asks for the next step by setting the state; update carries it out. Touches are ignored
// while the level is paused or the windows are hidden.
void onTouch(const eng::TouchEvent& e) {
    if (level::isPaused()) return;
    auto& s = st();
    if (!s.built || !s.layer || !s.layer->isVisible) return;
    if (e.phase == "began") touchArmed = true;
    // Requiring an armed touch keeps the release of a finger that was already down when the
    // windows first opened from skipping a line.
    if (e.phase == "ended" && touchArmed && s.state == "text") s.state = "nextText";
}

}  // namespace

// An index out of range gives an empty dialogue, so update can call this with 0 while none is
// open.
const CommDialogue& dialogue(int index) {
    static const CommDialogue none;
    if (index < 1 || index > NUM_DIALOGUES) return none;
    return kDialogues[index - 1];
}

// Can be called again at any time: it tears down the previous layer, banner and listener first.
// Outside the story and tutorial modes, and without force, no windows are built and the boxes stay
// null, which show and update check for.
void init(bool force) {
    auto& s = st();
    cancelPending();
    if (s.layer) s.layer->removeSelf();
    if (s.banner) s.banner->removeSelf();
    s.top = Window{};
    s.bottom = Window{};
    s.banner = nullptr;
    const std::string mode = levelManager::getGameMode().value_or("");
    s.state = "init";
    s.built = true;
    s.download = false;
    s.dialogue = 0;
    s.lineIndex = 1;
    s.selection.reset();
    s.open = false;
    // Must come before buildWindow, which puts its groups into this layer.
    s.layer = eng::display::newGroup();
    s.layer->name = "commWindow";
    s.layer->isVisible = false;
    if (mode == "modeStory" || mode == "modeTutorial" || force) {
        const bool plain = mode == "modeTutorial" || force;
        s.top = buildWindow(kTop, true, plain);
        s.bottom = buildWindow(kBottom, false, plain);
        // Created without the layer as parent, because the banner blinks while the layer is still
        // hidden; it therefore has to be removed separately.
        s.banner = eng::display::newText(nullptr, "INCOMING TRANSMISSION...", 0, 0, global::STORY_FONT, 12);
        s.banner->name = "commBanner";
        s.banner->setReferencePoint(eng::RefPoint::BottomCenter);
        s.banner->x = global::FAR_RIGHT - 100;
        s.banner->y = global::FAR_BOTTOM - 8;
        s.banner->isVisible = false;
    }
    if (s.touchListener) eng::events::removeTouchListener(s.touchListener);
    s.touchListener = eng::events::addTouchListener([](const eng::TouchEvent& e) {
        onTouch(e);
        return false;
    });
}

// Starts a dialogue, either at once with openNow or after the blinking banner. Pending steps of
// the previous one are cancelled first, and the selection stays empty until hide sets it, so a
// caller can poll getSelection for the end.
void show(int index, bool openNow, bool download) {
    auto& s = st();
    if (!s.built) return;
    eng::trace::event("comm", {{"index", index}});
    cancelPending();
    s.download = false;
    s.selection.reset();
    s.dialogue = index;
    s.lineIndex = 1;
    s.open = true;
    if (index < 1 || index > NUM_DIALOGUES || !s.top.box) {
        // Nothing to show: the caller goes on as after a finished dialogue.
        eng::log::print("ERROR: commScreen: no comm dialogue " + std::to_string(index) + " in this mode");
        // With the dialogue at 0, hide answers "continue", even when dialogue 2 was asked for in a
        // mode without windows.
        s.dialogue = 0;
        hide();
        return;
    }
    s.top.box->hide();
    s.bottom.box->hide();
    s.download = download;
    s.banner->setText(download ? "INCOMING DOWNLOAD..." : "INCOMING TRANSMISSION...");
    if (openNow) {
        openWindows();
    } else {
        s.banner->isVisible = true;
        s.blinkCount = 0;
        s.state = "incoming";
        blink();
    }
}

// Moves the dialogue on by at most one step per frame, then lets both boxes type. It does nothing
// while the layer is hidden, so the banner phase runs on tweens alone.
void update(double dt) {
    auto& s = st();
    if (!s.layer || !s.layer->isVisible || !s.top.box) return;
    const CommDialogue& d = dialogue(s.dialogue);
    const bool typing = anyTyping();
    // In an automatic test no one touches the screen, so each line gives way to the next as soon
    // as it is fully typed.
    if (!typing && menuDebug::isAutoTest() && s.state == "text") s.state = "nextText";
    // Looks at the line to come: in dialogue 3, once "Sis?!" is typed, the heroine's reply starts
    // without a touch. The size check comes first because lineIndex is one past the end after the
    // last line.
    if (s.lineIndex <= static_cast<int>(d.size()) && d[static_cast<size_t>(s.lineIndex - 1)].interrupt && !typing)
        s.state = "nextText";
    if (s.state == "nextText") {
        // A request made while a line is typing completes that line instead of leaving it, so it
        // takes a second touch to go on.
        if (s.top.box->isPlaying()) {
            s.top.box->showAll();
            s.state = "text";
        } else if (s.bottom.box->isPlaying()) {
            s.bottom.box->showAll();
            s.state = "text";
        } else if (s.lineIndex > static_cast<int>(d.size())) {
            hide();
        } else {
            const CommLine& line = d[static_cast<size_t>(s.lineIndex - 1)];
            // An interrupting line leaves the other speaker's words on screen; any other line
            // clears both boxes first.
            if (!line.interrupt) {
                s.top.box->hide();
                s.bottom.box->hide();
            }
            StoryText& box = line.panel == "top" ? *s.top.box : *s.bottom.box;
            box.start(line.text);
            // Comes after start, which resets the timer. With a delay of 1.0 the box stays blank
            // for about a second.
            box.setDelay(line.delay);
            ++s.lineIndex;
            s.state = "text";
        }
    }
    // Runs after the step above, so a line without a delay gets its first tick in the frame that
    // starts it.
    if (s.bottom.box) s.bottom.box->update(dt);
    if (s.top.box) s.top.box->update(dt);
}

std::optional<std::string> getSelection() { return st().selection; }

// Closes the dialogue, whether it has run out of lines, was a download or is cut short by the
// caller, and publishes the selection.
void hide() {
    auto& s = st();
    if (!s.built) return;
    // A dialogue closed early (a skipped scene) must not open its windows later.
    cancelPending();
    if (s.layer) s.layer->isVisible = false;
    // Only dialogue 2, the one at the end of the day's test, sends the caller to the next level.
    s.selection = s.dialogue == 2 ? "nextLevel" : "continue";
    s.state = "done";
    // Traced only while a dialogue is open, so a repeated hide does not record a second choice.
    if (s.open) eng::trace::event("comm.choice", {{"selection", *s.selection}});
    s.open = false;
}

// With built false, show, hide and touches do nothing until the next init. touchArmed is kept, and
// only resetModule lowers it.
void clean() {
    auto& s = st();
    cancelPending();
    if (s.touchListener) eng::events::removeTouchListener(s.touchListener);
    s.touchListener = 0;
    s.top = Window{};
    s.bottom = Window{};
    if (s.layer) s.layer->removeSelf();
    if (s.banner) s.banner->removeSelf();
    s.layer = nullptr;
    s.banner = nullptr;
    s.built = false;
    s.selection.reset();
    s.open = false;
    s.dialogue = 0;
}

void resetModule() {
    clean();
    touchArmed = false;
}

bool isBuilt() { return st().built; }
const std::string& state() { return st().state; }
int lineIndex() { return st().lineIndex; }
eng::GroupPtr layer() { return st().layer; }
eng::TextPtr banner() { return st().banner; }
// Null in modes where init built no windows, and after clean; the pointer is valid only until the
// next init or clean.
StoryText* topBox() { return st().top.box.get(); }
StoryText* bottomBox() { return st().bottom.box.get(); }

}  // namespace commScreen
