#include "level/level.h"

#include <array>

#include "engine/Log.h"
#include "frame/global.h"
#include "level/Character.h"
#include "level/objectFactory.h"

namespace level {
namespace {

Character* player = nullptr;
std::array<eng::GroupPtr, NUM_SCROLL_LAYERS> scrollLayers;
std::array<eng::GroupPtr, NUM_FIXED_LAYERS> fixedLayers;
double appliedScroll = 0;
Boss* currentBoss = nullptr;
std::optional<std::string> loopName;

int clampLayer(int n, int count) { return n >= 1 && n <= count ? n : 2; }

}  // namespace

Character* getPlayer() { return player; }
void setPlayer(Character* p) { player = p; }

eng::Group* scrollLayer(int n) { return scrollLayers[clampLayer(n, NUM_SCROLL_LAYERS) - 1].get(); }
eng::Group* fixedLayer(int n) { return fixedLayers[clampLayer(n, NUM_FIXED_LAYERS) - 1].get(); }

void addObject(const eng::DisplayObjectPtr& obj, int layer) {
    if (eng::Group* g = scrollLayer(layer)) g->insert(obj);
}

void addObjectNoScroll(const eng::DisplayObjectPtr& obj, int layer) {
    if (eng::Group* g = fixedLayer(layer)) g->insert(obj);
}

void makeLowerLayers() {
    appliedScroll = 0;
    scrollLayers[0] = eng::display::newGroup();
    fixedLayers[0] = eng::display::newGroup();
    scrollLayers[1] = eng::display::newGroup();
    scrollLayers[2] = eng::display::newGroup();
    fixedLayers[1] = eng::display::newGroup();
}

void makeScrollLayer4() { scrollLayers[3] = eng::display::newGroup(); }

void makeUpperLayers() {
    scrollLayers[4] = eng::display::newGroup();
    fixedLayers[2] = eng::display::newGroup();
}

void removeLayers() {
    for (int i = 0; i < NUM_SCROLL_LAYERS; ++i) {
        if (scrollLayers[i] && scrollLayers[i]->numChildren() > 0)
            eng::log::print("ERROR: objectGroup: object not freed " + std::to_string(i + 1) + " " +
                            std::to_string(scrollLayers[i]->numChildren()));
    }
    for (auto& g : scrollLayers) {
        if (g) g->removeSelf();
        g.reset();
    }
    for (auto& g : fixedLayers) {
        if (g) g->removeSelf();
        g.reset();
    }
    appliedScroll = 0;
}

double getScroll(bool current) {
    if (current) return player ? player->body.x - PLAYER_SCREEN_X : 0;
    return appliedScroll;
}

void updateScroll() {
    if (!player) return;
    appliedScroll = player->body.x - PLAYER_SCREEN_X;
    for (auto& g : scrollLayers)
        if (g) g->x = -appliedScroll;
}

bool isOnScreenX(double x, double width) {
    const double sx = x - appliedScroll;
    return sx + width / 2 >= global::FAR_LEFT && sx - width / 2 <= global::FAR_RIGHT;
}

bool offScreenLeft(double x, double width) { return x - appliedScroll + width < global::FAR_LEFT; }

bool offScreenRight(double x, double width) { return x - appliedScroll - width / 2 > global::FAR_RIGHT; }

void setCurrentBoss(Boss* boss) { currentBoss = boss; }
Boss* getCurrentBoss() { return currentBoss; }

void setLoopName(const std::optional<std::string>& name) { loopName = name; }
void breakLoop() { loopName.reset(); }
std::optional<std::string> isLooping() { return loopName; }

void removeGroundRepeat() { objectFactory::forgetStrip(objectFactory::StripKind::Ground); }
void removeCeilingRepeat() { objectFactory::forgetStrip(objectFactory::StripKind::Ceiling); }
void removePlatformRepeat() { objectFactory::forgetStrip(objectFactory::StripKind::Platform); }

int getNumObjects(const eng::Group& group) { return eng::display::countVisibleLeaves(group); }

}  // namespace level
