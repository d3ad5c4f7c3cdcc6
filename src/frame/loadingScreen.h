#pragma once
// loadingScreen: shown between two screens. The frame loop shows it for a
// screen request, asks it to preload one item per frame (a sprite pool, a
// background image, an image of the target screen, mode or story scenes) and
// hides it when nothing is left. A preloaded image is held by a tiny invisible
// placeholder until the new screen calls doneLoading() at the end of its init.
#include <string>
#include <vector>
#include "frame/screenModule.h"

namespace loadingScreen {

// The loading picture, the progress bar and (except on Android) the hidden
// house-ad banner with its page requested.
void init();
// Placeholders of the common list, kept for the run (the list is empty).
void loadCommonFiles();
// Shows the loading group and chooses the preload lists for the request.
void show(const std::string& target, const ScreenArg& first, const ScreenArg& second);
// One preload step; false when nothing is left.
bool preload(const std::string& target, const ScreenArg& first, const ScreenArg& second);
// Redraws the bar: steps done over the load's total.
void updateProgress(const std::string& target);
// Hides the loading group; renews the banner.
void hide();
// Removes the placeholders of the load; a second call does nothing.
void doneLoading();
// The number of steps of the load.
int getNumFiles(const std::string& target);
// Makes one placeholder of the image.
void loadFile(const std::string& path);
// Makes the banner (hidden) and requests its page, while the banner is switched on.
void loadBanner();

// What the last successful preload step loaded: a pool key or an image path.
const std::string& lastStep();
int stepsDone();
// The paths of the lists chosen by the last show, in preload order (tests).
std::vector<std::string> chosenPaths();
bool isShowing();

// The preload lists.
const std::vector<std::string>& screenList(const std::string& name);  // "level", "modeTutorial", "menu"
const std::vector<std::string>& modeList(const std::string& mode);    // "modeStory" or any other mode
const std::vector<std::string>& sceneList(int cutscene);              // 1..7 (empty outside)

// The house-ad banner: on at start unless on Android, off for the rest of the
// run after a load error.
bool bannerSwitch();
// What the web view reports: "link" (a tapped address) or "error".
void handleBannerEvent(const std::string& type, const std::string& url);
bool hasBanner();
// The banner's page address (the "houseAdAddress" setting).
std::string houseAdAddress();

}  // namespace loadingScreen
