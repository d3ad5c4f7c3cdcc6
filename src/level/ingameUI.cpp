/*
 * Draws the in-level HUD and turns touches into jumps and colour switches. init builds the display
 * objects into one shared Hud value, update refreshes them from the level, star and statistics
 * services, and clean removes them and empties that value. touchHandler remembers which touches
 * are held for which action, so that a release or a long slide ends the right one. Pausing goes
 * through the level first, and the buttons and the overlay follow the state the level then
 * reports.
 */
#include "level/ingameUI.h"

#include <cmath>
#include <set>
#include <vector>

#include "engine/App.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Native.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelManager.h"
#include "level/pauseScreen.h"
#include "objects/starManager.h"
#include "services/achievementManager.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "services/menuDebug.h"
#include "story/storyManager.h"

namespace ingameUI {
namespace {

constexpr double BUTTON_W = 140 * 480.0 / 1024.0;
constexpr double BUTTON_H = 78 * 480.0 / 1024.0;
// The sideways jump between two moves of a held touch that counts as letting go.
constexpr double SLIDE_RELEASE = 150;
// Seconds a collected letter takes to reach its place in the bar.
constexpr double FLIGHT_TIME = 0.8;

struct MovingStar {
    eng::SpritePtr sprite;
    int starId = 0;
    // Counts down from FLIGHT_TIME; the letter lands at 0 or below.
    double timeLeft = 0;
    double startX = 0, startY = 0, targetX = 0, targetY = 0;
};

struct Hud {
    std::string mode;
    // Not owned: taken from the level in init and used for the distance counter. Touches ask the
    // level for the player each time instead.
    Character* player = nullptr;
    eng::GroupPtr group;
    eng::ImagePtr pauseImage, playImage, skipImage, orbIcon;
    eng::RectPtr pauseArea, skipArea;
    eng::GroupPtr letters;
    std::vector<eng::SpritePtr> letterSprites;
    MovingStar moving;
    eng::SpriteSheetPtr letterSheet;
    eng::TextPtr statusText;
    // Gates the heroine's controls in touchHandler only; story touches and the pause area work
    // without it.
    bool inputEnabled = true;
    // Touch id to the x last seen for it. A touch is in at most one of the two maps at a time as
    // long as each "began" brings a new id.
    std::map<int, double> jumpTouches, switchTouches;
    // Set when a slide has ended a hold: the next move of a touch held in neither map then counts
    // as a new press.
    bool rePress = false;
    std::set<int> pauseTouches, skipTouches;  // touches that began on those areas
    bool built = false;
};
// The touch listeners in init refer to this variable and capture nothing, so they see whatever HUD
// is current after clean has replaced its contents.
Hud hud;
// Kept outside Hud because init and clean reset that value, and the picture numbers would then
// start again at 1 and reuse file names.
int captureNumber = 1;  // lives for the whole run

bool inStory() { return level::isStory(); }

void recolour() {
    if (!levelManager::properties().showStars) return;
    for (size_t i = 0; i < hud.letterSprites.size(); ++i) {
        // Letters are numbered from 1, the sprites from 0.
        const int taken = starManager::getStarCollected(static_cast<int>(i) + 1);
        setStarColor(*hud.letterSprites[i], static_cast<int>(i) + 1,
                     starColour(taken));
    }
    if (hud.orbIcon) hud.orbIcon->isVisible = starManager::isOrbCollected();
}

void screenshot() {
    eng::native::hideStatusBar();
    eng::app::captureStage(eng::files::documentsPath(std::to_string(captureNumber) + ".jpg"));
    ++captureNumber;
}

bool onSwitchHalf(double x) {
    // The exact middle belongs to the right half.
    const bool left = x < global::SCREEN_WIDTH * 0.5;
    return gameSettings::isSwapControls() ? !left : left;
}

// On a desktop the keys and pad buttons are fingers, each held at the middle
// of its half: the jump keys on the right half, the switch keys on the left.
// The swap setting swaps what the halves do, so it swaps the keys as well.
struct KeyFingerHalf {
    const char* half;
    double x;  // times SCREEN_WIDTH
    std::vector<std::string> names;
};
const KeyFingerHalf KEY_FINGER_HALVES[] = {
    {"right", 0.75, {"space", "up", "w", "k", "pad a"}},
    {"left", 0.25, {"shift", "down", "s", "j", "pad x", "pad b"}},
};

}  // namespace

void init(const std::string& modeName) {
    // Removes the objects of an earlier HUD first, since overwriting hud alone would not take them
    // off the display.
    clean();
    hud = Hud{};
    hud.built = true;
    hud.mode = modeName;
    hud.player = level::getPlayer();
    hud.group = eng::display::newGroup();

    hud.pauseImage = eng::display::newImage(hud.group, "sprites/UI/Pause Menu/pause_button.png", BUTTON_W, BUTTON_H);
    hud.pauseImage->setReferencePoint(eng::RefPoint::TopLeft);
    hud.pauseImage->x = global::FAR_LEFT;
    hud.pauseImage->y = global::FAR_TOP;
    hud.playImage = eng::display::newImage(hud.group, "sprites/UI/Pause Menu/play_button.png", BUTTON_W, BUTTON_H);
    hud.playImage->setReferencePoint(eng::RefPoint::TopLeft);
    hud.playImage->x = global::FAR_LEFT;
    hud.playImage->y = global::FAR_TOP;
    hud.playImage->isVisible = false;
    if (menuDebug::isCaptureMode()) hud.pauseImage->isVisible = false;

    hud.pauseArea = eng::display::newRect(hud.group, global::FAR_LEFT, global::FAR_TOP, 72, 46);
    // Draws nothing but still takes touches, so the touch area can be larger than the button
    // picture above it.
    hud.pauseArea->isVisible = false;
    hud.pauseArea->isHitTestable = true;
    hud.pauseArea->name = "pauseArea";
    hud.pauseArea->addTouchListener([](const eng::TouchEvent& e) {
        // Only a touch that began here belongs to the pause area.
        if (e.phase == "began") {
            // Remembered before the toggle, so later moves and the end of this touch are claimed
            // here whatever the toggle did.
            hud.pauseTouches.insert(e.id);
            togglePaused();
            return true;
        }
        if (!hud.pauseTouches.count(e.id)) return false;
        if (e.phase == "ended" || e.phase == "cancelled") hud.pauseTouches.erase(e.id);
        return true;
    });

    hud.skipImage = eng::display::newImage(hud.group, "sprites/UI/Pause Menu/skip_button.png", BUTTON_W, BUTTON_H);
    hud.skipImage->setReferencePoint(eng::RefPoint::TopRight);
    hud.skipImage->x = global::FAR_RIGHT;
    hud.skipImage->y = global::FAR_TOP;
    hud.skipImage->isVisible = false;
    hud.skipArea = eng::display::newRect(hud.group, global::FAR_RIGHT - 72, global::FAR_TOP, 72, 46);
    hud.skipArea->isVisible = false;
    hud.skipArea->isHitTestable = true;
    hud.skipArea->name = "skipArea";
    hud.skipArea->addTouchListener([](const eng::TouchEvent& e) {
        if (e.phase == "began") {
            // The area is always there, but a press counts only while the skip picture shows,
            // which update ties to story scenes.
            if (!hud.skipImage || !hud.skipImage->isVisible) return false;
            hud.skipTouches.insert(e.id);
            // A skip also ends a pause: the level goes on unpaused, with its
            // effects running again, the overlay hidden and its sounds resumed.
            setUnpaused();
            storyManager::hide();
            return true;
        }
        if (!hud.skipTouches.count(e.id)) return false;
        if (e.phase == "ended" || e.phase == "cancelled") hud.skipTouches.erase(e.id);
        return true;
    });

    // The tutorial has no letter bar: its letters, flying sprite and orb icon stay null and the
    // letter list empty, which is why the code using them tests for that.
    if (modeName != "modeTutorial") {
        hud.letters = eng::display::newGroup(hud.group);
        hud.letterSheet = eng::SpriteSheet::fromGrid("sprites/kivexe.png", 64, 64);
        auto set = std::make_shared<eng::SpriteSet>(hud.letterSheet, 1, 15);
        for (int i = 1; i <= 6; ++i) {
            auto s = eng::display::newSprite(hud.letters, set);
            s->xScale = s->yScale = 0.375;
            // The six letters stand 20 apart, the first at FAR_RIGHT - 120 and the sixth at
            // FAR_RIGHT - 20.
            s->x = global::FAR_RIGHT - 6 * 20 + (i - 1) * 20;
            s->y = global::FAR_TOP + 20;
            setStarColor(*s, i, "");
            hud.letterSprites.push_back(s);
        }
        hud.moving.sprite = eng::display::newSprite(hud.letters, set);
        hud.moving.sprite->isVisible = false;
        hud.orbIcon = eng::display::newImage(hud.letters, "sprites/special_pickup_small.png", 80, 45);
        hud.orbIcon->xScale = hud.orbIcon->yScale = 0.5;
        hud.orbIcon->x = global::FAR_RIGHT - 25;
        hud.orbIcon->y = global::FAR_TOP + 45;
        hud.orbIcon->isVisible = false;
        hud.letters->isVisible = false;
    }

    // Has no parent group, so show and hide do not affect it and clean must remove it separately.
    hud.statusText = eng::display::newText(nullptr, "", 0, 0, global::FONT, 16);
    hud.statusText->setReferencePoint(eng::RefPoint::TopRight);
    hud.statusText->x = global::SCREEN_WIDTH - 20;
    hud.statusText->y = 10;
    hud.statusText->isVisible = false;
}

void startLevel() { recolour(); }
void restartLevel() { recolour(); }
void resetCheckpoint() { recolour(); }

void show() {
    if (hud.group) hud.group->isVisible = true;
}
void hide() {
    if (hud.group) hud.group->isVisible = false;
}
bool isVisible() { return hud.group && hud.group->isVisible; }

void update(double dt) {
    if (!hud.built) return;
    // A choice made on the pause screen is acted on here, in the next update, and not inside the
    // pause screen's own touch handling.
    if (auto sel = pauseScreen::getSelection()) {
        if (*sel == "continue") {
            setUnpaused();
        } else if (*sel == "quit") {
            level::quitGame();
        } else if (*sel == "retry") {
            // Restarts first and lifts the pause afterwards, so play resumes in the restarted
            // level.
            level::restartLevel();
            setUnpaused();
        }
    }

    const ModeProperties props = levelManager::properties();
    const std::string mode = levelManager::getGameMode().value_or(hud.mode);
    // Coins win when a mode asks for both counters. Either way the running score goes to the
    // achievement check on every update.
    if (props.showCoins) {
        const int coins = gameStatsManager::getStat_CurrentLevel("coins");
        hud.statusText->setText("$ " + std::to_string(coins));
        hud.statusText->isVisible = true;
        achievementManager::checkCurrentScore(mode, coins);
    } else if (props.showDistance && hud.player) {
        const int metres = hud.player->getDistance();
        hud.statusText->setText(std::to_string(metres) + " m");
        hud.statusText->isVisible = true;
        achievementManager::checkCurrentScore(mode, metres);
    } else {
        hud.statusText->isVisible = false;
    }
    if (hud.statusText->isVisible) {
        // Set again after each text change, so the right edge stays 20 from the screen's edge as
        // the number gains digits.
        hud.statusText->setReferencePoint(eng::RefPoint::TopRight);
        hud.statusText->x = global::SCREEN_WIDTH - 20;
        hud.statusText->y = 10;
    }

    if (hud.letters) {
        if (gameState::showCollectables() && !inStory() && props.showStars) {
            hud.letters->isVisible = !menuDebug::isCaptureMode();
            MovingStar& m = hud.moving;
            if (m.sprite && m.sprite->isVisible) {
                m.timeLeft -= dt;
                if (m.timeLeft <= 0) {
                    // The bar's letter takes its colour only on landing, from the star manager's
                    // entry at that moment.
                    const int taken = starManager::getStarCollected(m.starId);
                    if (m.starId >= 1 && m.starId <= static_cast<int>(hud.letterSprites.size()))
                        setStarColor(*hud.letterSprites[m.starId - 1], m.starId,
                                     starColour(taken));
                    m.sprite->isVisible = false;
                    m.starId = 0;
                } else {
                    // t runs from 1 down to 0 and u is its smoothstep, the weight of the start
                    // point, so the flight starts and ends gently. With 0.4 s left, t and u are
                    // both 0.5: the letter is halfway and its scale is 0.4375, between 0.5 and the
                    // bar's 0.375.
                    const double t = m.timeLeft / FLIGHT_TIME;
                    const double u = 3 * t * t - 2 * t * t * t;
                    m.sprite->xScale = m.sprite->yScale = 0.5 * u + 0.375 * (1 - u);
                    m.sprite->x = u * m.startX + (1 - u) * m.targetX;
                    m.sprite->y = u * m.startY + (1 - u) * m.targetY;
                }
            }
        } else {
            hud.letters->isVisible = false;
        }
    }
    if (hud.orbIcon) hud.orbIcon->isVisible = starManager::isOrbCollected();
    if (hud.skipImage) hud.skipImage->isVisible = inStory();
}

void touchHandler(const eng::TouchEvent& event) {
    if (!hud.built) return;
    // Taken from where the touch is now, so a touch that slid across the middle presses the other
    // action when it is pressed anew.
    const bool switchHalf = onSwitchHalf(event.x);
    std::string phase = event.phase;
    // A touch the platform cancels counts as ended, so a held jump gets its release.
    if (phase == "cancelled") phase = "ended";
    if (level::isInGame() && hud.inputEnabled) {
        Character* hero = level::getPlayer();
        if (phase == "moved") {
            std::map<int, double>* held = nullptr;
            if (hud.jumpTouches.count(event.id))
                held = &hud.jumpTouches;
            else if (hud.switchTouches.count(event.id))
                held = &hud.switchTouches;
            if (held) {
                // Measured from the previous move, as each move stores its x: 100 to 260 in one
                // event is a release, while two steps of 80 are not.
                if (std::fabs(event.x - (*held)[event.id]) >= SLIDE_RELEASE) {
                    phase = "ended";
                    hud.rePress = true;
                }
                (*held)[event.id] = event.x;
            } else if (hud.rePress) {
                // The slid finger presses again at its new place; clearing the flag makes this
                // happen once per release.
                phase = "began";
                hud.rePress = false;
            }
        }
        if (phase == "began") {
            if (switchHalf) {
                if (hero) hero->switchPolarity();
                // Recorded even without a hero, so the matching end still finds its entry.
                hud.switchTouches[event.id] = event.x;
            } else {
                if (menuDebug::isCaptureMode()) screenshot();
                if (hero) hero->jump();
                hud.jumpTouches[event.id] = event.x;
            }
        } else if (phase == "ended") {
            // A release ends what the touch began, whichever half it is over now. Only a jump has
            // something to stop; a switch is complete on the press.
            if (hud.jumpTouches.count(event.id)) {
                if (hero) hero->stopJump();
                hud.jumpTouches.erase(event.id);
            } else if (hud.switchTouches.count(event.id)) {
                hud.switchTouches.erase(event.id);
            } else {
                // The end of a touch held for neither action, such as a slid finger lifted before
                // it moved again, cancels the pending new press.
                hud.rePress = false;
            }
        }
    } else {
        // Outside play, or with input off, held touches are forgotten, so a later slide or end of
        // one finds no entry.
        hud.jumpTouches.clear();
        hud.switchTouches.clear();
    }
    if (inStory()) {
        eng::TouchEvent forwarded = event;
        // The story gets the phase as worked out above, so a cancelled touch reaches it as
        // "ended".
        forwarded.phase = phase;
        storyManager::touchHandler(forwarded);
        if (phase == "began") {
            if (switchHalf)
                storyManager::switchPolarity();
            else
                storyManager::jump();
        }
    }
}

bool isPaused() { return level::isPaused(); }

void setPaused() {
    // A hidden HUD cannot pause the level.
    if (!hud.group || !hud.group->isVisible) return;
    level::setPaused();
    // Asked again because the level decides: the overlay and play button appear only if it did
    // pause.
    if (level::isPaused()) {
        pauseScreen::show();
        hud.playImage->isVisible = true;
        hud.pauseImage->isVisible = false;
    }
}

void setUnpaused() {
    level::setUnpaused();
    // If the level stays paused, the overlay stays too. The image tests below allow calls made
    // when no HUD is built.
    if (!level::isPaused()) {
        pauseScreen::hide();
        if (hud.playImage) hud.playImage->isVisible = false;
        if (hud.pauseImage) hud.pauseImage->isVisible = true;
    }
}

void togglePaused() {
    if (level::isPaused())
        setUnpaused();
    else
        setPaused();
}

void bindKeyFingers() {
    for (const auto& h : KEY_FINGER_HALVES)
        eng::events::setKeyFingers(h.half, {global::SCREEN_WIDTH * h.x, global::SCREEN_HEIGHT * 0.5}, h.names);
}

void pressPauseButton() {
    // As a touch on the pause area: only while it is on screen to be touched.
    if (hud.pauseArea && hud.group && hud.group->isShown()) togglePaused();
}

void enableInput() { hud.inputEnabled = true; }
void disableInput() { hud.inputEnabled = false; }
bool isInputEnabled() { return hud.inputEnabled; }

void appResume() {
    // Drops the holds only; inputEnabled and the pending new press stay as they are.
    hud.jumpTouches.clear();
    hud.switchTouches.clear();
}

void playerDied() { appResume(); }

void collectStar(int letterIndex, const eng::DisplayObject& object) {
    MovingStar& m = hud.moving;
    // Also ends here in the tutorial, where there is no flying sprite.
    if (!m.sprite || letterIndex < 1 || letterIndex > static_cast<int>(hud.letterSprites.size())) return;
    m.starId = letterIndex;
    m.timeLeft = FLIGHT_TIME;
    // The object's x is in the scrolling level, the bar's on the screen: x 1300 with scroll 1000
    // starts the flight at 300. Only x scrolls, so y is used directly.
    m.startX = object.x - level::getScroll();
    m.startY = object.y;
    m.targetX = hud.letterSprites[letterIndex - 1]->x;
    m.targetY = hud.letterSprites[letterIndex - 1]->y;
    m.sprite->x = m.startX;
    m.sprite->y = m.startY;
    m.sprite->xScale = m.sprite->yScale = 0.5;
    const int taken = starManager::getStarCollected(letterIndex);
    setStarColor(*m.sprite, letterIndex, starColour(taken));
    m.sprite->isVisible = true;
}

const char* starColour(int taken) { return taken == 1 ? "red" : taken == 2 ? "blue" : ""; }

void setStarColor(eng::Sprite& sprite, int starId, const std::string& colour) {
    // The sheet's 15 frames are three runs of five: blue, red, not taken. Letters 1 to 5 index a
    // run directly and the sixth borrows the fourth's place, so the number never passes 15.
    const int base = starId == 6 ? 4 : starId;
    int frame = base + 10;
    if (colour == "red")
        frame = base + 5;
    else if (colour == "blue")
        frame = base;
    sprite.setCurrentFrame(frame);
    sprite.alpha = (colour == "red" || colour == "blue") ? 1 : 0.4;
}

void clean() {
    // Removing the group takes the buttons, touch areas and letters with it. The sheet is disposed
    // of after that, when the sprites drawn from it are off the display.
    if (hud.group) hud.group->removeSelf();
    if (hud.statusText) hud.statusText->removeSelf();
    if (hud.letterSheet) hud.letterSheet->dispose();
    hud = Hud{};
}

const std::map<int, double>& jumpTouches() { return hud.jumpTouches; }
const std::map<int, double>& switchTouches() { return hud.switchTouches; }
bool rePressFlag() { return hud.rePress; }
eng::Group* group() { return hud.group.get(); }
eng::Text* counter() { return hud.statusText.get(); }

}  // namespace ingameUI
