/*
 * Runs one level as a screen module and serves the objects that live in it. init builds the pools,
 * layers, background, heroine and starting state, update steps them one frame, and clean takes
 * them down in a set order. Level objects wait in objectFactory's pending list, move to
 * data().active when the heroine comes near, are marked hidden once passed, and are freed at a
 * checkpoint, a loop or the end. The state machine works on the same data() record, while the
 * player, the boss and the applied scroll are kept here. Requests to change screen are flags that
 * a later update turns into an answer.
 */
#include "level/level.h"

#include <array>

#include "backgrounds/backgroundModule.h"
#include "bosses/Boss.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/GroundRepeat.h"
#include "level/ingameUI.h"
#include "level/levelAudio.h"
#include "level/levelInternal.h"
#include "level/levelManager.h"
#include "level/levelTitle.h"
#include "level/mapLoader.h"
#include "level/modeLinks.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "level/pauseScreen.h"
#include "level/physicsManager.h"
#include "level/resultsScreen.h"
#include "level/unlockMessage.h"
#include "objects/Laser.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"
#include "objects/starManager.h"
#include "objects/winch.h"
#include "services/achievementManager.h"
#include "services/debugStats.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"
#include "services/menuDebug.h"
#include "services/spriteManager.h"
#include "services/statsManager.h"
#include "story/commScreen.h"
#include "story/storyManager.h"

