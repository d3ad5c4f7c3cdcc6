// The cutscene screen (see cutscene.h).
#include "story/cutscene.h"

#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/musicManager.h"
#include "story/commScreen.h"
#include "story/storyManager.h"

namespace cutscene {
namespace {

// Runs one story scene as a screen of its own, joining the story player, the comm window, the
// music and a skip button. init sets them up for the scene number, update drives them each frame,
// and clean takes them down. The skip touch and storyFinished both just raise the quit flag, and
// the next update turns it into the request for the menu.
class CutsceneScreen : public ScreenModule {
public:
    const char* name() const override { return "cutscene"; }

    void init(const ScreenArg& first, const ScreenArg&) override {
        // The flag is static and outlives a run; left raised, it would end the new scene at its
        // first update.
        quit = false;
        const int scene = argNumber(first).value_or(0);
        levelManager::setGameMode("cutscene");
        musicManager::loadLevelMusic("cutscene", scene);
        audioManager::init();
        storyManager::init(scene);
        // Forced, because the game mode set above is "cutscene", in which the window is otherwise
        // not built.
        commScreen::init(true);
        storyManager::show();
        skipImage_ = eng::display::newImage(nullptr, "sprites/UI/Pause Menu/skip_button.png",
                                            140 * global::UI_SCALE, 78 * global::UI_SCALE);
        skipImage_->name = "cutsceneSkip";
        skipImage_->setReferencePoint(eng::RefPoint::TopRight);
        skipImage_->x = global::FAR_RIGHT;
        skipImage_->y = global::FAR_TOP;
        skipArea_ = eng::display::newRect(nullptr, global::FAR_RIGHT - 60, global::FAR_TOP, 60, 40);
        skipArea_->name = "cutsceneSkipArea";
        // The picture is only for show; this unseen rectangle takes the touches.
        skipArea_->isVisible = false;
        skipArea_->isHitTestable = true;
        // The skip acts on the touch's start, and that touch is not the story's.
        skipArea_->addTouchListener([](const eng::TouchEvent& e) {
            if (e.phase != "began") return false;
            quit = true;
            return true;
        });
        loadingScreen::doneLoading();
    }

    std::optional<ScreenRequest> update(double dt) override {
        // Checked before the story moves, so no further step runs once the scene is over. Lowering
        // the flag makes the request go out once.
        if (quit) {
            quit = false;
            return ScreenRequest::menu();
        }
        storyManager::update(dt);
        // A commWindow step has already moved the dialogue this frame.
        if (!storyManager::updatedCommWindow()) commScreen::update(dt);
        return std::nullopt;
    }

    void clean() override {
        storyManager::clean();
        commScreen::clean();
        audioManager::stopAll();
        musicManager::unloadLevelMusic();
        // The tests let clean run without an init, or twice.
        if (skipArea_) skipArea_->removeSelf();
        if (skipImage_) skipImage_->removeSelf();
        skipArea_ = nullptr;
        skipImage_ = nullptr;
    }

    void touchHandler(const eng::TouchEvent& e) override { storyManager::touchHandler(e); }

    // No back handler: the back key is counted as handled and does nothing.
    void storyFinished() override { quit = true; }
    bool isPaused() override { return false; }

    // Static, so that the listener, which captures nothing, and quitRequested can reach it without
    // the screen object.
    static inline bool quit = false;

private:
    eng::ImagePtr skipImage_;
    eng::RectPtr skipArea_;
};

}  // namespace

ScreenModule& screen() {
    static CutsceneScreen s;
    return s;
}

bool quitRequested() { return CutsceneScreen::quit; }

}  // namespace cutscene
