// The act intros (the industrial zone, the plant, the airport), the close of
// the third act after the vat, and the ending with its credits roll.
#include "frame/global.h"
#include "story/creditsManager.h"
#include "story/sceneScript.h"
#include "story/storyManager.h"
#include "story/storyScenes.h"

namespace storyScenes {

using namespace story;
using storyManager::BAR_TEXT_Y;
using storyManager::FRAME_LEFT;
using storyManager::FRAME_RIGHT;
using storyManager::setPanel;
using storyManager::setTextBox;
using Lines = std::vector<std::string>;

namespace {

// Pairs each scene's loader, which fills numbered panels and text boxes in the story manager, with
// a script that refers to them by those numbers. A number changed in one must be changed in the
// other. The helpers below place the pictures and the texts and put scripts together. Each script
// is a static built on its first call, so the screen measures it reads are fixed from then on. The
// two lead-ins pass on to the scene that follows them through nextScene.
const double S = global::UI_SCALE;
std::string art(const char* file) { return std::string("sprites/story/") + file; }

void at(const eng::DisplayObjectPtr& o, double x, double y) {
    o->x = x;
    o->y = y;
}
// Shown, but transparent: it appears by fading in.
void faded(const eng::DisplayObjectPtr& o) {
    o->isVisible = true;
    o->alpha = 0;
}
// Only the box and the words vary: x is 240 and the row comes from BAR_TEXT_Y, asked at load time.
void barText(int box, Lines lines, const char* clr) {
    setTextBox(box, storyManager::loadText(std::move(lines), 240, BAR_TEXT_Y(), std::string(clr)));
}
// Goes through loadTextClear, where barText and covered use loadText.
void typed(int box, Lines lines, const char* clr, double x, double y) {
    setTextBox(box, storyManager::loadTextClear(std::move(lines), x, y, std::string(clr)));
}
// Uses the same loader as barText but at a place of the caller's choice, for lines that stand over
// the picture.
void covered(int box, Lines lines, const char* clr, double x, double y) {
    setTextBox(box, storyManager::loadText(std::move(lines), x, y, std::string(clr)));
}
// Loads the strips of one page and stacks them while all three are at hand, then files them under
// the given numbers. Heights are in the picture's own units and get scaled by S; scene 4's 253 +
// 261 + 254 make up the 768 of a full page. Callers shift or fade the strips afterwards, so that
// the stacking works on their resting places.
void threeStrips(int top, int center, int bottom, const char* a, double ha, const char* b, double hb, const char* c,
                 double hc) {
    auto t = storyManager::load3PanelTop(art(a), 1152 * S, ha * S);
    auto m = storyManager::load3PanelCenter(art(b), 1152 * S, hb * S);
    auto d = storyManager::load3PanelBottom(art(c), 1152 * S, hc * S);
    storyManager::stack3Panels(t, m, d);
    setPanel(top, t, true);
    setPanel(center, m, true);
    setPanel(bottom, d, true);
}
// The strips of a page sweep in one after another.
StoryScript sweep(std::initializer_list<int> panels) {
    // Each panel gives three steps, so sweep({6, 7, 8}) makes nine. The move sets only x, to the
    // middle of the screen, so it serves strips parked on either side and leaves the heights from
    // the stacking alone.
    StoryScript s;
    for (int p : panels) {
        s.push_back(show(p));
        s.push_back(sound("swoosh_fast"));
        s.push_back(quickMove(p, 0.4).x(global::SCREEN_WIDTH * 0.5));
    }
    return s;
}
// Strings finished scripts together. build takes single steps, so the result of sweep can't be
// written inside it and is joined on here.
StoryScript join(std::initializer_list<StoryScript> parts) {
    StoryScript s;
    for (const auto& p : parts) s.insert(s.end(), p.begin(), p.end());
    return s;
}

}  // namespace

// Prepares two pages: panels 1 to 5 for the first and the strips 6 to 8 for the second. Boxes 1 to
// 8 are typed over the first page, while 9 and 10 belong on the bar, which the script brings up
// for the strips.
void loadScene3() {
    setPanel(3, storyManager::loadPanel(art("2-01c.jpg"), 1152 * S, 768 * S), true);
    auto p2 = storyManager::loadPanelBottom(art("2-01b.png"), 1152 * S, 420 * S);
    p2->y = global::ALL_DEVICE_BOTTOM;
    setPanel(2, p2, true);
    auto p4 = storyManager::loadPanelLeft(art("2-01d.png"), 578 * S, 640 * S);
    at(p4, FRAME_LEFT, global::ALL_DEVICE_TOP);
    setPanel(4, p4, true);
    auto p5 = storyManager::loadPanelRight(art("2-01e.png"), 542 * S, 149 * S);
    at(p5, global::SCREEN_WIDTH - 20, global::SCREEN_HEIGHT * 0.5 + 58);
    setPanel(5, p5, true);
    auto p1 = storyManager::loadPanelLeft(art("2-01a.png"), 471 * S, 768 * S);
    at(p1, FRAME_LEFT, global::ALL_DEVICE_TOP);
    setPanel(1, p1, true);
    // The braced list needs one common type, hence the conversions. All five start transparent
    // because the script brings each in with its own fadein.
    for (auto& p : {eng::DisplayObjectPtr(p1), eng::DisplayObjectPtr(p2), storyManager::panel(3)->obj,
                    eng::DisplayObjectPtr(p4), eng::DisplayObjectPtr(p5)})
        faded(p);
    threeStrips(6, 7, 8, "2-02a.jpg", 231, "2-02b.jpg", 213, "2-02c.jpg", 220);
    // Parks the strips one MAX_WIDTH off the screen, to the left, the right and the left, for
    // sweep to bring in. This has to follow threeStrips, which stacks them first.
    storyManager::panel(6)->obj->x -= global::MAX_WIDTH;
    storyManager::panel(7)->obj->x += global::MAX_WIDTH;
    storyManager::panel(8)->obj->x -= global::MAX_WIDTH;
    typed(1, Lines{"The city is behind me. Where am I now? It smells",
            "of oil and rust, and there are fences all over.",
            "Are you still there?"}, "blue", 240, 40);
    typed(2, Lines{"I'm here, sis."}, "red", 240, 40);
    typed(3, Lines{"That's the industrial zone. The Institute owns it all."}, "red", 240, 40);
    typed(4, Lines{"Then why send me here? They will be waiting for", "me at every gate."}, "blue", 240, 40);
    typed(5, Lines{"The only way out of town runs right through it.",
            "The plant at the far end ships their machines",
            "out. If you get in there, you can get out."}, "red", 240, 40);
    typed(6, Lines{"And you know all that because... what?", "You read it somewhere?"}, "blue", 240, 40);
    typed(7, Lines{"You never said what it is you do these days,",
            "you know. You just vanished, and now you phone",
            "me every night like nothing ever happened."}, "blue", 240, 40);
    typed(8, Lines{"Just go."}, "red", 240, 40);
    barText(9, Lines{"He is hiding something. He always hid things, even when we were kids, and I let",
            "him. Not this time."}, "blue");
    barText(10, Lines{"Fine. The plant it is. And after it, you tell me everything."}, "blue");
}

// Uses panels 7 to 14 and boxes 1 to 12, which scene 5's loader avoids, so the two scenes can be
// loaded side by side.
void loadScene4() {
    threeStrips(7, 10, 11, "2-03a.jpg", 253, "2-03b.jpg", 261, "2-03c.jpg", 254);
    // Unlike scene 3's strips these stay in place and fade in one by one, so they start
    // transparent instead of shifted.
    for (int i : {7, 10, 11}) faded(storyManager::panel(i)->obj);
    setPanel(13, storyManager::loadPanel(art("2-04_bkg.jpg"), 1152 * S, 768 * S), true);
    auto p12 = storyManager::loadPanelBottomRight(art("2-04_dorran.png"), 615 * S, 614 * S);
    // Starts 50 short of the frame's right edge; the script slides it the rest of the way as the
    // shout comes.
    at(p12, FRAME_RIGHT - 50, global::ALL_DEVICE_BOTTOM - 50);
    setPanel(12, p12, true);
    auto p8 = storyManager::loadPanelLeft(art("2-04_teoni.png"), 803 * S, 768 * S);
    // Waits one MAX_WIDTH to the left of its final place, and the script's quick move to
    // FRAME_LEFT brings it in.
    at(p8, FRAME_LEFT - global::MAX_WIDTH, global::ALL_DEVICE_TOP - 50);
    setPanel(8, p8, true);
    auto p14 = storyManager::loadPanelBottomLeft(art("2-05_family.png"), 770 * S, 768 * S);
    faded(p14);
    setPanel(14, p14, true);
    auto p9 = storyManager::loadPanelBottomRight(art("2-05_dorran.png"), 607 * S, 576 * S);
    // The same spot where panel 12's slide ends, so the dissolve from 12 to 9 changes the picture
    // without a jump.
    at(p9, FRAME_RIGHT, global::ALL_DEVICE_BOTTOM - 50);
    setPanel(9, p9, true);
    // One height shared by the three typed lines, so the talk stays in place from box to box.
    const double talkY = global::FAR_BOTTOM - 64;
    typed(1, Lines{"You made it. Good..."}, "red", global::SCREEN_WIDTH * 0.5 + 5, talkY);
    typed(2, Lines{"You? Here? In their own plant?",
            "You're wearing their badge.",
            "Tell me this is one of your",
            "stupid jokes."}, "blue", global::SCREEN_WIDTH * 0.5 + 5, talkY);
    typed(3, Lines{"I built half of this place.",
            "The suit was my design.",
            "I'm sorry, sis."}, "red", global::SCREEN_WIDTH * 0.5 + 5, talkY);
    // The shout comes with its own sound.
    setTextBox(4, storyManager::loadText(Lines{"NONSENSE!"}, 250, global::FAR_BOTTOM - 22, "blue", 24)).setNoSound();
    barText(5, Lines{"You told me to run from them. You called me every night, you sent me those files,",
            "you made me trust you again. And all that time you were one of them?",
            "Why should I believe a single word now?"}, "blue");
    barText(6, Lines{"Hear me out."}, "red");
    barText(7, Lines{"I made sure this suit would answer you and only you. That's why they need you,",
            "and why they can't keep you. Take the vat line down. It's the last thing here",
            "that can still switch like you."}, "red");
    barText(8, Lines{"And you let them put me in that suit, knowing all of this?!"}, "blue");
    barText(9, Lines{"Mum and Dad worked here, before the accident. They tested the very first suit. It did",
            "not answer them. The Institute called it a fire. I joined to find out why. I did."}, "red");
    // These three have rows of their own, at 100, 160 and 230, because the script shows the next
    // while the one before is still fading.
    covered(10, Lines{"I honestly don't know who you are anymore.",
            "I don't know if I ever knew.",
            "But I'll take the vat down. For them."}, "blue", global::SCREEN_WIDTH * 0.5 - 80, 100);
    covered(11, Lines{"That is all I ask. I will be waiting for",
            "you on the other side of the plant.",
            "After that, you never have to see me."}, "red", global::SCREEN_WIDTH * 0.5 - 80, 160);
    covered(12, Lines{"We will see..."}, "blue", global::SCREEN_WIDTH * 0.5 - 80, 230);
}

// Takes the numbers scene 4 leaves free: panels 1 to 6 and 15, and boxes from 13 on.
void loadScene5() {
    for (int i = 1; i <= 6; ++i) {
        // The file number runs one ahead of the panel number: panel 1 shows 3-02.jpg and panel 6
        // shows 3-07.jpg.
        const std::string file = "3-0" + std::to_string(i + 1) + ".jpg";
        setPanel(i, storyManager::loadPanel(art(file.c_str()), 1152 * S, 768 * S));
    }
    // The picture that scene 4 has as panel 14, loaded again under a number of its own.
    setPanel(15, storyManager::loadPanelBottomLeft(art("2-05_family.png"), 770 * S, 768 * S));
    storyManager::resetScene5();
    // The close-ups grow about a point off their centres.
    storyManager::panel(2)->obj->setReferenceOffset(-150, -100);
    storyManager::panel(3)->obj->setReferenceOffset(150, -100);
    storyManager::panel(15)->obj->setReferenceOffset(-150, -100);
    barText(13, Lines{"The vat line is down. Every machine they built to switch like you has stopped.",
            "You did it, sis."}, "red");
    barText(14, Lines{"I did it for Mum and Dad"}, "blue");
    barText(15, Lines{"I know. I found their names on the first test sheets, years later."}, "red");
    barText(16, Lines{"Why did you never tell me, once you found out?"}, "blue");
    barText(17, Lines{"Because you would have marched into the Institute and demanded to know."}, "red");
    barText(18, Lines{"That does sound like me. Fine."}, "blue");
    barText(19, Lines{"They won't stop at that vat. The director keeps one last prototype at the airport,",
            "ready to fly out tonight with everything they learned from you."}, "red");
    barText(20, Lines{"If that ship leaves, they build this suit again somewhere, for someone else...",
            "Someone who doesn't get to say no."}, "red");
    barText(21, Lines{"I can get you through this forest to the airfield, not past the guards there.",
            "That part is yours. It always was, since the day they put you in that suit.",
            "I'm sorry I made it that way."}, "red");
    barText(22, Lines{"When this is over, I'll leave. You won't have to see the man who built your cage.",
            "But let me help you finish it first."}, "red");
    barText(23, Lines{"The forest road starts behind this plant. I'll call at the airport gate."}, "red");
    // Four single lines set 50 apart, from 100 to 250, so that they can be on the screen together
    // while the earlier ones fade.
    covered(24, Lines{"You still owe me all of the truth."}, "blue", 240, 100);
    covered(25, Lines{"Yes. You'll see."}, "red", 240, 150);
    covered(26, Lines{"All of it, then."}, "blue", 240, 200);
    covered(27, Lines{"Every word. I swear it."}, "red", 240, 250);
}

// Uses panels 1, 2, 3 and 5 and boxes 1 to 5; the ending's panels and boxes both start at 6, so
// the two sets don't clash.
void loadScene6() {
    auto p1 = storyManager::loadPanelBottom(art("4-01c.jpg"), 1152 * S, 768 * S);
    p1->y = global::FAR_BOTTOM - 50;
    auto p2 = storyManager::loadPanelBottom(art("4-01b.png"), 1152 * S, 768 * S);
    p2->y = global::FAR_BOTTOM - 50;
    auto p3 = storyManager::loadPanelBottom(art("4-01d.png"), 597 * S, 287 * S);
    at(p3, 360, global::FAR_BOTTOM - 50);
    // Transparent from the start, as the script fades each of them in at a different line.
    for (auto& p : {p1, p2, p3}) faded(p);
    setPanel(1, p1, true);
    setPanel(2, p2, true);
    setPanel(3, p3, true);
    auto ship = storyManager::loadPanelBottom(art("4-01_ship.png"), 928 * S, 555 * S);
    // Starts at the top edge and isn't faded: the script shows it during the third line and lets
    // it move to (350, 200) while it shrinks to half size.
    at(ship, 300, global::FAR_TOP + 10);
    setPanel(5, ship);
    barText(1, Lines{"That's the airfield. And that's the ship."}, "red");
    barText(2, Lines{"Then I'd better get there first."}, "blue");
    barText(3, Lines{"They have put every machine they have left between you and that runway, sis.",
            "Turrets, drones, the lot. Stay on the ground as long as you can, and keep",
            "switching. Their guns only know one colour at a time."}, "red");
    barText(4, Lines{"I ran their courses for two years. Now they'll see what they really trained."}, "blue");
    barText(5, Lines{"Clear me a path to that ship, and I'll send it where they can never follow.",
            "And sis... thank you."}, "red");
}

// Loads one full picture for each page of the ending, then the ship, the congratulation, the
// credits panel and the blur that the closing steps use.
void loadEnding() {
    setPanel(6, storyManager::loadPanel(art("5-02.jpg"), 1152 * S, 768 * S));
    setPanel(7, storyManager::loadPanel(art("5-03.jpg"), 1152 * S, 768 * S));
    setPanel(8, storyManager::loadPanel(art("5-04.jpg"), 1152 * S, 768 * S));
    auto p9 = storyManager::loadPanel(art("5-05.jpg"), 1152 * S, 768 * S);
    // Only where FAR_TOP is exactly 0 does the picture move up by 14; elsewhere it stays where
    // loadPanel put it.
    if (global::FAR_TOP == 0) p9->y -= 14;
    setPanel(9, p9);
    auto p10 = storyManager::loadPanelBottom(art("5-06.jpg"), 1152 * S, 768 * S);
    p10->y = global::FAR_BOTTOM;
    setPanel(10, p10);
    setPanel(11, storyManager::loadPanel(art("4-01_ship.png"), 928 * S, 555 * S));
    setPanel(12, storyManager::loadPanel("sprites/UI/Story Mode/congrats.png", 515 * S, 42 * S));
    // The panel is new and still empty here. The script's loadCredits step makes the lines just
    // before the panel is shown, and until then it stays hidden.
    auto credits = creditsManager::init();
    credits->isVisible = false;
    setPanel(13, credits);
    setPanel(14, storyManager::loadPanel("sprites/UI/lvl_blur.png", 720 * S, 89 * S));
    storyManager::resetEnding();
    barText(6, Lines{"It's finished."}, "blue");
    barText(7, Lines{"I've set the prototype to fly out over the sea. Nobody will ever use it again."}, "red");
    barText(8, Lines{"And you? You said you'd go. Is that still what you want to do, then?"}, "blue");
    barText(9, Lines{"It was."}, "red");
    barText(10, Lines{"Then stay. Not for them and not for the suit. For us. We're all that's left."}, "blue");
    barText(11, Lines{"OK. I'll stay. Someone has to fix that kitchen tap."}, "red");
    barText(12, Lines{"Home, then."}, "blue");
}

const StoryScript& scene3() {
    static const StoryScript s = join({
        build({showBG(), showUI(), music("A Chromium Dark"), fadein(1, 3), fadein(2, 3), fadein(3, 3),
               showText(1), fadein(5, 3).async(), waitForTouch(), hideText(1), say(2), speedAsync(), showText(3),
               fadein(4, 3).async(), waitForTouch(), hideText(3), speedAsync(), say(4), say(5), say(6), say(7),
               fadeout(0.5), hide(1), hide(2), hide(3), hide(4), hide(5), fadein(0), say(8), fadeMusic(),
               fadeout(1), stopMusic(), showBar(), music("level"), fadein(0)}),
        sweep({6, 7, 8}),
        build({say(9), say(10), fadeMusic().cutsceneOnly(), fadeout(0.5), delay(1).cutsceneOnly(), hide(6), hide(7),
               hide(8)}),
    });
    return s;
}

const StoryScript& scene4() {
    static const StoryScript s = build({
        showBG(), showSideBar(), showUI(), delay(1), sound("drum_hit"), fadein(7, 2), delay(2), stopSound("drum_hit"),
        sound("drum_hit"), fadein(10, 2), delay(2), sound("deep_drum"), fadein(11, 2), music("Spaces8"), delay(2),
        say(1), say(2), say(3), hide(7), hide(10), hide(11),
        group({show(13), show(12), show(8), showBar(), quickMove(8, 0.2).x(FRAME_LEFT),
               quickMove(12, 0.2).x(FRAME_RIGHT).moveDelay(0.1), sound("bullshit"), showText(4)}),
        flash(12, 0.2), delay(1), fadeText(4, 0.5), say(5), say(6), fadeout(8, 2).async(),
        move(9, 20).x(FRAME_RIGHT + 20).y(global::ALL_DEVICE_BOTTOM - 50 + 10).async(), dissolve(12, 9, 2), say(7),
        say(8), showText(9), fadein(14, 8).async(), move(14, 8).x(global::FAR_LEFT - 25).async(), waitForTouch(),
        hideText(9), cancelAsync(), fadeout(14, 2).async(), fadeout(9, 12).async(), fadeout(13, 2), showText(10),
        waitForTouch(), fadeText(10, 5).async(), showText(11), waitForTouch(), fadeText(11, 5).async(), showText(12),
        delay(0.5), fadeText(12, 5), fadeMusic(), fadeout(1), delay(0.5).cutsceneOnly(),
    });
    return s;
}

// Waits 2 seconds, starts the music, waits 6 more and fades out for 0.5: about 8.5 seconds in all.
// scene5() is called while this script is being built, so scene 5 must never refer back to this
// one: entering a static's initialiser again is undefined.
const StoryScript& scene5LeadIn() {
    static const StoryScript s = build({delay(2), music("Qube2"), delay(6), fadeout(0.5), nextScene(scene5())});
    return s;
}

const StoryScript& scene5() {
    static const StoryScript s = build({
        fadeout(0), show(2), showBG(), showSideBar(), showUI(), music("Qube2").cutsceneOnly(),
        group({fadein(0.5), zoom(2, 5, 0.25)}),
        group({hide(2), show(3)}), zoom(3, 5, 0.25),
        group({hide(3), show(2)}), zoom(2, 5, 0.25),
        whiteout(0), hide(2), show(1), showBar(), move(1, 20).y(global::SCREEN_HEIGHT * 0.5).async(), fadein(0),
        whitein(5), say(13), say(14),
        group({hide(1), show(4)}), move(4, 12).xOffset(-25).yOffset(25).async(), say(15), say(16),
        group({hide(4), show(5)}), move(5, 12).xOffset(25).yOffset(25).async(), say(17), say(18), say(19),
        group({hide(5), show(15)}), zoom(15, 10, 0.4).async(), say(20), say(21),
        group({hide(15), show(6)}), say(22),
        group({hide(6), show(5)}), say(23),
        fadeout(0.5), hide(5), fadein(0),
        showText(24), delay(1.5), fadeText(24, 5).async(), showText(25), delay(1.5), fadeText(25, 5).async(),
        showText(26), delay(1.5), fadeText(26, 5).async(), showText(27), delay(1.5), fadeText(27, 5),
        fadeMusic().cutsceneOnly(), delay(1.5).cutsceneOnly(),
    });
    return s;
}

// The view builds up line by line: panel 2 before the first, panel 1 during the second, panel 3
// and the ship during the third. The ship's 25-second move is async and goes on through the taps
// that follow. Panel 1 is hidden only after the last fadeout, when it can't be seen to vanish.
const StoryScript& scene6() {
    static const StoryScript s = build({
        showBG(), showSideBar(), showUI(), music("A Chromium Dark 2"), showBar(), fadein(2, 3), say(1), showText(2),
        fadein(1, 3).async(), waitForTouch(), hideText(2), showText(3), fadein(3, 3).async(), show(5),
        move(5, 25).x(350).y(200).zoom(0.5).async(), waitForTouch(), hideText(3), say(4), say(5), fadeMusic(),
        fadeout(1), delay(0.5).cutsceneOnly(), hide(1),
    });
    return s;
}

// Works like scene 5's lead-in, with 2 + 8 seconds and the 0.5 fade, and the ending's own music
// step is again cutsceneOnly. The same rule holds: ending() must not call back here.
const StoryScript& endingLeadIn() {
    static const StoryScript s = build({delay(2), music("Starbright"), delay(8), fadeout(0.5), nextScene(ending())});
    return s;
}

// Pages change in the dark: a picture is shown before its fadein and hidden after its fadeout.
// loadCredits has to come before show(13), or an empty panel would roll. The height is measured
// when this script is built, before any line is made. The roll ends with the panel's y at the top
// minus that height. The last line sits 18 short of the full height, so it finishes 18 above the
// top edge.
const StoryScript& ending() {
    static const StoryScript s = build({
        showBG(), fadeout(0), showSideBar(), showBar(), showUI(), music("Starbright").cutsceneOnly(),
        show(6), fadein(0.5), say(6), fadeout(0.5), hide(6),
        show(7), fadein(0.5), say(7), say(8), say(9), say(10), say(11), fadeout(0.5), hide(7),
        show(8), fadein(0.5), say(12), fadeout(0.5), hide(8),
        hideBar(), show(9), fadein(0.5), delay(3), fadeout(0.5), hide(9),
        show(10), show(11), fadein(0.5), sound("jet"), move(11, 10).y(180),
        move(11, 1).y(160).zoom(0.001).motion(storyManager::PANEL_EASE), hide(11),
        sound("end_lvl_whiteout"), show(14), show(12), fadeout(14, 0.1), delay(2), fadeout(12, 2),
        // The credits roll from below every screen until they have left the top.
        loadCredits(), show(13), move(13, 60).y(global::ALL_DEVICE_TOP - creditsManager::getHeight()),
        fadeMusic(2).cutsceneOnly(), fadeout(2), delay(1).cutsceneOnly(),
    });
    return s;
}

}  // namespace storyScenes
