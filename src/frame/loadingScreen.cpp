/*
 * Covers the gap between two screens with a picture and a progress bar while the images of the
 * coming screen are loaded one step at a time. init builds the hidden display objects; show resets
 * the shared load state and picks up to four path lists plus, for a level, a background; preload
 * advances that state and updateProgress turns the step count into a bar width. Loaded images are
 * held by invisible placeholders until doneLoading removes them. A web banner runs beside this,
 * governed by a handle and an on/off switch that its own events can change.
 */
#include "frame/loadingScreen.h"
#include <memory>
#include "backgrounds/backgroundModule.h"
#include "engine/Display.h"
#include "engine/Native.h"
#include "engine/ServiceSettings.h"
#include "frame/global.h"
#include "level/levelManager.h"
#include "services/spriteManager.h"
#include "story/storyManager.h"

namespace loadingScreen {

// Read from the settings at each page request, so a changed address is used from the next hide on.
std::string houseAdAddress() { return eng::serviceSettings::get("houseAdAddress"); }

namespace {

// ---- the preload lists, each preloaded in the order given ----
const std::vector<std::string> kScreenTutorial = {
    "sprites/player-blue.png",
    "sprites/player-red.png",
    "sprites/bullet.png",
    "sprites/blue_check.png",
    "sprites/red_check.png",
    "sprites/white_check.png",
    "sprites/particle/sparks_bl.png",
    "sprites/particle/sparks_rd.png",
    "sprites/UI/Pause Menu/play_button.png",
    "sprites/UI/Pause Menu/pause_button.png",
    "sprites/UI/Pause Menu/skip_button.png",
    "sprites/UI/Pause Menu/pause_menu.png",
    "sprites/UI/Pause Menu/pause_title.png",
    "sprites/UI/Pause Menu/pause_option_titles.png",
    "sprites/UI/Options/vol_glass.png",
    "sprites/UI/Options/vol_cap_left.png",
    "sprites/UI/Options/vol_cap_right.png",
    "sprites/UI/Options/vol_end_left.png",
    "sprites/UI/Options/vol_end_right.png",
    "sprites/UI/Options/vol_mid.png",
    "sprites/UI/Options/on_off_base.png",
    "sprites/UI/Options/on.png",
    "sprites/UI/Options/off.png",
};
const std::vector<std::string> kScreenLevel = {
    "sprites/player-blue.png",
    "sprites/player-red.png",
    "sprites/player-walk.png",
    "sprites/UI/unlock_msg.png",
    "sprites/UI/Story Mode/comm_window_blue.png",
    "sprites/UI/Story Mode/level_end_vidbase.png",
    "sprites/UI/Story Mode/level_end_textwindow.png",
    "sprites/UI/Story Mode/comm_blue_whiteout.png",
    "sprites/up_arrow.png",
    "sprites/conveyor.png",
    "sprites/bullet.png",
    "sprites/ship.png",
    "sprites/ship_wht.png",
    "sprites/shipB.png",
    "sprites/gravity.png",
    "sprites/particle/sparks_bl.png",
    "sprites/particle/sparks_rd.png",
    "sprites/UI/Pause Menu/play_button.png",
    "sprites/UI/Pause Menu/pause_button.png",
    "sprites/UI/Pause Menu/skip_button.png",
    "sprites/UI/Pause Menu/pause_menu.png",
    "sprites/UI/Pause Menu/pause_title.png",
    "sprites/UI/Pause Menu/pause_option_titles.png",
    "sprites/UI/Options/vol_glass.png",
    "sprites/UI/Options/vol_cap_left.png",
    "sprites/UI/Options/vol_cap_right.png",
    "sprites/UI/Options/vol_end_left.png",
    "sprites/UI/Options/vol_end_right.png",
    "sprites/UI/Options/vol_mid.png",
    "sprites/UI/Options/on_off_base.png",
    "sprites/UI/Options/on.png",
    "sprites/UI/Options/off.png",
    "sprites/UI/Story Mode/stage_base.png",
    "sprites/UI/Story Mode/stage_green_base.png",
    "sprites/UI/Story Mode/stage_gold_base.png",
    "sprites/UI/Story Mode/gold_bars.png",
    "sprites/UI/Story Mode/k_red.png",
    "sprites/UI/Story Mode/i_red.png",
    "sprites/UI/Story Mode/v_red.png",
    "sprites/UI/Story Mode/e_red.png",
    "sprites/UI/Story Mode/x_red.png",
    "sprites/UI/Story Mode/k_blue.png",
    "sprites/UI/Story Mode/i_blue.png",
    "sprites/UI/Story Mode/v_blue.png",
    "sprites/UI/Story Mode/e_blue.png",
    "sprites/UI/Story Mode/x_blue.png",
    "sprites/UI/Story Mode/caution_door.png",
};
const std::vector<std::string> kScreenMenu = {
    "sprites/bg/city/city_bkg.png",
    "sprites/UI/level_numbers.png",
    "sprites/UI/Story Mode/storyhead_left.png",
    "sprites/UI/Story Mode/storyhead_right.png",
    "sprites/UI/Story Mode/story_title.png",
    "sprites/UI/updown_arrows.png",
    "sprites/UI/Story Mode/cutscene_button.png",
    "sprites/UI/Other Modes/othermodeshead_left.png",
    "sprites/UI/Other Modes/othermodeshead_right.png",
    "sprites/UI/Other Modes/othermodes_title.png",
    "sprites/UI/Other Modes/random_normal.png",
    "sprites/UI/Other Modes/gravity_wave.png",
    "sprites/UI/Other Modes/random_hard.png",
    "sprites/UI/Other Modes/super_speed.png",
    "sprites/UI/Other Modes/switch.png",
    "sprites/UI/Other Modes/random_insane.png",
    "sprites/UI/Other Modes/random_normal_screen.png",
    "sprites/UI/Other Modes/gravity_wave_screen.png",
    "sprites/UI/Other Modes/random_hard_screen.png",
    "sprites/UI/Other Modes/super_speed_screen.png",
    "sprites/UI/Other Modes/switch_screen.png",
    "sprites/UI/Other Modes/random_insane_screen.png",
    "sprites/bridge_cap.png",
    "sprites/bridge_light_blue.png",
    "sprites/UI/Other Modes/caution_bar.png",
    "sprites/UI/Other Modes/othermode_base.png",
    "sprites/UI/Other Modes/caution_screen.png",
    "sprites/UI/Options/optionshead_left.png",
    "sprites/UI/Options/optionshead_right.png",
    "sprites/UI/Options/options_title.png",
    "sprites/UI/Main Menu/buttons_title.png",
    "sprites/UI/Main Menu/kivexe.png",
    "sprites/UI/Options/vol_glass.png",
    "sprites/UI/Options/vol_cap_left.png",
    "sprites/UI/Options/vol_cap_right.png",
    "sprites/UI/Options/vol_end_left.png",
    "sprites/UI/Options/vol_end_right.png",
    "sprites/UI/Options/vol_mid.png",
    "sprites/UI/Options/on_off_base.png",
    "sprites/UI/Options/on.png",
    "sprites/UI/Options/off.png",
    "sprites/ground_wide.png",
    "sprites/UI/Story Mode/stage_base.png",
    "sprites/UI/Story Mode/stage_green_base.png",
    "sprites/UI/Story Mode/stage_gold_base.png",
    "sprites/UI/Story Mode/gold_bars.png",
    "sprites/UI/Story Mode/k_red.png",
    "sprites/UI/Story Mode/i_red.png",
    "sprites/UI/Story Mode/v_red.png",
    "sprites/UI/Story Mode/e_red.png",
    "sprites/UI/Story Mode/x_red.png",
    "sprites/UI/Story Mode/k_blue.png",
    "sprites/UI/Story Mode/i_blue.png",
    "sprites/UI/Story Mode/v_blue.png",
    "sprites/UI/Story Mode/e_blue.png",
    "sprites/UI/Story Mode/x_blue.png",
    "sprites/UI/Story Mode/caution_door.png",
    "sprites/kivexe.png",
    "sprites/special_pickup_small.png",
    "sprites/bg/stars.png",
    "sprites/UI/Story Mode/scene1.jpg",
    "sprites/UI/Story Mode/scene2.jpg",
    "sprites/UI/Story Mode/scene3.jpg",
    "sprites/UI/Story Mode/scene4.jpg",
    "sprites/UI/Story Mode/scene5.jpg",
    "sprites/UI/Story Mode/scene6.jpg",
    "sprites/UI/Story Mode/scene7.jpg",
};
// Two entries, comm_window_blue.png and comm_blue_whiteout.png, are also in kScreenLevel. A story
// level loads them once per list, and both loads count as steps, so the total still matches.
const std::vector<std::string> kModeStory = {
    "sprites/UI/Story Mode/level_end_buttons.png",
    "sprites/UI/Story Mode/congrats.png",
    "sprites/UI/Story Mode/level_end_deathbkg.png",
    "sprites/UI/Story Mode/level_end_specialbkg.png",
    "sprites/UI/Story Mode/comm_window_blue.png",
    "sprites/UI/Story Mode/comm_txtwindow_blue.png",
    "sprites/UI/Story Mode/teonisuitpic.png",
    "sprites/UI/Story Mode/comm_blue_whiteout.png",
    "sprites/UI/Story Mode/comm_window_red.png",
    "sprites/UI/Story Mode/comm_txtwindow_red.png",
    "sprites/UI/Story Mode/dorranpic.png",
    "sprites/UI/Story Mode/comm_red_whiteout.png",
    "sprites/UI/lvl_bottom_bar.jpg",
    "sprites/UI/lvl_blur.png",
    "sprites/UI/white_spark.png",
    "sprites/blue_check.png",
    "sprites/red_check.png",
    "sprites/white_check.png",
    "sprites/UI/target_brackets.png",
    "sprites/kivexe.png",
    "sprites/special_pickup.png",
    "sprites/special_pickup_small.png",
};
const std::vector<std::string> kModeOther = {
    "sprites/UI/Other Modes/othermode_buttons.png",
};
const std::vector<std::string> kScene1 = {
    "sprites/story/1-01.jpg",
    "sprites/story/1-02_bkg.jpg",
    "sprites/story/1-03.jpg",
    "sprites/story/1-02_kiv.png",
};
const std::vector<std::string> kScene2 = {
    "sprites/story/1-04.jpg",
    "sprites/story/1-05a.jpg",
    "sprites/story/1-05b.jpg",
    "sprites/story/1-05c.jpg",
    "sprites/story/1-06.jpg",
    "sprites/story/1-07.jpg",
    "sprites/story/1-08.jpg",
    "sprites/story/1-09_bkg.jpg",
    "sprites/story/1-10_bkg.jpg",
    "sprites/story/1-09_kiv.png",
    "sprites/story/1-10_kiv.png",
    "sprites/UI/Story Mode/comm_window_blue.png",
    "sprites/UI/Story Mode/comm_txtwindow_blue.png",
    "sprites/UI/Story Mode/teonipic.png",
    "sprites/UI/Story Mode/comm_blue_whiteout.png",
    "sprites/UI/Story Mode/comm_window_red.png",
    "sprites/UI/Story Mode/comm_txtwindow_red.png",
    "sprites/UI/Story Mode/dorranpic.png",
    "sprites/UI/Story Mode/comm_red_whiteout.png",
};
const std::vector<std::string> kScene3 = {
    "sprites/story/2-01a.png",
    "sprites/story/2-01b.png",
    "sprites/story/2-01c.jpg",
    "sprites/story/2-01d.png",
    "sprites/story/2-01e.png",
    "sprites/story/2-02a.jpg",
    "sprites/story/2-02b.jpg",
    "sprites/story/2-02c.jpg",
};
const std::vector<std::string> kScene4 = {
    "sprites/story/2-03a.jpg",
    "sprites/story/2-03b.jpg",
    "sprites/story/2-03c.jpg",
    "sprites/story/2-04_dorran.png",
    "sprites/story/2-04_bkg.jpg",
    "sprites/story/2-04_teoni.png",
    "sprites/story/2-05_dorran.png",
    "sprites/story/2-05_family.png",
};
const std::vector<std::string> kScene5 = {
    "sprites/story/3-02.jpg",
    "sprites/story/3-03.jpg",
    "sprites/story/3-04.jpg",
    "sprites/story/3-05.jpg",
    "sprites/story/3-06.jpg",
    "sprites/story/3-07.jpg",
};
const std::vector<std::string> kScene6 = {
    "sprites/story/4-01b.png",
    "sprites/story/4-01c.jpg",
    "sprites/story/4-01d.png",
    "sprites/story/4-01_ship.png",
};
const std::vector<std::string> kScene7 = {
    "sprites/story/5-02.jpg",
    "sprites/story/5-05.jpg",
};
// Returned by reference when a lookup finds nothing, so it has to live as long as the other lists.
const std::vector<std::string> kNone;
// The common files, held for the whole run.
const std::vector<std::string> kCommon;

// A chosen list and the position of its next path. A null list means the load has none of this
// kind; it counts as size 0 and as already finished. The list is only pointed at, so it must be
// one of the constants above, never a temporary.
struct ListCursor {
    const std::vector<std::string>* list = nullptr;
    size_t cursor = 0;
    bool present() const { return list != nullptr; }
    // Gives the full length, not what is left, so the progress total does not shrink as the cursor
    // moves.
    int size() const { return list ? static_cast<int>(list->size()) : 0; }
};

// In content units the full bar runs from 62.5 to 417.5, which centres it on x 240 like the
// picture.
constexpr double BAR_LEFT = 62.5;
constexpr double BAR_Y = 258;
constexpr double BAR_WIDTH = 355;

eng::GroupPtr loadingGroup;
eng::ImagePtr picture;
eng::RectPtr bar;
eng::GroupPtr commonGroup;       // the common list's placeholders, kept for the run
eng::GroupPtr placeholderGroup;  // this load's placeholders (hidden)
std::vector<eng::ImagePtr> commonFiles;
std::unique_ptr<std::vector<eng::ImagePtr>> placeholders;  // nothing: no load to release

// Emptied in this order by preload: screen, mode, then the two scene slots.
ListCursor screenL, modeL, sceneA, sceneB;
// Not owned; set by show for a level and null for other targets.
BackgroundModule* background = nullptr;
int steps = 0;
std::string lastStepWhat;
bool showing = false;

bool bannerOn = true;
bool bannerSwitchSet = false;
eng::webview::Handle banner = 0;

// A group can be removed from the display while a pointer to it is still held, so a null test
// alone would not tell whether it can be used.
bool gone(const eng::GroupPtr& g) { return !g || g->isRemoved(); }

// rfind with position 0 can only match at the very start, which makes it a prefix test. The test
// is case-sensitive, so a scheme in capitals is refused.
bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void removeBanner() {
    if (!banner) return;
    eng::webview::Handle h = banner;
    // The handle is cleared before the web view is touched, so an event raised by hide or remove
    // finds no banner and cannot remove it a second time.
    banner = 0;
    eng::webview::hide(h);
    eng::webview::remove(h);
}

// A tapped link removes the banner whether or not its address was opened, but leaves the switch
// on, so hide can build another. An error also turns the switch off, after which loadBanner and
// hide do nothing for the banner and later events are ignored. The link test comes first, so a
// link event that carries an error code does not turn the switch off.
void onBannerEvent(const eng::webview::Event& e) {
    if (!bannerOn) return;
    if (e.type == "link") {
        // Only web addresses leave the game; the banner is made anew at the next hide.
        if (isWebAddress(e.url)) eng::native::openURL(e.url);
        removeBanner();
    } else if (e.type == "error" || e.errorCode != 0) {
        removeBanner();
        bannerOn = false;
    }
}

// Sets the platform default just once after init. Without the flag, each loadBanner call would
// turn the switch back on after an error had turned it off.
void ensureSwitch() {
    if (!bannerSwitchSet) {
        bannerOn = !global::ANDROID_VERSION;
        bannerSwitchSet = true;
    }
}

// Hands out the next path and steps past it. On false, for an absent or finished list, path is
// left as it was.
bool nextOf(ListCursor& l, std::string& path) {
    if (!l.list || l.cursor >= l.list->size()) return false;
    path = (*l.list)[l.cursor++];
    return true;
}

}  // namespace

const std::vector<std::string>& screenList(const std::string& name) {
    if (name == "level") return kScreenLevel;
    if (name == "modeTutorial") return kScreenTutorial;
    if (name == "menu") return kScreenMenu;
    return kNone;
}

// Any name other than modeStory gets the other-modes list, modeTutorial included, although show
// gives a tutorial load no mode list.
const std::vector<std::string>& modeList(const std::string& mode) {
    return mode == "modeStory" ? kModeStory : kModeOther;
}

const std::vector<std::string>& sceneList(int n) {
    static const std::vector<std::string>* scenes[7] = {&kScene1, &kScene2, &kScene3, &kScene4,
                                                         &kScene5, &kScene6, &kScene7};
    // Scenes are numbered from 1 while the array starts at 0, so scene 7 is scenes[6]. The range
    // test must come before the lookup, or 0 and 8 would read outside the array.
    if (n < 1 || n > 7) return kNone;
    return *scenes[n - 1];
}

// Needs global::init to have run, since the scale, the device top and the platform flag are read
// here.
void init() {
    // Once per run: the banner switch starts afresh, and so does the display.
    bannerSwitchSet = false;
    // loadBanner returns early while a handle is set, so the old banner has to go before a new one
    // can be made.
    removeBanner();
    placeholders.reset();
    ensureSwitch();
    if (gone(commonGroup)) {
        commonGroup = eng::display::newGroup();
        commonGroup->isVisible = false;
        commonGroup->name = "loadingCommon";
    }
    if (gone(placeholderGroup)) {
        placeholderGroup = eng::display::newGroup();
        placeholderGroup->isVisible = false;
        placeholderGroup->name = "loadingPlaceholders";
    }
    // A repeated init replaces the group, and picture and bar are then pointed at the new objects.
    if (loadingGroup) loadingGroup->removeSelf();
    loadingGroup = eng::display::newGroup();
    loadingGroup->name = "loadingScreen";
    loadingGroup->isVisible = false;
    const double w = 856 * global::UI_SCALE, h = 600 * global::UI_SCALE;
    // The position set below is that of the picture's centre, hence half the height added to the
    // device top.
    picture = eng::display::newImage(loadingGroup, "sprites/UI/Loading_screen.jpg", w, h);
    picture->x = 240;
    picture->y = global::ALL_DEVICE_TOP + h / 2;  // top centre at (240, ALL_DEVICE_TOP)
    bar = eng::display::newRect(loadingGroup, BAR_LEFT, BAR_Y - 0.5, BAR_WIDTH, 1);
    bar->setFillColor(255, 255, 255);
    bar->name = "loadingBar";
    bar->isVisible = false;
    loadBanner();
}

// Keeps these images in their own group and vector, so doneLoading, which empties only the
// placeholders of one load, leaves them alone.
void loadCommonFiles() {
    if (gone(commonGroup)) {
        commonGroup = eng::display::newGroup();
        commonGroup->isVisible = false;
    }
    for (const auto& path : kCommon) {
        auto img = eng::display::newImage(commonGroup, path, 1, 1);
        img->isVisible = false;
        commonFiles.push_back(img);
    }
}

void show(const std::string& target, const ScreenArg& first, const ScreenArg& second) {
    if (loadingGroup) {
        loadingGroup->isVisible = true;
        // Screens built since init may lie in front of this group, so it is raised at each show.
        loadingGroup->toFront();
    }
    showing = true;
    // The branches below set only the list pointers. The cursors must be back at 0 here, or a list
    // used by an earlier load would start part-way through or count as finished.
    screenL = modeL = sceneA = sceneB = ListCursor{};
    background = nullptr;
    steps = 0;
    lastStepWhat.clear();
    // A load whose screen never called doneLoading keeps nothing alive for ever.
    if (placeholders)
        for (auto& p : *placeholders) p->removeSelf();
    placeholders = std::make_unique<std::vector<eng::ImagePtr>>();

    if (target == "level") {
        const std::string mode = argText(first);
        // A level request without a number is treated as level 1.
        const int n = argNumber(second).value_or(1);
        if (mode == "modeTutorial") {
            // The tutorial takes the images of scenes 1 and 2 along with its own and leaves modeL
            // empty.
            screenL.list = &kScreenTutorial;
            sceneA.list = &kScene1;
            sceneB.list = &kScene2;
        } else {
            screenL.list = &kScreenLevel;
            if (mode == "modeStory") {
                modeL.list = &kModeStory;
                // Intro images are chosen only if storyManager says the intro will play. The next
                // list does not depend on that: level 21 with its intro gets kScene4 (8 files) and
                // kScene5 (6 files), level 25 gets only kScene5, and level 31 gets neither.
                if (storyManager::playIntroScene(n)) {
                    if (n == 11) sceneA.list = &kScene3;
                    if (n == 21) sceneA.list = &kScene4;
                    if (n == 41) sceneA.list = &kScene6;
                }
                if (n >= 21 && n <= 30) sceneB.list = &kScene5;
            } else {
                modeL.list = &kModeOther;
            }
        }
        auto choice = levelManager::getBackground(n, mode);
        background = findBackground(choice.name);
        // An unknown background name falls back to the city one. A missing argument in the choice
        // counts as false.
        if (!background) background = findBackground("bgCityscape");
        background->startPreload(choice.arg.value_or(false));
    } else if (target == "cutscene") {
        // A missing or out-of-range scene number yields the empty list. sceneA then stays unset,
        // and the first preload reports that nothing is left.
        const auto& scene = sceneList(argNumber(first).value_or(0));
        if (!scene.empty()) sceneA.list = &scene;
    } else if (target == "menu") {
        screenL.list = &kScreenMenu;
    }

    if (bannerOn && banner) eng::webview::show(banner);
    // Hidden until the first updateProgress, so the width left from the previous load is not seen.
    if (bar) bar->isVisible = false;
}

// Does at most one item per call, in a fixed order: sprite pools, background, then the four lists.
// The two arguments are unused because show has already made the choice, so target must be the one
// given to show. A finished source is asked again at each later step and must keep answering that
// it has nothing. For a level, the frame loop declares the pools between show and the first call.
bool preload(const std::string& target, const ScreenArg&, const ScreenArg&) {
    if (target == "level" && spriteManager::preload()) {
        lastStepWhat = spriteManager::lastPreloaded();
        ++steps;
        return true;
    }
    if (target == "level" && background) {
        // An empty answer means the background is finished, and control falls through to the lists
        // in the same call, so no frame is spent on nothing.
        if (auto path = background->preload()) {
            loadFile(*path);
            lastStepWhat = *path;
            ++steps;
            return true;
        }
    }
    std::string path;
    for (ListCursor* l : {&screenL, &modeL, &sceneA, &sceneB}) {
        if (nextOf(*l, path)) {
            loadFile(path);
            lastStepWhat = path;
            ++steps;
            return true;
        }
    }
    return false;
}

// Adds up the same sources that preload draws from. A source added to one must be added to the
// other, or the bar stops short or fills too early.
int getNumFiles(const std::string& target) {
    int n = 0;
    if (target == "level") {
        n += spriteManager::getNumFiles();
        if (background) n += background->getNumFiles();
    }
    return n + screenL.size() + modeL.size() + sceneA.size() + sceneB.size();
}

void updateProgress(const std::string& target) {
    if (!bar) return;
    int total = getNumFiles(target);
    // Cutscene 7 has 2 files: after the first step the fraction is 0.5, the width 177.5 and the
    // centre x 151.25; after the second they are 1, 355 and 240. A load with no files counts as
    // complete, which also avoids dividing by zero.
    double fraction = total > 0 ? static_cast<double>(steps) / total : 1;
    // Keeps the width above zero: 0.001 gives 0.355 units.
    if (fraction <= 0) fraction = 0.001;
    if (fraction > 1) fraction = 1;
    const double w = BAR_WIDTH * fraction;
    bar->setWidth(w);
    bar->x = BAR_LEFT + w / 2;  // the left end stays put
    bar->isVisible = true;
}

// The frame loop calls this after the new screen's init, so the picture covers the screen while it
// is being built.
void hide() {
    if (loadingGroup) loadingGroup->isVisible = false;
    showing = false;
    if (!bannerOn) return;
    // The handle is 0 here if a tapped link removed the banner, so a new one is made. Otherwise
    // the existing view is hidden and asked for its page again, ready for the next load.
    if (!banner) {
        loadBanner();
    } else {
        eng::webview::hide(banner);
        eng::webview::request(banner, houseAdAddress());
    }
}

// Must run after the new screen has created its own images, because until then the placeholders
// are what holds the preloaded ones. The null pointer left behind marks that no load is waiting to
// be released.
void doneLoading() {
    if (!placeholders) return;
    for (auto& p : *placeholders) p->removeSelf();
    placeholders.reset();
}

void loadFile(const std::string& path) {
    if (gone(placeholderGroup)) {
        placeholderGroup = eng::display::newGroup();
        placeholderGroup->isVisible = false;
    }
    // The size of 1 by 1 does not matter, since both the image and its group are invisible; the
    // object exists to hold the image.
    auto img = eng::display::newImage(placeholderGroup, path, 1, 1);
    img->isVisible = false;
    // Covers a call made without a preceding show, or after doneLoading.
    if (!placeholders) placeholders = std::make_unique<std::vector<eng::ImagePtr>>();
    placeholders->push_back(img);
}

void loadBanner() {
    ensureSwitch();
    // An existing banner is kept, so calling this twice does not create a second view.
    if (!bannerOn || banner) return;
    // The 320 by 50 strip is centred on x 240, from 80 to 400. Its middle lies 30 above
    // SCREEN_HEIGHT, so its lower edge ends 5 above it.
    auto h = eng::webview::create(240 - 160, global::SCREEN_HEIGHT - 30 - 25, 320, 50, onBannerEvent);
    if (!h) return;
    // An error event can arrive inside create, before banner holds the handle. removeBanner then
    // finds nothing to remove, so the view has to be removed here through h.
    if (!bannerOn) {  // it failed while it was being made
        eng::webview::remove(h);
        return;
    }
    // Stored only once creation is known to have succeeded. From here on, events can remove the
    // view through the shared handle.
    banner = h;
    eng::webview::hide(banner);
    eng::webview::request(banner, houseAdAddress());
}

// Returns the live string: the next successful step overwrites it and show clears it, while a
// preload that returns false leaves it unchanged.
const std::string& lastStep() { return lastStepWhat; }
int stepsDone() { return steps; }
bool isShowing() { return showing; }
bool bannerSwitch() { return bannerOn; }
// Feeds an event in by hand, along the same path as the web view's own. No error code is given, so
// a failure has to be named by the type "error".
void handleBannerEvent(const std::string& type, const std::string& url) { onBannerEvent({type, url}); }
bool hasBanner() { return banner != 0; }

// Ignores the cursors, so the result is the same before, during and after the load. Sprite pools
// and background images are left out, so for a level it can be shorter than getNumFiles.
std::vector<std::string> chosenPaths() {
    std::vector<std::string> out;
    for (const ListCursor* l : {&screenL, &modeL, &sceneA, &sceneB})
        if (l->list) out.insert(out.end(), l->list->begin(), l->list->end());
    return out;
}

}  // namespace loadingScreen
