// The prologue, the night after the tutorial, the tutorial's prompts and
// story level 0's scripts.
#include "frame/global.h"
#include "services/gameSettings.h"
#include "story/storyManager.h"
#include "story/storyScenes.h"
#include "story/sceneScript.h"

namespace storyScenes {

using namespace story;
using storyManager::BAR_TEXT_Y;
using storyManager::HEIGHT_FACTOR;
using storyManager::setPanel;
using storyManager::setTextBox;
using Lines = std::vector<std::string>;

namespace {

// Prepares and scripts the prologue, the night scene, the control prompts and level 0's
// interruptions. Loaders put pictures and texts into numbered slots of the story manager, and the
// scripts work by those numbers alone. loadScene1, loadScene2 and loadTutorial share out panels 1
// to 20 and boxes 1 to 11 without a clash, so tutorialEnd can run straight on into scene2.
// loadTutorial2 uses boxes 1 to 4 again and so doesn't mix with the prologue's texts.
const double S = global::UI_SCALE;
const char* const DIR = "sprites/story/";
std::string art(const char* file) { return std::string(DIR) + file; }


// Makes a hidden text for use as a panel, not as a text box: scripts bring it up with show and
// take it away with hide, and no tap is involved.
eng::TextPtr caption(const std::string& words, double x, double y) {
    auto t = eng::display::newText(storyManager::layer(), words, x, y, global::STORY_FONT, 16);
    t->isVisible = false;
    return t;
}

// The laboratory's voice: typing, white, left-aligned.
void labText(int box, Lines lines) {
    // The block starts 40 left of the middle and 60 above it, and its rows run to the right from
    // there.
    setTextBox(box, storyManager::loadTextClear(std::move(lines), global::SCREEN_WIDTH * 0.5 - 40,
                                                global::SCREEN_HEIGHT * 0.5 - 60, std::nullopt, std::nullopt,
                                                "left"));
}

// Narration and subtitles on the bottom bar.
void barText(int box, Lines lines, std::optional<std::string> clr = std::nullopt) {
    // Without a colour the empty optional is passed on, and the choice is left to loadText.
    setTextBox(box, storyManager::loadText(std::move(lines), 240, BAR_TEXT_Y(), std::move(clr)));
}

}  // namespace

// The two backgrounds are 1473 wide against 1152 for a plain full picture, which gives the
// script's pans room to travel.
void loadScene1() {
    auto p1 = storyManager::loadPanelBottomLeft(art("1-01.jpg"), 1473 * S, 768 * S);
    p1->y = global::FAR_BOTTOM - 50;
    setPanel(1, p1, true);
    auto p2 = storyManager::loadPanelBottomLeft(art("1-02_bkg.jpg"), 1473 * S, 768 * S);
    p2->y = global::FAR_BOTTOM - 50;
    setPanel(2, p2, true);
    setPanel(3, storyManager::loadPanelWithText(art("1-03.jpg"), 1152 * S, 768 * S), true);
    auto p17 = storyManager::loadPanel(art("1-02_kiv.png"), 798.3 * S * HEIGHT_FACTOR(), 691.2 * S * HEIGHT_FACTOR());
    // Starts 130 beyond the right edge; the script pans it to the middle of the screen while the
    // background moves behind it.
    p17->x = global::FAR_RIGHT + 130;
    setPanel(17, p17, true);
    barText(1, Lines{"Every night the searchlights of the Institute sweep over the old city.",
            "Behind its glass, the lab builds suits that answer to two colours:",
            "red and blue, and a body fast enough to switch between them."});
    barText(2, Lines{"They needed a pilot to wear it. The one they found was nineteen.",
            "She doesn't ask questions. The pay covers her rent,",
            "and she goes home to an empty flat every night."});
    barText(3, Lines{"Today she steps into their test chamber for the first time.",
            "The Institute says it is only a test of the controls.",
            "Nobody has told her what the test is really for."});
    barText(4, Lines{"Test day one. 7:00 a.m."});
}

void loadScene2() {
    setPanel(4, storyManager::loadPanel(art("1-04.jpg"), 1152 * S, 768 * S));
    auto p5 = storyManager::load3PanelTop(art("1-05a.jpg"), 1152 * S, 255 * S);
    auto p6 = storyManager::load3PanelCenter(art("1-05b.jpg"), 1152 * S, 262 * S);
    auto p7 = storyManager::load3PanelBottom(art("1-05c.jpg"), 1152 * S, 255 * S);
    storyManager::stack3Panels(p5, p6, p7);
    // Shifted only after the stacking, which sets the strips' places. They wait one MAX_WIDTH off
    // the left, right and left sides until the script's quick moves bring them back to the middle.
    p5->x -= global::MAX_WIDTH;
    p6->x += global::MAX_WIDTH;
    p7->x -= global::MAX_WIDTH;
    setPanel(5, p5);
    setPanel(6, p6);
    setPanel(7, p7);
    setPanel(8, storyManager::loadPanel(art("1-06.jpg"), 580 * S * HEIGHT_FACTOR(), 528 * S * HEIGHT_FACTOR()));
    auto p9 = storyManager::loadPanel(art("1-07.jpg"), 1152 * S, 768 * S);
    p9->y = 135;
    setPanel(9, p9);
    setPanel(10, storyManager::loadPanel(art("1-08.jpg"), 1152 * S, 768 * S));
    // Panels 11 and 16 have the same size and loader, so they lie over each other when the script
    // dissolves one into the other. 18 and 19 are the figures for the same two moments.
    setPanel(11, storyManager::loadPanelBottomRight(art("1-09_bkg.jpg"), 1473 * S, 768 * S));
    setPanel(16, storyManager::loadPanelBottomRight(art("1-10_bkg.jpg"), 1473 * S, 768 * S));
    setPanel(18, storyManager::loadPanelLeft(art("1-09_kiv.png"), 743 * S, 768 * S));
    setPanel(19, storyManager::loadPanelLeft(art("1-10_kiv.png"), 608 * S, 768 * S));
    // Over her brother's picture, with no bar under it.
    setTextBox(5, storyManager::loadText(Lines{"It's me. Pick up, I know you're awake. Please pick up."}, 240,
                                         global::FAR_BOTTOM - 16 * HEIGHT_FACTOR(), "red"));
    barText(6, Lines{"Everything I sent you is true. They never wanted a pilot.",
            "They wanted something that switches colour faster than a machine."}, "red");
    barText(7, Lines{"Tomorrow they will turn their machines on you and call it the final test..."}, "red");
    barText(8, Lines{"Don't stop. Just run..."}, "red");
    // The caption takes a panel number, so the script can show and hide it like a picture.
    setPanel(20, caption("LATER THAT NIGHT", 240, 160));
}

void loadTutorial() {
    // Both halves are the same pale sheet, half of MAX_WIDTH wide and the full height; only the
    // left edge differs. With FAR_LEFT 0 and MAX_WIDTH 480, the left one covers 0 to 240 and the
    // right one 240 to 480.
    auto half = [](double left, const char* name) {
        auto r = eng::display::newRect(storyManager::layer(), left, global::FAR_TOP, global::MAX_WIDTH * 0.5,
                                       global::MAX_HEIGHT);
        r->setFillColor(255, 255, 255);
        r->alpha = 0.3;
        r->isVisible = false;
        r->name = name;
        return r;
    };
    auto right = half(240, "rightHalf");
    auto left = half(global::FAR_LEFT, "leftHalf");
    setPanel(14, caption("PRESS TO JUMP", 240, 160));
    setPanel(15, caption("PRESS TO SWITCH COLOR", 240, 160));
    // Half 12 belongs with caption 14 (jump, on the right) and half 13 with caption 15 (switch, on
    // the left). tutorialPrompts shows and hides them in these pairs.
    setPanel(12, right);
    setPanel(13, left);
    storyManager::resetTutorial();
    labText(9, Lines{"Good morning. Welcome to the test chamber.",
            "The suit is online. Before the course starts,",
            "we need to see that it answers you.",
            "Please test both controls when asked to."});
    labText(10, Lines{"Your readings are good. Begin", "the course when you are ready."});
    labText(11, Lines{"That will do for today. Thank you.",
            "Go home and get some rest. Tomorrow we run",
            "the full test, and this time it counts, too."});
}

// Boxes 1 and 2 are for level0Winch, 3 and 4 for level0Escape.
void loadTutorial2() {
    labText(1, Lines{"Good morning. Today we run the entire course.",
            "The chamber doors will open one by one.",
            "Keep running, keep switching, keep going.",
            "The machines are there to test your timing."});
    labText(2, Lines{"Do not leave the course.", "We are watching every step."});
    labText(3, Lines{"That is enough, now. Stop running and wait", "for the recovery team at the next door."});
    labText(4, Lines{"Stop her! She's leaving the lab!"});
}

const StoryScript& scene1() {
    static const StoryScript s = build({
        showBG(), showUI(), showBar(), music("Hanger"), fadeout(0), show(1), fadein(2).async(),
        showText(1).delay(5.5), pan(1, 10).waitForInput(), cancelAsync(), fadeout(1), hide(1), hideText(1),
        show(2), show(17), fadein(1).async(), showText(2), pan(2, 12).async(),
        pan(17, 12).targetX(global::SCREEN_WIDTH * 0.5).async(), waitForTouch(), hideText(2), showText(3),
        waitForTouch(), hideText(3), hide(2), hide(17), showSideBar(), show(3), showText(4),
        zoom(3, 3, 0.05).async(), delay(2), whiteout(0.5), delay(1), hide(3), hideText(4), hideBG(),
        hideSideBar(), hideBar(), fadeMusic().cutsceneOnly(), whitein(0.5), delay(1).cutsceneOnly(),
    });
    return s;
}

// Picture 8 shrinks to 0.35 and moves aside before the comm window opens, and is hidden only once
// the window is up. In the last group the dissolves start after 3 seconds and take 4, so they end
// at 7, inside the 8-second pans. The old and the new picture get the same pan, so they stay in
// line while one turns into the other.
const StoryScript& scene2() {
    static const StoryScript s = build({
        // The caption.
        showBG(), showSideBar(), showUI(), fadeout(0), music("Qube"), show(20), fadein(0.5), delay(2), fadeout(0.5),
        hide(20),
        // The phone rings in the dark.
        show(4), fadein(1).async(), zoom(4, 6, 0.1), sound("cell_phone"), delay(1.5), hide(4),
        // Three strips sweep in.
        show(5), sound("swoosh_fast"), quickMove(5, 0.4).x(global::SCREEN_WIDTH * 0.5),
        show(6), sound("swoosh_fast"), quickMove(6, 0.4).x(global::SCREEN_WIDTH * 0.5),
        show(7), sound("swoosh_fast"), quickMove(7, 0.4).x(global::SCREEN_WIDTH * 0.5), delay(2),
        // Her brother on the line.
        whiteout(0), hide(5), hide(6), hide(7), show(8), sound("end_lvl_whiteout"), whitein(0.5), say(5),
        // Into the comm window.
        move(8, 0.5).x(global::SCREEN_WIDTH * 0.5 + 123).y(global::SCREEN_HEIGHT * 0.5 + 74).zoom(0.35),
        showCommWindow(), hide(8), commWindow(), showCommIncoming(), commWindow(),
        // What he sent her.
        fadeout(0), show(9), showBar(), fadein(0.5), say(6), say(7), fadeout(0.5), hide(9),
        show(10), fadein(0.5).async(), showText(8), zoom(10, 5, 0.1).waitForInput(), cancelAsync(), hideText(8),
        fadeout(0.5), hide(10),
        // She cannot sleep.
        hideBar(), hideSideBar(), show(11), show(18), fadein(0.5).async(),
        group({dissolve(11, 16, 4).delay(3), dissolve(18, 19, 4).delay(3), panRight(11, 8), panRight(16, 8),
               pan(18, 8).targetX(global::FAR_LEFT - 80), pan(19, 8).targetX(global::FAR_LEFT - 80)}),
        delay(1), fadeMusic(2), fadeout(2), delay(0.5).cutsceneOnly(),
    });
    return s;
}

const StoryScript& tutorialPrompts() {
    static const StoryScript s = build({
        hideBG(), say(9), delay(1), show(12), show(14), waitForJump(), hide(12), hide(14), delay(1), show(13),
        show(15), waitForSwitch(), hide(13), hide(15), delay(1), say(10),
    });
    return s;
}

const StoryScript& tutorialEnd() {
    static const StoryScript s = build({
        delay(3), say(11), fadeMusic(), fadeout(1), stopMusic(), nextScene(scene2()),
    });
    return s;
}

// Both lines wait for a tap, so the script can't finish until the player has gone through them.
const StoryScript& level0Winch() {
    static const StoryScript s = build({hideBG(), say(1), say(2), delay(1)});
    return s;
}

// Runs on time alone: each line stays 3 seconds, about 6 in all, and no tap is asked for.
const StoryScript& level0Escape() {
    static const StoryScript s = build({showText(3), delay(3), hideText(3), showText(4), delay(3), hideText(4)});
    return s;
}

}  // namespace storyScenes
