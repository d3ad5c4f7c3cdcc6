/*
 * Builds the panel shown after a run, plays its reveal and reports which button was chosen. All
 * state sits in the one Panel p: init builds the display objects, show fills them in, and update
 * advances a script of timed steps. When the script has run out, the panel is offered and touches
 * count; the endless form has no script and is offered at once. A press stores the selection and
 * starts the closing animation, and getSelection holds the answer back while that runs. clean
 * drops everything, and init calls it first.
 */
#include "level/resultsScreen.h"

#include <array>
#include <map>

#include "engine/Display.h"
#include "engine/Sprite.h"
#include "engine/Trace.h"
#include "engine/Tween.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/ingameUI.h"
#include "level/level.h"
#include "level/levelAudio.h"
#include "level/levelManager.h"
#include "menus/levelTile.h"
#include "menus/modeHelpers.h"
#include "objects/starManager.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "services/menuDebug.h"
#include "services/spriteManager.h"

namespace resultsScreen {
namespace {

// Applied to the sizes of images; positions on the panel are given unscaled.
constexpr double S = global::UI_SCALE;
// In seconds, like the step timings and dt, whereas the music fade below is in milliseconds.
constexpr double FLASH_STEP = 1.0 / 30;
constexpr double MUSIC_FADE_MS = 167;
constexpr const char* STORY_DIR = "sprites/UI/Story Mode/";

// A text that types itself in.
struct TypedText {
    eng::TextPtr text;
    std::string full;
    // Counted in bytes of full, as is the cut made while typing, so the typed texts should stay
    // plain ASCII.
    int length = 0;
    // Characters added per tick of a text step.
    int speed = 2;
    // Position noted when the text step starts and put back after each change of the string.
    eng::Point start;
    bool rightAligned = false;
};

// The defaults here are also the state after clean, which assigns a fresh Panel. A new field
// therefore needs a default that means "not built".
struct Panel {
    bool built = false;
    bool story = false;
    std::string mode;
    eng::GroupPtr group;
    eng::ImagePtr buttonsArt;
    // Empty until a button is pressed; once set it blocks further presses until show resets it.
    std::optional<std::string> selection;
    bool chapterEnded = false;
    // True while a step's tween or the closing animation runs. Completion callbacks clear it.
    bool busy = false;
    // Presses are ignored unless this is true.
    bool offered = false;

    // Story form.
    menuStory::LevelTilePtr tile;
    // showStory makes exactly one of lettersGroup and firstClearGroup visible.
    eng::GroupPtr lettersGroup, firstClearGroup, orbIcon;
    eng::ImagePtr whiteout;
    std::map<std::string, TypedText> texts;
    std::array<eng::SpritePtr, 6> panelLetters;
    std::array<eng::DisplayObjectPtr, 6> tileLettersToReveal;

    // Endless form.
    std::array<eng::TextPtr, 5> rows;
    // Index into rows, or -1 for no highlight.
    int highlighted = -1;

