#pragma once
// The in-level screen and the one object every level object talks to: its
// layers, the heroine, the scroll, the current boss, the part loop and the
// state questions. The screen-module side (init, update, clean, the touch,
// back and menu handlers, the state machine) lives with it in level.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"

class Character;
class Boss;
class ScreenModule;
class LevelObject;
struct MapRecord;

namespace level {

constexpr int NUM_SCROLL_LAYERS = 5;
constexpr int NUM_FIXED_LAYERS = 3;
constexpr double PLAYER_SCREEN_X = 100;  // the heroine is drawn at this screen x
constexpr double LOOK_AHEAD = 50;

// The heroine of the running level (nothing between levels).
Character* getPlayer();
void setPlayer(Character* player);

// Put a display object on top of scroll layer 1..5 (level coordinates) or
// fixed layer 1..3 (screen coordinates). Layer numbers out of range give 2.
void addObject(const eng::DisplayObjectPtr& obj, int layer = 2);
void addObjectNoScroll(const eng::DisplayObjectPtr& obj, int layer = 2);
eng::Group* scrollLayer(int n);
eng::Group* fixedLayer(int n);

// The layers in their stacking order: scroll 1, fixed 1, scroll 2, scroll 3,
// fixed 2 (step one of the build), then scroll 4, then scroll 5 and fixed 3.
void makeLowerLayers();
void makeScrollLayer4();
void makeUpperLayers();
// Removes the layers, printing a leak line for each scroll layer that still
// holds objects.
void removeLayers();

// The level x shown at screen x 0: with current, the heroine's x minus 100
// now; otherwise the value the last scroll update applied.
double getScroll(bool current = false);
// Every scroll layer's x becomes 100 minus the heroine's x.
void updateScroll();
// thing: a centre x and a width in level units.
bool isOnScreenX(double x, double width);
bool offScreenLeft(double x, double width);
bool offScreenRight(double x, double width);

void setCurrentBoss(Boss* boss);
Boss* getCurrentBoss();

// The part loop: the part being read becomes the one read again, and the
// hidden killOnReset objects of the previous pass are freed.
void setLoop();
void breakLoop();
std::optional<std::string> isLooping();

// Bombs: from a screen point (answered initialised and active), or falling
// from a level point (initialised by the next frame). Nothing while no bomb
// class is registered.
LevelObject* spawnBomb(double x, double y, const std::string& polarity, double moveX, double moveY, double moveTime);
void spawnBombDrop(double x, double y, const std::string& polarity, double velocityY);

// ---- states, checkpoints and the story hooks ----
// "play", "deadWait", "respawnNoDeath", "results", "commScreen", "wait",
// "story", "paused", "pausedWait", "pausedStory"; nothing between levels.
std::optional<std::string> getState();
bool isPaused();
bool isInGame();
bool isStory();
bool isPlayerDead();

void setCheckpoint(const MapRecord& checkpoint, const std::string& polarity, bool announce);
void respawnNoDeath();
void restartLevel();
void quitGame();
// chapterEnded: false for "results", true for "resultsBoss" and the ending;
// nothing after a death in an endless mode.
void showResults(std::optional<bool> chapterEnded);
void showCommScreen(int dialogue);
void startLevel();
void levelComplete();
void endLevelStory();
void escapeStory();
void winchFinished();
void setPaused();
void setUnpaused();
// Story hooks.
void storyFinished();
void tutorialFinished();
void tutorialLevelFinished();

// A debug freeze: update does nothing until a touch begins.
void setDebugPause();

// The initialised objects, in the order they were initialised (tests, debug).
const std::vector<std::unique_ptr<LevelObject>>& activeObjects();

// The level as a screen module (the frame loop runs it for "level").
ScreenModule& screen();
// The level module's one-time set-up at start-up: its suspend and resume
// listener for the whole run and its link for the save data.
void registerScreen();

// The level's current strips are kept by the object factory; these forget one.
void removeGroundRepeat();
void removeCeilingRepeat();
void removePlatformRepeat();

// The number of visible display objects that are not groups, counted through
// visible sub-groups.
int getNumObjects(const eng::Group& group);

}  // namespace level
