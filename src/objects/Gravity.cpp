/*
 * Turns the heroine's gravity to the zone's colour when she enters and ends it when she leaves,
 * while a tinted band with drifting arrows marks the stretch. The init method lays out the arrows
 * from left to right, and update relies on that order to show and hide them with two counters. The
 * state goes from waiting to active to done, and reset can return it to waiting.
 */
#include "objects/Gravity.h"

#include "level/Character.h"
#include "level/level.h"
#include "services/spriteManager.h"

Gravity::~Gravity() {
    if (initialised_) clean();
}

void Gravity::init() {
    if (initialised_) return;
    initialised_ = true;
    const MapRecord& r = properties;
    state = "waiting";
    polarity = r.name("polarity", "red");
    // This matches the red fill and frame 2 set below, so update needs to tint only when her
    // colour is not red.
    lastPolarity = "red";
    background = eng::display::newRect(nullptr, r.x, r.y - MARGIN, r.width, r.height + 2 * MARGIN);
    background->setFillColor(255, 0, 0, 20);
    level::addObject(background, 2);
    arrowGroup = eng::display::newGroup();
    int n = 0;
    // A width of 480 gives offsets 70, 210 and 350; the next, 490, is beyond the limit of 448.
    for (double off = FIRST_ARROW; off <= r.width - 32; off += ARROW_SPACING) {
        eng::DisplayObjectPtr a = spriteManager::getObject("arrow");
        // Counted before the null check, so a missing arrow leaves a gap and the high and low
        // pattern goes on.
        ++n;
        if (!a) continue;
        a->x = r.x + off;
        a->y = r.y + r.height / 2 + (n % 2 == 0 ? DROP : 0);
        a->rotation = polarity == "blue" ? 180 : 0;
        a->isVisible = false;
        if (auto* s = dynamic_cast<eng::Sprite*>(a.get())) s->setCurrentFrame(2);
        arrowGroup->insert(a);
        arrows.push_back(a);
    }
    level::addObject(arrowGroup, 2);
    arrowOffset = 0;
    firstHidden = firstShown = 1;
    firstFrame = true;
}

void Gravity::tint(const std::string& colour) {
    const bool red = colour == "red";
    if (red)
        background->setFillColor(255, 0, 0, 20);
    else
        background->setFillColor(0, 0, 255, 20);
    for (auto& a : arrows)
        if (auto* s = dynamic_cast<eng::Sprite*>(a.get())) s->setCurrentFrame(red ? 2 : 1);
}

void Gravity::update(double dt) {
    // 1. The arrows come into view one by one and leave again behind her.
    if (!firstFrame) {
        auto extent = [](const eng::DisplayObjectPtr& a) { return a->width(); };
        if (firstHidden > 1) {
            // Both loops stop at the first arrow that fails the test, which is enough because x
            // grows along the list.
            while (firstShown <= arrows.size() &&
                   level::offScreenLeft(arrows[firstShown - 1]->x, extent(arrows[firstShown - 1]))) {
                arrows[firstShown - 1]->isVisible = false;
                ++firstShown;
            }
        }
        while (firstHidden <= arrows.size() &&
               level::isOnScreenX(arrows[firstHidden - 1]->x, extent(arrows[firstHidden - 1]))) {
            arrows[firstHidden - 1]->isVisible = true;
            ++firstHidden;
        }
    }
    Character* hero = level::getPlayer();
    // 2. The tint and the arrows' colour show hers.
    if (hero && hero->polarity != lastPolarity) {
        lastPolarity = hero->polarity;
        tint(lastPolarity);
    }
    // 3. The arrows drift up while she has the zone's colour, down otherwise.
    if (lastPolarity == polarity) {
        arrowOffset -= DRIFT * dt;
        // The jump of 98 keeps the offset within about 50 either way: -50.2 becomes 47.8.
        if (arrowOffset < -50) arrowOffset += 98;
    } else {
        arrowOffset += DRIFT * dt;
        if (arrowOffset > 50) arrowOffset -= 98;
    }
    arrowGroup->y = arrowOffset;
    if (hero) {
        // For a zone at 1000 with width 400, she enters once her x exceeds 975 and leaves once it
        // exceeds 1375.
        const double right = hero->getBody().x + 25;
        // 4. and 5. Both in one update when she crosses the whole zone at once.
        if (state == "waiting" && right > properties.x) {
            hero->setGravity(polarity);
            state = "active";
        }
        if (state == "active" && right > properties.x + properties.width) {
            state = "done";
            hero->endGravity();
        }
    }
    firstFrame = false;
}

void Gravity::hide(bool flag) {
    if (background) background->isVisible = !flag;
    if (arrowGroup) arrowGroup->isVisible = !flag;
}

void Gravity::clean() {
    if (!initialised_) return;
    initialised_ = false;
    for (auto& a : arrows) {
        // Arrows of a blue zone were turned by 180; the next user of the sprite gets it upright.
        a->rotation = 0;
        spriteManager::freeObject(a);
    }
    arrows.clear();
    if (arrowGroup) arrowGroup->removeSelf();
    if (background) background->removeSelf();
    arrowGroup.reset();
    background.reset();
}

void Gravity::reset() {
    Character* hero = level::getPlayer();
    // Only when she is still short of the zone's end can it trigger again; otherwise the state
    // stays as it was.
    if (hero && hero->getBody().x + 25 < properties.x + properties.width) state = "waiting";
    for (auto& a : arrows) a->isVisible = false;
    // With the arrows hidden again, the counters must start over so that update shows them anew.
    firstHidden = firstShown = 1;
    hide(false);
}