namespace level {
namespace {

// Not an owner: data().hero owns the heroine that init makes, and clean clears both, so this is
// null between levels.
Character* player = nullptr;
std::array<eng::GroupPtr, NUM_SCROLL_LAYERS> scrollLayers;
std::array<eng::GroupPtr, NUM_FIXED_LAYERS> fixedLayers;
// The scroll the layers were last moved to. It is updated at the end of a frame, so the on-screen
// tests made earlier in a frame still see the previous frame's scroll.
double appliedScroll = 0;
Boss* currentBoss = nullptr;
int traceHook = 0;

// Layer numbers count from 1. A bad number falls back to layer 2 and not to the nearest end: of 5
// layers, both 0 and 6 give 2, which callers turn into index 1.
int clampLayer(int n, int count) { return n >= 1 && n <= count ? n : 2; }

// What the heroine needs of the level and of the run-long services.
class LevelHost : public CharacterHost {
public:
    void addObject(const eng::DisplayObjectPtr& obj, int layer) override { level::addObject(obj, layer); }
    bool hasCurrentBoss() const override { return currentBoss != nullptr; }
    std::string currentBossState() const override { return currentBoss ? currentBoss->state() : std::string(); }
    int storyLevel() const override { return levelManager::getLevelNum(); }
    void hudDisableInput() override { ingameUI::disableInput(); }
    void hudEnableInput() override { ingameUI::enableInput(); }
    void hudHide() override { ingameUI::hide(); }
    void hudPlayerDied() override { ingameUI::playerDied(); }
    void craneAttach(const eng::SpritePtr& red, const eng::SpritePtr& blue) override { winch::attach(red, blue); }
    void playSound(const std::string& key) override { levelAudio::playSound(key); }
    void stopSound(const std::string& key) override { levelAudio::stopSound(key); }
    void explosion(double x, double y, const std::string& polarity) override {
        levelAudio::explosion(x, y, polarity);
    }
    void achievementFlag(const std::string& flag) override { achievementManager::setHeroineFlag(flag); }
    void addStat(const std::string& key, int amount) override { gameStatsManager::addStat(key, amount); }
    void addDistance(double metres) override { gameState::addDistance(metres); }
    bool isAutoTest() const override { return menuDebug::isAutoTest(); }
    bool isCaptureMode() const override { return menuDebug::isCaptureMode(); }
};
// The heroine is handed a pointer to this, so it lives for the whole program and outlasts every
// Character built by init.
LevelHost host;

using internal::data;

// Moves pending objects that have come near into the active list. In screen terms the test is x -
// heroX + 100 <= FAR_RIGHT + 50 + spawnOffset, so an object starts up to 50 units before the right
// edge, or earlier with a spawnOffset. The walk runs backwards so that an erase does not shift the
// entries still to be visited.
void initNewObjects() {
    auto& pending = objectFactory::pending();
    const double heroX = player ? player->body.x : 0;
    for (size_t i = pending.size(); i-- > 0;) {
        LevelObject* o = pending[i].get();
        if (o->properties.x - heroX <= global::FAR_RIGHT - PLAYER_SCREEN_X + LOOK_AHEAD + o->spawnOffset) {
            // Taken out of the list before init runs, so init does not meet an emptied slot in
            // pending.
            std::unique_ptr<LevelObject> obj = std::move(pending[i]);
            pending.erase(pending.begin() + static_cast<long>(i));
            obj->init();
            data().active.push_back(std::move(obj));
        }
    }
}

// Hides what has left the screen on the left. Hidden objects stay in the active list without
// updates until freeHiddenObjects or clean drops them.
void hidePassedObjects() {
    const double heroX = player ? player->body.x : 0;
    for (auto& o : data().active) {
        if (o->hidden) continue;
        double right = o->properties.x + o->properties.width;
        // A body's x is its centre, so half its width gives the right edge; without a body,
        // properties.x is the left edge and takes the full width.
        if (auto b = o->body()) right = b->x + b->width / 2;
        if (right - heroX < global::FAR_LEFT - PLAYER_SCREEN_X) {
            o->hide(true);
            o->hidden = true;
        }
    }
}

// Adds nothing between levels. A level without a state is written as a JSON null, so the key is
// still there.
void traceState(nlohmann::json& s) {
    auto& d = data();
    if (!d.running) return;
    s["levelState"] = d.state ? nlohmann::json(*d.state) : nlohmann::json();
    if (player) {
        s["x"] = player->body.x;
        s["y"] = player->body.y;
        s["polarity"] = player->polarity;
        s["dead"] = player->isDead();
        s["distance"] = player->getDistance();
    }
    s["scroll"] = appliedScroll;
    s["part"] = mapLoader::state().partName;
    s["loadedEnd"] = mapLoader::state().loadedEnd;
    s["coins"] = gameStatsManager::getStat_CurrentLevel("coins");
}

// ---- the screen module ----

void init(const std::string& modeName, std::optional<int> requested) {
    // A story request without a level number plays story level 1, as the
    // loading screen preloaded it: the pools, music, part list, background and
    // banner must all see the same number.
    const std::optional<int> arg = modeName == "modeStory" && !requested ? std::optional<int>(1) : requested;
    auto& d = data();
    // Replacing the whole record clears requests, checkpoint, clock and freeze left by an earlier
    // level. The two plain pointers below are outside it and need their own reset.
    d = internal::Data{};
    d.running = true;
    d.modeName = modeName;
    d.levelArg = arg;
    currentBoss = nullptr;
    player = nullptr;

    // 1.
    achievementManager::startGame();
    levelAudio::init();
    spriteManager::init(modeName, arg.value_or(1));
    levelAudio::loadLevelMusic(modeName, arg);
    // 2.
    makeLowerLayers();
    // 3.
    bulletManager::init();
    enemyManager::init(modeName);
    // 4.
    levelManager::setGameMode(modeName, arg);
    // The number outlives a level, so it is set afresh here, after setGameMode because setLevelNum
    // also tells the current mode. With an argument of 7, modeStory ends at 7 while another mode
    // stays at 1 and gets the 7 through its init alone.
    levelManager::setLevelNum(1);
    if (modeName == "modeStory") levelManager::setLevelNum(arg.value_or(1));
    // 5.
    const BackgroundChoice bg = levelManager::getBackground(levelManager::getLevelNum());
    // A name without a background gives null, which is why later uses of d.background test it
    // first.
    d.background = findBackground(bg.name);
    if (d.background) d.background->init(bg.arg.value_or(false), levelManager::getLevelOffset());
    // 6.
    statsManager::init();
    internal::restartStatistics();
    // 7. Fresh lists, no strips, nothing loaded.
    objectFactory::clear();
    d.active.clear();
    mapLoader::resetState();
    physicsManager::reset();
    // 8.
    gameStatsManager::startLevel();
    // 9.
    d.hero = std::make_unique<Character>(&host);
    player = d.hero.get();
    // 10.
    makeScrollLayer4();
    // 11.
    if (d.background) d.background->show();
    // 12.
    if (auto part = levelManager::getNextPart()) internal::readPart(*part);
    // 13.
    makeUpperLayers();
    // 14.
    levelAudio::particlesInit(modeName);
    winch::init();
    storyManager::init();
    ingameUI::init(modeName);
    ingameUI::startLevel();
    d.quitRequest = d.nextChapterRequest = d.tutorialLevelRequest = false;
    resultsScreen::init(modeName);
    pauseScreen::init();
    commScreen::init();
    unlockMessage::init(modeName);
    levelTitle::init(modeName);
    // 15. The starting state (set without the setter).
    const bool story = storyManager::playStory();
    const bool crane = storyManager::playWinch();
    if (story) {
        storyManager::show();
        ingameUI::hide();
        d.state = "story";
        if (crane)
            player->startTutorial();
        else
            player->startIntroStory();
    } else {
        // Going through setState("play") would show the HUD, which the crane start below has to
        // keep hidden.
        d.state = "play";
        if (crane) {
            player->startTutorial();
            d.cranePhase = true;
            winch::show();
            ingameUI::hide();
        }
        // A story that plays first starts the level music when it ends (or
        // starts it itself): started now, it would be its one start.
        levelAudio::playLevelMusic();
    }
    if (!story && !crane) levelTitle::show(levelManager::getLevelNum());
    // The handle is kept because clean needs it to take this hook off again.
    traceHook = eng::trace::addStateHook(traceState);
    // 16.
    loadingScreen::doneLoading();
}

// One frame, in an order that matters: requests, HUD and story, part streaming, the state machine,
// object start-up, heroine, objects, pools and finally the scroll. While frozen for debugging it
// returns before the requests, so even a quit waits for the touch that lifts the freeze.
std::optional<ScreenRequest> update(double dt) {
    auto& d = data();
    if (!d.running) return std::nullopt;
    // 1.
    if (d.debugFreeze) return std::nullopt;
    // 2.
    if (menuDebug::isCaptureMode()) dt = 0;
    // 3. Pending requests, at most one a frame.
    if (d.nextChapterRequest) {
        d.nextChapterRequest = false;
        return ScreenRequest::level("modeStory", levelManager::getLevelNum());
    }
    if (d.tutorialLevelRequest) {
        d.tutorialLevelRequest = false;
        // Level 0 is given explicitly, and init keeps it: only a missing number becomes 1.
        return ScreenRequest::level("modeStory", 0);
    }
    if (d.quitRequest) {
        d.quitRequest = false;
        return ScreenRequest::menu();
    }
    // 4.
    if (d.tutorialEndRequest) {
        d.tutorialEndRequest = false;
        internal::setState("play");
        ingameUI::show();
        player->endTutorial();
    }
    // 5.
    ingameUI::update(dt);
    // These four updates run during a pause as well. The story is still called in "pausedStory",
    // but with a time step of 0 so that it stands still.
    storyManager::update(d.state == "pausedStory" ? 0 : dt);
    unlockMessage::update(dt);
    spriteManager::update(dt);
    // 6.
    if (isPaused()) return std::nullopt;
    // 7. Part streaming.
    if (player->body.x >= mapLoader::state().loadedEnd - global::FAR_RIGHT) {
        // A loop goes before the mode's list: getNextPart is not asked, so the list stays where it
        // was until breakLoop.
        if (auto loop = isLooping()) {
            internal::readPart(*loop);
        } else if (auto part = levelManager::getNextPart()) {
            internal::readPart(*part);
        } else {
            debugStats::endLevel();
            // Out of parts, or no valid mode. The rest of this frame still runs, and the quit is
            // answered at the top of a later update.
            d.quitRequest = true;
        }
        if (internal::props().oneLife) internal::freeHiddenObjects(false);
    }
    // 8.
    d.stateClock += dt;
    internal::stepState(dt);
    // If the state step closed the level, player is null and the lists are empty, so nothing below
    // may run.
    if (!d.running) return std::nullopt;
    // 9. - 10.
    initNewObjects();
    hidePassedObjects();
    debugStats::setCounter("levelObjects", static_cast<double>(objectFactory::pending().size()));
    // This count includes hidden objects that have not been freed yet.
    debugStats::setCounter("levelObjectsActive", static_cast<double>(d.active.size()));
    // 11.
    player->update(dt);
    if (d.background) d.background->update(dt);
    // 12. Every laser sees her as she is now, asked once for all of them.
    Laser::preCalc();
    // 13. The object walk: the objects active when it began.
    const size_t count = d.active.size();
    for (size_t i = 0; i < count && i < d.active.size(); ++i)
        if (!d.active[i]->hidden) d.active[i]->update(dt);
    // 14.
    if (d.checkpointTakenThisFrame) {
        internal::freeHiddenObjects(false);
        d.checkpointTakenThisFrame = false;
    }
    // 15.
    bulletManager::update(dt);
    enemyManager::update(dt);
    levelAudio::particlesUpdate(dt);
    player->updateAfter(dt);
    // 16.
    updateScroll();
    return std::nullopt;
}

// Takes the level down; a second call does nothing because running is false by then. Users go
// before what they use: objects are cleaned while the layers still stand, and the layers go before
// the heroine is destroyed.
void clean() {
    auto& d = data();
    if (!d.running) return;
    // Removed first, so the trace does not read a half-cleaned level.
    eng::trace::removeStateHook(traceHook);
    gameStatsManager::exitGame();
    enemyManager::reset();
    bulletManager::reset();
    physicsManager::reset();
    ingameUI::clean();
    if (d.hero) d.hero->clean();
    for (auto& o : d.active) o->clean();
    d.active.clear();
    // Pending objects never had init, so they are dropped without clean(). Each drop leaves a null
    // slot, which the clear below removes.
    for (auto& o : objectFactory::pending()) internal::dropPending(o);
    objectFactory::clear();
    if (d.background) d.background->clean();
    d.background = nullptr;
    statsManager::clean();
    resultsScreen::clean();
    pauseScreen::clean();
    commScreen::clean();
    unlockMessage::clean();
    levelTitle::clean();
    enemyManager::clean();
    bulletManager::clean();
    storyManager::clean();
    winch::clean();
    levelAudio::particlesClean();
    levelAudio::stopAll();
    levelAudio::unloadLevelMusic();
    spriteManager::clean();
    // After the cleaning calls, so that what its leak check counts was really left behind.
    removeLayers();
    d.hero.reset();
    player = nullptr;
    currentBoss = nullptr;
    // Also sets running to false, which turns the update, touch and clean entry points into
    // no-ops.
    d = internal::Data{};
}

void touchHandler(const eng::TouchEvent& e) {
    auto& d = data();
    if (!d.running) return;
    // The start of a touch ends the freeze set by setDebugPause; moves and releases leave it on.
    if (e.phase == "began") d.debugFreeze = false;
    ingameUI::touchHandler(e);
    pauseScreen::anyTouched(e);
}

void keyFingerHandler(const eng::TouchEvent& e) {
    auto& d = data();
    if (!d.running) return;
    if (e.phase == "began") d.debugFreeze = false;
    // The HUD's halves only: the overlay's sliders and switch are the mouse's.
    ingameUI::touchHandler(e);
}

void pauseKeyHandler() {
    if (data().running) ingameUI::pressPauseButton();
}

// The results screen gives its own answer. In other states this toggles the pause, and unlike
// menuButtonHandler it also tries to pause outside "play".
std::optional<bool> backHandler() {
    auto& d = data();
    if (d.state == "results") return resultsScreen::backHandler();
    if (isPaused())
        ingameUI::setUnpaused();
    else
        ingameUI::setPaused();
    return true;
}

void menuButtonHandler() {
    auto& d = data();
    // Pausing needs exactly "play": in "deadWait" or "story" the button does nothing.
    if (d.state == "play")
        ingameUI::setPaused();
    else if (isPaused())
        ingameUI::setUnpaused();
}

// Passes each call on to the functions above. The level:: prefix is required: a plain isPaused()
// in here would find the member and call itself without end.
class LevelScreen : public ScreenModule {
public:
    const char* name() const override { return "level"; }
    void init(const ScreenArg& first, const ScreenArg& second) override {
        level::init(argText(first), argNumber(second));
    }
    std::optional<ScreenRequest> update(double dt) override { return level::update(dt); }
    void clean() override { level::clean(); }
    void touchHandler(const eng::TouchEvent& e) override { level::touchHandler(e); }
    bool shouldMusicBePlaying() override { return !level::isPaused(); }
    std::optional<bool> backHandler() override { return level::backHandler(); }
    void menuButtonHandler() override { level::menuButtonHandler(); }
    void keyFingerHandler(const eng::TouchEvent& e) override { level::keyFingerHandler(e); }
    void pauseKeyHandler() override { level::pauseKeyHandler(); }
    bool isPaused() override { return level::isPaused(); }
    void storyFinished() override { level::storyFinished(); }
    void tutorialFinished() override { level::tutorialFinished(); }
    void tutorialLevelFinished() override { level::tutorialLevelFinished(); }
    void levelComplete() override { level::levelComplete(); }
    void showResults(bool boss) override { level::showResults(boss); }
};

}  // namespace

namespace internal {

void readPart(const std::string& name) {
    mapLoader::loadNextMap(name);
    eng::trace::event("part", {{"name", name}});
}

// One record for the whole run, made on first use. init and clean assign over it in place, so a
// reference taken before clean stays valid; update relies on this to test d.running after the
// state step.
Data& data() {
    static Data d;
    return d;
}

// Kept outside Data because init and clean replace that record and would lose the flag.
bool& lettersFlag() {
    static bool flag = false;
    return flag;
}

ModeProperties props() { return levelManager::properties(); }

// With killOnResetOnly, a hidden bomb from buildBomb goes and other hidden objects stay unless
// they carry killOnReset too. The index moves on only when nothing was erased, since an erase
// brings the next object to the same index. Do not call it while the active list is being walked.
void freeHiddenObjects(bool killOnResetOnly) {
    auto& active = data().active;
    for (size_t i = 0; i < active.size();) {
        LevelObject* o = active[i].get();
        if (o->hidden && (!killOnResetOnly || o->killOnReset)) {
            o->clean();
            active.erase(active.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

// Accepts an empty pointer. The slot stays in its list as null, so the caller has to clear or
// erase it.
void dropPending(std::unique_ptr<LevelObject>& object) {
    // A strip dropped before its init must not stay the level's strip.
    if (object) objectFactory::forgetStrip(object.get());
    object.reset();
}

}  // namespace internal

const std::vector<std::unique_ptr<LevelObject>>& activeObjects() { return data().active; }

void setDebugPause() {
    if (data().running) data().debugFreeze = true;
}

ScreenModule& screen() {
    static LevelScreen s;
    return s;
}

// Repeated calls return at once; otherwise the suspend listener would be installed twice.
void registerScreen() {
    static bool done = false;
    if (done) return;
    done = true;
    // Every level object class, and the map name table.
    objectFactory::registerBuiltInTypes();
    namesManager::init();
    // Installed once for the whole run, level screen or not.
    eng::events::addSystemListener([](const std::string& type) {
        if (type == "applicationSuspend") {
            // Resuming does not undo this pause here; it only tells the music and the HUD.
            ingameUI::setPaused();
        } else if (type == "applicationResume") {
            levelAudio::appResume();
            ingameUI::appResume();
        }
        return false;
    });
    gameState::LevelLink link;
    // Fills in one question of the link; levelManager passes a link of its own for the level
    // number.
    link.isInGame = [] { return isInGame(); };
    gameState::setLevelLink(link);
    // The modes score the distance and store the letters through these.
    modeLinks::setPlayerDistance([] { return player ? player->getDistance() : 0; });
    modeLinks::setCollectedData([] { return starManager::getCollectedData(); });
}

// ---- services ----

Character* getPlayer() { return player; }
// Changes the pointer alone; ownership stays with data().hero.
void setPlayer(Character* p) { player = p; }

// Null while that layer has not been made or after removeLayers, so callers must test the result.
eng::Group* scrollLayer(int n) { return scrollLayers[clampLayer(n, NUM_SCROLL_LAYERS) - 1].get(); }
eng::Group* fixedLayer(int n) { return fixedLayers[clampLayer(n, NUM_FIXED_LAYERS) - 1].get(); }

void addObject(const eng::DisplayObjectPtr& obj, int layer) {
    if (eng::Group* g = scrollLayer(layer)) g->insert(obj);
}

void addObjectNoScroll(const eng::DisplayObjectPtr& obj, int layer) {
    if (eng::Group* g = fixedLayer(layer)) g->insert(obj);
}

// Creation order is stacking order: fixed layer 1 ends up between scroll layers 1 and 2. Moving a
// line changes what covers what.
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

// The leak check has to come before the removal, while the children can still be counted. It looks
// at the scroll layers only and prints numbers from 1, so index 3 is reported as 4.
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

// With the heroine at 350 the current value is 250, while the applied one may still be last
// frame's 245. Use the applied value to match what is drawn and the current one to place something
// new.
double getScroll(bool current) {
    if (current) return player ? player->body.x - PLAYER_SCREEN_X : 0;
    return appliedScroll;
}

void updateScroll() {
    if (!player) return;
    // May be negative: at x 40 the scroll is -60 and the layers move 60 to the right.
    appliedScroll = player->body.x - PLAYER_SCREEN_X;
    for (auto& g : scrollLayers)
        if (g) g->x = -appliedScroll;
}

// Touching an edge counts as on screen: an object 20 wide whose centre is 10 left of FAR_LEFT
// still passes.
bool isOnScreenX(double x, double width) {
    const double sx = x - appliedScroll;
    return sx + width / 2 >= global::FAR_LEFT && sx - width / 2 <= global::FAR_RIGHT;
}

// Adds the whole width where offScreenRight takes half. An object 20 wide is off to the left once
// its centre is more than 20 beyond FAR_LEFT, and off to the right once it is more than 10 beyond
// FAR_RIGHT.
bool offScreenLeft(double x, double width) { return x - appliedScroll + width < global::FAR_LEFT; }

bool offScreenRight(double x, double width) { return x - appliedScroll - width / 2 > global::FAR_RIGHT; }

void setCurrentBoss(Boss* boss) { currentBoss = boss; }
Boss* getCurrentBoss() { return currentBoss; }

// Stores the current part's name, which update reads again when the loaded end comes near. Freeing
// here keeps bombs of earlier passes from piling up.
void setLoop() {
    mapLoader::state().loopName = mapLoader::state().partName;
    internal::freeHiddenObjects(true);
}
void breakLoop() { mapLoader::state().loopName.reset(); }
std::optional<std::string> isLooping() { return mapLoader::state().loopName; }

namespace {

// A bomb record centred on the level point (x, y); the factory adds the loaded end to its x.
MapRecord bombRecord(double x, double y, const std::string& polarity) {
    MapRecord r;
    r.type = "Bomb";
    // The 8 turns the centre into the left edge of a 16 wide square. For x 1200 with loadedEnd
    // 1000 this stores 192; the factory makes it 1192, whose centre is 1200 again.
    r.x = x - 8 - mapLoader::state().loadedEnd;
    r.y = y - 8;
    r.width = r.height = 16;
    r.set("polarity", polarity);
    return r;
}

LevelObject* buildBomb(MapRecord r) {
    LevelObject* built = objectFactory::build(std::move(r));
    if (!built) return nullptr;
    built->killOnReset = true;
    // Lets initNewObjects start the bomb up to a screen width earlier than an ordinary object.
    built->spawnOffset = global::SCREEN_WIDTH;
    return built;
}

}  // namespace

LevelObject* spawnBomb(double x, double y, const std::string& polarity, double moveX, double moveY,
                       double moveTime) {
    // Uses the heroine's position now, not the applied scroll: with her at 500, screen x 300
    // becomes level x 700.
    MapRecord r = bombRecord(x + getScroll(true), y, polarity);
    r.set("moveX", moveX);
    r.set("moveY", moveY);
    r.set("moveTime", moveTime);
    LevelObject* built = buildBomb(std::move(r));
    if (!built) return nullptr;
    auto& pending = objectFactory::pending();
    // Starts the new bomb at once instead of waiting for initNewObjects. Moving the unique_ptr
    // does not move the object, so built still points to it when returned.
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i].get() == built) {
            std::unique_ptr<LevelObject> obj = std::move(pending[i]);
            pending.erase(pending.begin() + static_cast<long>(i));
            obj->init();
            data().active.push_back(std::move(obj));
            break;
        }
    }
    return built;
}

void spawnBombDrop(double x, double y, const std::string& polarity, double velocityY) {
    MapRecord r = bombRecord(x, y, polarity);
    r.set("velocityY", velocityY);
    // Left in the pending list, where the next initNewObjects picks it up if it is within range.
    buildBomb(std::move(r));
}

void removeGroundRepeat() { objectFactory::forgetStrip(objectFactory::StripKind::Ground); }
void removeCeilingRepeat() { objectFactory::forgetStrip(objectFactory::StripKind::Ceiling); }
void removePlatformRepeat() { objectFactory::forgetStrip(objectFactory::StripKind::Platform); }

int getNumObjects(const eng::Group& group) { return eng::display::countVisibleLeaves(group); }

}  // namespace level
