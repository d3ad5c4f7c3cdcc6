#pragma once
// The story player: it builds the story layer of a screen (black background,
// the loaded scenes' panels and text boxes, bars and faders), chooses by game
// mode, level number and reveal flags which scenes load and which scripts it
// holds (start, crane and end), and runs one StoryScript at a time, one step
// per frame, calling the story hooks of the current screen when a script
// ends. The level screen and the cutscene screen own it; the HUD forwards
// touches, jumps and switches to it while the level tells a story.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Tween.h"
#include "frame/bezierCurve.h"
#include "story/StoryScript.h"
#include "story/StoryText.h"

// One element of the story layer that scripts address by number: an image, a
// caption, a translucent rectangle or the credits panel.
struct StoryPanel {
    eng::DisplayObjectPtr obj;
    bool intro = false;  // freed when the story that shows it ends
    double startX = 0, startY = 0, startScale = 1;
    double tempAlpha = 1, tempTime = 0;
    std::vector<eng::tween::Handle> tweens;  // quick moves running on it
};

namespace storyManager {

// ---- layer constants ---------------------------------------------------------
inline constexpr double FRAME_LEFT = -30;   // the 540-wide frame of a full panel
inline constexpr double FRAME_RIGHT = 510;
inline constexpr double BAR_HEIGHT = 50;
double HEIGHT_FACTOR();  // MAX_HEIGHT / 320
double STRIP_FACTOR();   // MAX_HEIGHT / ALL_DEVICE_HEIGHT
// The easing of the ending's slow panel move (only its x values are used).
extern const BezierCurve PANEL_EASE;
// Where narration and subtitles sit: on the bottom bar.
double BAR_TEXT_Y();  // FAR_BOTTOM - 26

// ---- building a screen's story ------------------------------------------------
// Without a number (the level screen): reads the mode and level number and
// loads what they call for. With a cutscene number 1..7: that scene alone as
// the start script. The layer ends hidden.
void init(std::optional<int> cutscene = std::nullopt);
// Whether the next level screen at this story level will open with its act's
// intro. Changes nothing.
bool playIntroScene(int levelNum);
// Places the tutorial's jump and switch highlights and captions by the
// swap-controls setting.
void resetTutorial();
void resetScene5();
void resetEnding();

// Panel layouts used by the scene loaders: a hidden image of the file drawn
// at w x h, placed as its name says, on top of the layer.
eng::ImagePtr loadPanel(const std::string& path, double w, double h);
eng::ImagePtr loadPanelWithText(const std::string& path, double w, double h);
eng::ImagePtr loadPanelLeft(const std::string& path, double w, double h);
eng::ImagePtr loadPanelRight(const std::string& path, double w, double h);
eng::ImagePtr loadPanelBottomLeft(const std::string& path, double w, double h);
eng::ImagePtr loadPanelBottomRight(const std::string& path, double w, double h);
eng::ImagePtr loadPanelBottom(const std::string& path, double w, double h);
eng::ImagePtr load3PanelTop(const std::string& path, double w, double h);
eng::ImagePtr load3PanelCenter(const std::string& path, double w, double h);
eng::ImagePtr load3PanelBottom(const std::string& path, double w, double h);
// Hangs the centre and bottom strips under the top one.
void stack3Panels(const eng::ImagePtr& top, const eng::ImagePtr& center, const eng::ImagePtr& bottom);
// Text boxes: black-box reveal (loadText) or typing (loadTextClear). Note the
// argument order: size before alignment.
std::unique_ptr<StoryText> loadText(std::vector<std::string> lines, double x, double y,
                                    std::optional<std::string> clr = std::nullopt,
                                    std::optional<double> fontSize = std::nullopt,
                                    std::optional<std::string> align = std::nullopt);
std::unique_ptr<StoryText> loadTextClear(std::vector<std::string> lines, double x, double y,
                                         std::optional<std::string> clr = std::nullopt,
                                         std::optional<double> fontSize = std::nullopt,
                                         std::optional<std::string> align = std::nullopt);
// The loaders store what they made under the scripts' numbers.
StoryPanel& setPanel(int index, eng::DisplayObjectPtr obj, bool intro = false);
StoryText& setTextBox(int index, std::unique_ptr<StoryText> box);
// The layer being built (loaders add their own shapes to it).
eng::GroupPtr layer();

// ---- running scripts -------------------------------------------------------------
// True when init holds a script to play before the level starts.
bool playStory();
void show();
void update(double dt);
// Ends the running script at once (the last step, or the skip button).
void hide();
// After a results "retry" of level 30 or 50: the scene is put back for a replay.
void reset(int levelNum);
void clean();
void endLevelStory();
bool winchFinished();
void jump();
void switchPolarity();  // the switch flag ("switch" is a C++ keyword)
void touchHandler(const eng::TouchEvent& event);
// Starts a script of one's own with the given end action and shows the layer
// (tools and tests: fixture scripts on a built layer).
void playScript(const StoryScript& script, const std::string& endAction = "startLevel");
// True in the tutorial and at story level 0: the intro crane opens them.
bool playWinch();
void signalNextChapter();
// Whether the last update ran a commWindow step (which updates the comm
// window itself): the cutscene screen then leaves the comm window alone, so
// it is updated exactly once per frame.
bool updatedCommWindow();

// ---- what the player holds (owners' checks and tests) ----------------------------
StoryPanel* panel(int index);
StoryText* textBox(int index);
const std::map<int, StoryPanel>& panels();
const std::map<int, std::unique_ptr<StoryText>>& textBoxes();
const StoryScript* currentScript();
int stepIndex();  // from 1; past the last step the script is over
double stepClock();
size_t backgroundCount();
const std::string& endAction();
const StoryScript* heldWinchScript();
const StoryScript* heldEndScript();
const std::string& heldEndAction();
bool isFinished();
bool isQuickMoveWaiting();
bool introFlag();
// Named members of the layer: "blackBackground", "bottomBar", "leftSideBar",
// "rightSideBar", "leftBar2", "rightBar2", "blackFader", "whiteFader".
eng::DisplayObjectPtr member(const std::string& name);

}  // namespace storyManager