    // The running script.
    const std::vector<ResultsStep>* script = nullptr;
    // Number, from 1, of the next step to start. It moves on when a step starts, so during step 3
    // it reads 4, and a value above the script's size means no step is left to start.
    size_t cursor = 1;
    bool stepRunning = false;
    ResultsStep step;
    // stepClock measures a whole step for delays, shows and flashes, but restarts at every tick of
    // text and letters steps.
    double stepClock = 0, flashClock = 0;
    // Characters shown so far in a text step, or the number of the last letter looked at in a
    // letters step.
    int counter = 0;
    bool tweenStarted = false;
    std::vector<eng::tween::Handle> tweens;  // cancelled at clean
};
Panel p;

const double T30 = 1.0 / 30;

// Steps 1 to 9 of both scripts.
std::vector<ResultsStep> commonSteps() {
    // Each entry holds kind, object name, seconds and sound. For text the seconds are the time
    // between two ticks; for the other kinds here they are the length of the whole step.
    return {
        {"fadeout", "whiteout", 0.1, "end_lvl_whiteout"},
        {"delay", "", 7 * T30, ""},
        {"fadein", "tile", 4 * T30, ""},
        {"delay", "", 7 * T30, ""},
        {"text", "deathsLabel", 0.027, ""},
        {"delay", "", 1.0 / 3, ""},
        {"text", "deathsCount", 2 * T30, ""},
        {"delay", "", 0.4, ""},
        {"show", "tileDeaths", T30, ""},
    };
}

std::vector<ResultsStep> withTail(std::vector<ResultsStep> head, const std::vector<ResultsStep>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

bool isCoinMode(const std::string& m) { return m == "modeGravity" || m == "modeSwitch"; }

// The mode given to init stands in when the level manager has none.
std::string currentMode() { return levelManager::getGameMode().value_or(p.mode); }

eng::ImagePtr image(const eng::GroupPtr& g, const std::string& path, double w, double h, double x, double y) {
    auto img = eng::display::newImage(g, path, w * S, h * S);
    img->x = x;
    img->y = y;
    return img;
}

// An image placed by its bottom-left corner.
eng::ImagePtr imageBL(const eng::GroupPtr& g, const std::string& path, double w, double h, double x, double y) {
    // Placed at 0, 0 first, because x and y are to be read from the new anchor.
    auto img = image(g, path, w, h, 0, 0);
    img->setReferencePoint(eng::RefPoint::BottomLeft);
    img->x = x;
    img->y = y;
    return img;
}

eng::TextPtr text(const eng::GroupPtr& g, const std::string& s, double size, double x, double y,
                  eng::RefPoint anchor = eng::RefPoint::BottomLeft) {
    auto t = eng::display::newText(g, s, 0, 0, global::FONT, size);
    t->setReferencePoint(anchor);
    t->x = x;
    t->y = y;
    return t;
}

// The text stays hidden until a text step of the script, or startLevel for the title, makes it
// visible. The name is the key that scripts use.
void addTyped(const std::string& name, const eng::TextPtr& t, bool rightAligned = false) {
    TypedText tt;
    tt.text = t;
    tt.rightAligned = rightAligned;
    t->isVisible = false;
    p.texts[name] = tt;
}

// Sets what a text step will type; a name that was not registered is ignored. Without a given
// speed, "Replay for New Objectives" (25 characters) advances by 5 a tick and "Letters" (7) by 2.
void prepareTyped(const std::string& name, const std::string& full, std::optional<int> speed = std::nullopt) {
    auto it = p.texts.find(name);
    if (it == p.texts.end()) return;
    TypedText& t = it->second;
    t.full = full;
    t.length = static_cast<int>(full.size());
    t.speed = speed.value_or(t.length > 10 ? 5 : 2);
}

void press(const std::string& value);

// An invisible rectangle that still takes touches, given by its centre. The value is turned into a
// selection at press time, since what "right" means depends on the chapterEnded flag of the latest
// show.
eng::RectPtr touchArea(double cx, double cy, double w, double h, std::string value) {
    auto r = eng::display::newRect(p.group, cx - w / 2, cy - h / 2, w, h);
    r->name = "results_" + value;
    r->isVisible = false;
    r->isHitTestable = true;
    // The first touch event on a button counts, whatever its phase.
    r->addTouchListener([value](const eng::TouchEvent&) {
        // press makes the same test; here it decides the return value, so that an ignored touch is
        // reported as not handled.
        if (p.selection || !p.offered) return false;
        press(value);
        return true;
    });
    return r;
}

// The story panel's right button has one place and two meanings, depending on whether the chapter
// is over.
std::string rightStoryValue() { return p.chapterEnded ? "nextChapter" : "continue"; }

void buildStory() {
    p.buttonsArt = image(p.group, std::string(STORY_DIR) + "level_end_buttons.png", 886, 176, 11, 110);
    touchArea(-124, 118, 120, 50, "retry");
    touchArea(10, 118, 120, 50, "quit");
    touchArea(145, 118, 120, 50, "right");
}

void buildEndless() {
    p.buttonsArt = image(p.group, "sprites/UI/Other Modes/othermode_buttons.png", 838, 156, 11, 110);
    touchArea(-124, 118, 120, 50, "quit");
    touchArea(80, 118, 240, 50, "retry");
}

// The score rows from the mode's table. A mode without one (the test mode)
// has "0" in every row at build and empty rows when a run ends.
void writeRows(int highlight, const char* noTable) {
    const auto* table = gameState::getHighScores(currentMode());
    const std::string mode = currentMode();
    for (size_t i = 0; i < p.rows.size(); ++i) {
        auto& row = p.rows[i];
        row->setText(table ? menuOther::formatScore(mode, (*table)[i]) : noTable);
        // Anchor and position are set again after the text, since a new string has a new width and
        // the left edges must stay in line.
        row->setReferencePoint(eng::RefPoint::BottomLeft);
        row->x = -10;
        row->y = -1 + 14.0 * static_cast<double>(i);
        if (static_cast<int>(i) == highlight)
            row->setTextColor(255, 255, 0);
        else
            row->setTextColor(255, 255, 255);
    }
}

// Resolves the object names used in the scripts: fixed parts first, then parts of the level tile,
// then typed texts. An unknown name gives null, which the steps accept.
eng::DisplayObjectPtr objectNamed(const std::string& name) {
    if (name == "whiteout") return p.whiteout;
    if (name == "buttonsArt") return p.buttonsArt;
    if (name == "orbIcon") return p.orbIcon;
    if (p.tile) {
        if (name == "tile") return p.tile->group;
        if (name == "tileDeaths") return p.tile->numDeaths;
        if (name == "tileCaution") return p.tile->caution;
        if (name == "tileGoldbar") return p.tile->goldbar;
    }
    auto it = p.texts.find(name);
    if (it != p.texts.end()) return it->second.text;
    return nullptr;
}

// The six entries a "letters" step reveals (empty ones for letters not taken).
std::array<eng::DisplayObjectPtr, 6> letterList(const std::string& name) {
    // Starts as six nulls, so an unknown name reveals nothing.
    std::array<eng::DisplayObjectPtr, 6> out{};
    if (name == "panelLetters")
        for (size_t i = 0; i < 6; ++i) out[i] = p.panelLetters[i];
    else if (name == "tileLetters")
        out = p.tileLettersToReveal;
    return out;
}

// Fades and scales an object over the step's time. With no object busy is cleared at once, and the
// step ends on the next frame instead of waiting for a callback that would not come.
void startTween(const eng::DisplayObjectPtr& o, double alpha, double scale) {
    p.busy = true;
    if (!o) {
        p.busy = false;
        return;
    }
    eng::tween::Options opt;
    // Step timings are in seconds, tween times in milliseconds.
    opt.time = p.step.timing * 1000;
    opt.onComplete = [] { p.busy = false; };
    // The handle is kept so that clean can cancel the tween before its callback touches a new
    // panel.
    p.tweens.push_back(eng::tween::to(o, {.alpha = alpha, .xScale = scale, .yScale = scale}, opt));
}

// Copies the next step, resets the per-step clocks and plays its sound. The step's work begins
// with the following update.
void startStep() {
    p.step = (*p.script)[p.cursor - 1];
    p.stepClock = p.flashClock = 0;
    p.counter = 0;
    p.tweenStarted = false;
    p.stepRunning = true;
    // A text step plays the typing sound whatever its own sound field says; the sound is stopped
    // when the text is complete.
    if (p.step.state == "text") {
        auto it = p.texts.find(p.step.object);
        if (it != p.texts.end()) it->second.start = {it->second.text->x, it->second.text->y};
        levelAudio::playSound("text_type");
    } else if (!p.step.sound.empty()) {
        auto o = objectNamed(p.step.object);
        // A fade-in of a hidden object is silent: without the orb, orbIcon is invisible and its
        // pickup sound is left out.
        if (p.step.state != "fadein" || (o && o->isVisible)) levelAudio::playSound(p.step.sound);
    }
    ++p.cursor;
}

void endStep() { p.stepRunning = false; }

// Advances the running step by one frame and calls endStep when it is done. What the timing means
// depends on the kind.
void workStep(double dt) {
    const std::string& kind = p.step.state;
    auto o = objectNamed(p.step.object);
    if (kind == "fadeout" || kind == "fadein" || kind == "dissolve") {
        // The first frame starts the tween; later frames wait until its callback has cleared busy.
        if (!p.tweenStarted) {
            p.tweenStarted = true;
            // The end scale is fixed here and the start values come from showStory, so the
            // whiteout shrinks from 1.1 to 1 as it fades while a dissolving object grows to 1.5.
            startTween(o, kind == "fadein" ? 1 : 0, kind == "dissolve" ? 1.5 : 1);
        } else if (!p.busy) {
            endStep();
        }
    } else if (kind == "delay") {
        p.stepClock += dt;
        if (p.stepClock >= p.step.timing) endStep();
    } else if (kind == "text") {
        p.stepClock += dt;
        if (p.stepClock < p.step.timing) return;
        p.stepClock = 0;
        auto it = p.texts.find(p.step.object);
        if (it == p.texts.end()) {
            endStep();
            return;
        }
        TypedText& t = it->second;
        p.counter += t.speed;
        // The comparison is strict, so a text ends one tick after it is fully shown. "Deaths" at
        // speed 2 shows 2, 4 and 6 characters, and the fourth tick, at 8, ends the step.
        if (p.counter > t.length) {
            t.text->setText(t.full);
            levelAudio::stopSound("text_type");
            endStep();
        } else {
            t.text->setText(t.full.substr(0, static_cast<size_t>(p.counter)));
        }
        // The new string has a new width, so anchor and position are restored; a right-aligned
        // text then grows to the left from a fixed edge.
        t.text->setReferencePoint(t.rightAligned ? eng::RefPoint::BottomRight : eng::RefPoint::BottomLeft);
        t.text->x = t.start.x;
        t.text->y = t.start.y;
        t.text->isVisible = true;
    } else if (kind == "letters") {
        p.stepClock += dt;
        if (p.stepClock < p.step.timing) return;
        p.stepClock = 0;
        const auto list = letterList(p.step.object);
        // Letters not collected are passed over without costing a tick. With letters 2 and 5
        // taken, the ticks reveal 2, then 5, and the third ends the step.
        ++p.counter;
        while (p.counter <= 6 && starManager::getStarCollected(p.counter) == 0) ++p.counter;
        if (p.counter > 6) {
            endStep();
            return;
        }
        // The entry may be null, for instance when the letter sprites were not available at init.
        if (auto& entry = list[static_cast<size_t>(p.counter - 1)]) entry->isVisible = true;
        if (p.step.object == "panelLetters") levelAudio::playSound("letter_popup");
    } else if (kind == "show") {
        if (o) o->isVisible = true;
        p.stepClock += dt;
        if (p.stepClock >= p.step.timing) endStep();
    } else if (kind == "flash") {
        // Toggles the object about every thirtieth of a second and may stop on either state. Both
        // scripts therefore follow it with a show step for the same object.
        p.stepClock += dt;
        p.flashClock += dt;
        if (p.flashClock >= FLASH_STEP) {
            p.flashClock = 0;
            if (o) o->isVisible = !o->isVisible;
        }
        if (p.stepClock >= p.step.timing) endStep();
    } else if (kind == "notifyUnlocked") {
        gameState::notifyUnlocked();
        endStep();
    } else {
        // An unknown kind ends at once, so it can't stall the script.
        endStep();
    }
}

void closePanel() {
    if (!p.built) return;
    // Stays set until the fade below completes, which is what delays the answer of getSelection.
    p.busy = true;
    p.offered = false;
    gameState::hideUnlocked();
    eng::tween::Options scaleOpt;
    scaleOpt.time = 100;
    scaleOpt.easing = eng::tween::Easing::InQuad;
    // The panel is squashed flat in 100 ms, and the fade waits for that and takes 67 ms more: 167
    // ms in total, the same as MUSIC_FADE_MS.
    p.tweens.push_back(eng::tween::to(p.group, {.yScale = 0.01}, scaleOpt));
    eng::tween::Options fadeOpt;
    fadeOpt.time = 67;
    fadeOpt.delay = 100;
    fadeOpt.easing = eng::tween::Easing::InQuad;
    fadeOpt.onComplete = [] {
        if (p.group) p.group->isVisible = false;
        p.busy = false;
    };
    p.tweens.push_back(eng::tween::to(p.group, {.alpha = 0}, fadeOpt));
}

// Turns a button's value into the selection and starts the closing. Touches, the back key and the
// automatic test all come through here, so this guard covers them all.
void press(const std::string& value) {
    if (!p.built || p.selection || !p.offered) return;
    p.selection = value == "right" ? rightStoryValue() : value;
    eng::trace::event("results.choice", {{"selection", *p.selection}});
    closePanel();
    levelAudio::playSound("end_lvl_button_press");
    const std::string& s = *p.selection;
    // The music fades for nextChapter and quit, and for a retry at the end of a chapter. It plays
    // on through continue and an ordinary retry.
    if (s == "nextChapter" || s == "quit" || (s == "retry" && p.chapterEnded)) levelAudio::fadeOutMusic(MUSIC_FADE_MS);
}

// Prepares the story panel for its script: the texts to type, then the hidden or enlarged start
// state that the tweens begin from. A part revealed by a step must be hidden here, or it shows too
// early on a later panel.
void showStory(bool showLetters) {
    p.script = showLetters ? &lettersScript() : &firstClearScript();
    p.lettersGroup->isVisible = showLetters;
    p.firstClearGroup->isVisible = !showLetters;
    // The panel speaks of the level before the current number, so that number must already have
    // been advanced. With getLevelNum() at 8 it shows tile 7 and "Level 7 Unlocked".
    const int n = levelManager::getLevelNum() - 1;

    prepareTyped("deathsLabel", "Deaths");
    const std::string deaths = std::to_string(gameStatsManager::getStat_CurrentLevelIncludingDeaths("deaths"));
    // With the digit count as speed the number appears whole on the first tick.
    prepareTyped("deathsCount", deaths, static_cast<int>(deaths.size()));
    prepareTyped("unlockedLine", "Level " + std::to_string(n) + " Unlocked");
    prepareTyped("replayLine", "Replay for New Objectives");
    prepareTyped("lettersLabel", "Letters");
    prepareTyped("specialLabel", "Special");

    auto& tile = *p.tile;
    // Formatting comes first so that the settings below have the last word on what is visible.
    menuStory::formatTile(tile, n);
    tile.numDeaths->isVisible = false;
    if (showLetters) {
        tile.goldbar->alpha = 0;
        tile.goldbar->xScale = tile.goldbar->yScale = 2;
        p.orbIcon->alpha = 0;
        p.orbIcon->xScale = p.orbIcon->yScale = 1.5;
        for (size_t i = 0; i < 6; ++i) {
            tile.redLetters[i]->isVisible = tile.blueLetters[i]->isVisible = false;
            if (p.panelLetters[i]) p.panelLetters[i]->isVisible = false;
        }
    } else {
        // A door dissolved on an earlier panel of this screen comes back whole.
        tile.caution->alpha = 1;
        tile.caution->xScale = tile.caution->yScale = 1;
        tile.caution->isVisible = true;
    }
    // Start values for the tile's fade-in, which ends at alpha 1 and scale 1.
    tile.group->xScale = tile.group->yScale = 1.75;
    tile.group->alpha = 0;
    p.whiteout->xScale = p.whiteout->yScale = 1.1;
    p.whiteout->alpha = 1;
    p.whiteout->isVisible = true;
    p.buttonsArt->isVisible = false;
    p.cursor = 1;
    p.stepRunning = false;

    for (int i = 1; i <= 6; ++i) {
        // 0 means not taken, 1 selects the red letter and any other value the blue one.
        const int taken = starManager::getStarCollected(i);
        const size_t k = static_cast<size_t>(i - 1);
        p.tileLettersToReveal[k] = nullptr;
        if (taken == 0) continue;
        p.tileLettersToReveal[k] = taken == 1 ? tile.redLetters[k] : tile.blueLetters[k];
        if (p.panelLetters[k]) ingameUI::setStarColor(*p.panelLetters[k], i, taken == 1 ? "red" : "blue");
    }
    // Visibility records whether the orb was taken, while alpha, set to 0 above, does the fading.
    // startStep reads the former to decide on the sound.
    p.orbIcon->isVisible = starManager::isOrbCollected();
}

// Fills the endless panel in one go. Coin modes score by coins and the others by distance, or 0
// when there is no heroine.
void showEndless() {
    p.script = nullptr;
    const std::string mode = currentMode();
    int score = 0;
    if (isCoinMode(mode))
        score = gameStatsManager::getStat_CurrentLevel("coins");
    else if (Character* hero = level::getPlayer())
        score = hero->getDistance();
    p.highlighted = -1;
    if (const auto* table = gameState::getHighScores(mode)) {
        // The first equal row wins: a score of 30 in 50, 30, 30, 10, 0 highlights index 1.
        for (size_t i = 0; i < p.rows.size(); ++i)
            if ((*table)[i] == score) {
                p.highlighted = static_cast<int>(i);
                break;
            }
    }
    writeRows(p.highlighted, "");
    p.offered = true;
    gameState::notifyUnlocked();
}

}  // namespace

// Script used when show is called without letters. It is a function static, built on first use, so
// the pointer kept in p.script stays valid across panels.
const std::vector<ResultsStep>& firstClearScript() {
    static const std::vector<ResultsStep> script = withTail(commonSteps(), {
                                                                               {"delay", "", 1.0 / 3, ""},
                                                                               {"text", "unlockedLine", T30, ""},
                                                                               {"text", "replayLine", T30, ""},
                                                                               {"delay", "", 1.0 / 3, ""},
                                                                               {"dissolve", "tileCaution", 22 * T30, ""},
                                                                               {"delay", "", 1.0 / 3, ""},
                                                                               {"flash", "buttonsArt", 7 * T30, "end_lvl_button_reveal"},
                                                                               {"show", "buttonsArt", T30, ""},
                                                                               {"delay", "", 16 * T30, ""},
                                                                               {"notifyUnlocked", "", 0, ""},
                                                                           });
    return script;
}

// Script used when show is called with letters: first those on the panel, then the same ones on
// the tile, then the orb and the gold bar.
const std::vector<ResultsStep>& lettersScript() {
    static const std::vector<ResultsStep> script = withTail(commonSteps(), {
                                                                               {"delay", "", 0.8, ""},
                                                                               {"text", "lettersLabel", T30, ""},
                                                                               {"delay", "", 16 * T30, ""},
                                                                               {"letters", "panelLetters", 7 * T30, ""},
                                                                               {"delay", "", 16 * T30, ""},
                                                                               {"letters", "tileLetters", 2 * T30, ""},
                                                                               {"delay", "", 16 * T30, ""},
                                                                               {"text", "specialLabel", T30, ""},
                                                                               {"delay", "", 1.0 / 3, ""},
                                                                               {"fadein", "orbIcon", 5 * T30, "special_pickup"},
                                                                               {"delay", "", 16 * T30, ""},
                                                                               {"fadein", "tileGoldbar", 0.1, ""},
                                                                               {"delay", "", 1.0 / 3, ""},
                                                                               {"flash", "buttonsArt", 7 * T30, "end_lvl_button_reveal"},
                                                                               {"show", "buttonsArt", T30, ""},
                                                                               {"delay", "", 16 * T30, ""},
                                                                               {"notifyUnlocked", "", 0, ""},
                                                                           });
    return script;
}

// Builds the panel for a mode and leaves it hidden. The tutorial gets none: built stays false, and
// show, update, press and startLevel then return early.
void init(const std::string& modeName) {
    clean();
    if (modeName == "modeTutorial") return;
    p.mode = modeName;
    p.story = modeName == "modeStory";
    p.group = eng::display::newGroup();
    p.group->name = "resultsScreen";
    // Children are placed relative to this point, so their coordinates are offsets from just above
    // the screen's centre.
    p.group->x = global::SCREEN_WIDTH / 2;
    p.group->y = global::SCREEN_HEIGHT / 2 - 20;

    image(p.group, std::string(STORY_DIR) + "comm_window_blue.png", 883, 345, 0, 0);
    if (p.story)
        buildStory();
    else
        buildEndless();
    image(p.group, std::string(STORY_DIR) + "level_end_vidbase.png", 278, 251, -118, 0);
    image(p.group, std::string(STORY_DIR) + "level_end_textwindow.png", 510, 233, 70, 10);

    if (p.story) {
        // Loaded with the number current at init; showStory formats the tile again for the
        // finished level.
        p.tile = menuStory::loadLevelTile(levelManager::getLevelNum());
        p.group->insert(p.tile->group);
        p.tile->group->x = -118;
        p.tile->group->y = 0;
        auto heading = image(p.group, std::string(STORY_DIR) + "congrats.png", 515, 42, 0, 0);
        heading->setReferencePoint(eng::RefPoint::TopLeft);
        heading->x = -50;
        heading->y = -68;
        p.lettersGroup = eng::display::newGroup(p.group);
        p.firstClearGroup = eng::display::newGroup(p.group);
        const std::string backing = std::string(STORY_DIR) + "level_end_deathbkg.png";
        imageBL(p.group, backing, 321, 113, -40, 17);
        imageBL(p.lettersGroup, backing, 321, 113, -40, 55);
        imageBL(p.lettersGroup, std::string(STORY_DIR) + "level_end_specialbkg.png", 154, 188, 110, 55);
        auto levelTitle = text(p.group, "Level", 15, -37, -20);
        levelTitle->setTextColor(138, 255, 12);
        addTyped("levelTitle", levelTitle);
        addTyped("deathsLabel", text(p.group, "", 11, -32, 11));
        addTyped("lettersLabel", text(p.lettersGroup, "", 11, -32, 49));
        addTyped("specialLabel", text(p.lettersGroup, "", 11, 116, 49));
        p.orbIcon = eng::display::newGroup(p.lettersGroup);
        p.orbIcon->x = 147;
        p.orbIcon->y = 10;
        // Without the sprite set the icon remains an empty group, which the script can still fade.
        if (auto orbSet = spriteManager::getSpriteSet("orb")) {
            auto orb = eng::display::newSprite(p.orbIcon, orbSet);
            orb->xScale = orb->yScale = 0.16;
        }
        addTyped("deathsCount", text(p.group, "", 23, 106, 14, eng::RefPoint::BottomRight), true);
        auto unlocked = text(p.firstClearGroup, "", 15, -34, 40);
        unlocked->setTextColor(255, 198, 0);
        addTyped("unlockedLine", unlocked);
        auto replay = text(p.firstClearGroup, "", 10, -34, 52);
        replay->setTextColor(255, 198, 0);
        addTyped("replayLine", replay);
        if (auto letterSet = spriteManager::getSpriteSet("kivexe")) {
            for (int i = 1; i <= 6; ++i) {
                auto s = eng::display::newSprite(p.lettersGroup, letterSet);
                s->xScale = s->yScale = 0.4;
                // Six letters 22 apart, with x running from -20 to 90.
                s->x = -20 + 22.0 * (i - 1);
                s->y = 28;
                const int taken = starManager::getStarCollected(i);
                ingameUI::setStarColor(*s, i, ingameUI::starColour(taken));
                p.panelLetters[static_cast<size_t>(i - 1)] = s;
            }
        }
        p.whiteout = image(p.group, std::string(STORY_DIR) + "comm_blue_whiteout.png", 910, 375, 0, 0);
        p.whiteout->isVisible = false;
    } else {
        auto icon = menuOther::getModeIcon(currentMode());
        p.group->insert(icon);
        icon->x = -118;
        icon->y = 0;
        auto heading = text(p.group, "HIGH SCORE", 12, -40, -21);
        heading->setTextColor(138, 255, 12);
        for (int i = 0; i < 5; ++i) {
            text(p.group, std::to_string(i + 1) + ".", 12, -40, -1 + 14.0 * i);
            p.rows[static_cast<size_t>(i)] = text(p.group, "", 12, -10, -1 + 14.0 * i);
        }
        writeRows(-1, "0");
    }
    p.group->isVisible = false;
    // Set last, once everything the other functions reach through p exists.
    p.built = true;
}

// Fills the panel and brings it up, and may be called again for later runs without a new init. A
// missing chapterEnded counts as false.
void show(std::optional<bool> chapterEnded, bool showLetters) {
    if (!p.built) return;
    // In capture mode the panel stays hidden; an older choice must not act again.
    p.selection.reset();
    if (menuDebug::isCaptureMode()) return;
    p.chapterEnded = chapterEnded.value_or(false);
    p.offered = false;
    if (p.story)
        showStory(showLetters);
    else
        showEndless();
    // Undoes the squash and fade that closePanel left on the group.
    p.group->yScale = 1;
    p.group->alpha = 1;
    p.group->isVisible = true;
    p.group->toFront();
    p.selection.reset();
    nlohmann::json e = {{"form", p.story ? "story" : "endless"}, {"chapterEnded", p.chapterEnded}};
    if (p.story) {
        e["letters"] = showLetters;
        e["level"] = levelManager::getLevelNum() - 1;
    } else {
        e["rows"] = scoreRows();
        e["highlight"] = p.highlighted;
    }
    eng::trace::event("results", e);
}

// Runs at most one step's work per frame. When a step ends the next one starts in the same call,
// but is first worked on in the following frame.
void update(double dt) {
    if (!p.built || !p.script || !p.group->isVisible) return;
    if (p.stepRunning) workStep(dt);
    if (p.stepRunning) return;
    if (p.cursor > p.script->size()) {
        // Reached on each frame after the script's end; the offered flag keeps the event from
        // being traced again.
        if (!p.selection && !p.busy && !p.offered) {
            p.offered = true;
            eng::trace::event("results.offered");
        }
        return;
    }
    startStep();
}

// Answers nothing while a tween runs, so a touch choice is seen once the panel has closed. In an
// automatic test it presses a button itself, which has no effect until the panel is offered.
std::optional<std::string> getSelection() {
    if (p.busy) return std::nullopt;
    if (menuDebug::isAutoTest() && p.built) press(p.story ? "right" : "retry");
    return p.selection;
}

// Sets the title to the new level's number and hides the typed lines, so that the next panel types
// them in from nothing.
void startLevel() {
    if (!p.built || !p.story) return;
    auto& title = p.texts["levelTitle"];
    title.text->setText("Level " + std::to_string(levelManager::getLevelNum()));
    title.text->setReferencePoint(eng::RefPoint::BottomLeft);
    title.text->x = -37;
    title.text->isVisible = true;
    // These names must be ones init registered, since operator[] would add any other with a null
    // text.
    for (const char* name : {"deathsLabel", "deathsCount", "unlockedLine", "replayLine", "lettersLabel", "specialLabel"})
        p.texts[name].text->isVisible = false;
}

// Acts as the quit button in both forms. The answer is true even when the press is ignored, so the
// key counts as handled.
std::optional<bool> backHandler() {
    press("quit");
    return true;
}

// built is tested first because the group is null before init and after clean.
bool isShowing() { return p.built && p.group->isVisible; }

void clean() {
    // Tweens are cancelled first, because their callbacks write to p and must not reach the fresh
    // panel assigned below.
    for (auto h : p.tweens) eng::tween::cancel(h);
    if (p.group) p.group->removeSelf();
    p = Panel{};
}

std::string getPrefix() { return menuOther::getPrefix(currentMode()); }
std::string getSuffix() { return menuOther::getSuffix(currentMode()); }

bool isOffered() { return p.offered; }
bool isBusy() { return p.busy; }

// Empty for the story form and before init, where the row pointers are null.
std::vector<std::string> scoreRows() {
    std::vector<std::string> out;
    for (const auto& r : p.rows)
        if (r) out.push_back(r->text());
    return out;
}
int highlightedRow() { return p.highlighted; }

// Gives an empty string both for an unknown name and for a text that is not shown.
std::string shownText(const std::string& name) {
    auto it = p.texts.find(name);
    if (it == p.texts.end() || !it->second.text->isShown()) return "";
    return it->second.text->text();
}

}  // namespace resultsScreen
