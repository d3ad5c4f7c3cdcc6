/*
 * Keeps one banner in the shared b and lets the save data drive it through two callbacks. init has
 * to build it before show has any effect; show arms the blink, update toggles the visibility frame
 * by frame until the count is passed, and hide or clean ends it. While nothing is built, the calls
 * other than init do nothing or answer empty.
 */
#include "level/unlockMessage.h"

#include "engine/Display.h"
#include "frame/global.h"
#include "services/gameState.h"

namespace unlockMessage {
namespace {

constexpr double BLINK = 1.0 / 30;
constexpr int TOGGLES = 6;  // the blink ends when the count passes this

struct Banner {
    bool built = false;
    eng::GroupPtr group;
    eng::TextPtr text;
    std::string state;
    double blinkTimer = 0;
    int toggles = 0;
};
Banner b;

}  // namespace

void init(const std::string& modeName) {
    clean();
    // The save data reaches the banner through the level link; it does nothing
    // while no banner is built (the tutorial).
    gameState::LevelLink link;
    link.showUnlockBanner = [](const std::string& t) { show(t); };
    link.hideUnlockBanner = [] { hide(); };
    gameState::setLevelLink(link);
    if (modeName == "modeTutorial") return;
    b.group = eng::display::newGroup();
    b.group->name = "unlockMessage";
    auto img = eng::display::newImage(b.group, "sprites/UI/unlock_msg.png", 721 * global::UI_SCALE,
                                      81 * global::UI_SCALE);
    img->setReferencePoint(eng::RefPoint::TopCenter);
    img->x = global::SCREEN_WIDTH * 0.5;
    img->y = global::FAR_TOP;
    b.text = eng::display::newText(b.group, "Gravity Mode Unlocked", 0, 0, global::FONT, 11);
    b.text->name = "unlockText";
    b.text->setReferencePoint(eng::RefPoint::CenterLeft);
    b.text->x = global::SCREEN_WIDTH * 0.5 - 100;
    b.text->y = global::FAR_TOP + 19;
    b.group->isVisible = false;
    b.state = "init";
    b.built = true;
}

void show(const std::string& text) {
    if (!b.built) return;
    b.text->setText(text);
    // The anchor and place are set again so that a text of another length still begins 100 left of
    // the centre.
    b.text->setReferencePoint(eng::RefPoint::CenterLeft);
    b.text->x = global::SCREEN_WIDTH * 0.5 - 100;
    b.text->y = global::FAR_TOP + 19;
    b.blinkTimer = 0;
    b.toggles = 0;
    b.state = "start";
    b.group->isVisible = false;
    b.group->toFront();
}

void update(double dt) {
    if (!b.built || b.state != "start") return;
    b.blinkTimer -= dt;
    // The first update after show toggles at once, since the timer starts at 0. The seventh toggle
    // passes TOGGLES about 0.2 s later (6 x 1/30), and as odd toggles show the banner it ends
    // visible. A slow frame still makes just one toggle.
    if (b.blinkTimer <= 0) {
        b.blinkTimer = BLINK;
        b.group->isVisible = !b.group->isVisible;
        ++b.toggles;
        if (b.toggles > TOGGLES) {
            b.state = "wait";
            b.group->isVisible = true;
        }
    }
}

void hide() {
    if (!b.built) return;
    b.group->isVisible = false;
    b.state = "done";
}

// Leaves the state alone, so during the blink the next toggle brings the banner back.
void hideOnly() {
    if (b.built) b.group->isVisible = false;
}

void clean() {
    if (!b.built) return;
    if (b.group) b.group->removeSelf();
    b = Banner{};
}

std::string state() { return b.state; }
bool isShowing() { return b.built && b.group->isVisible; }
std::string text() { return b.text ? b.text->text() : std::string(); }

}  // namespace unlockMessage
