// STAND-IN menu screen (see interimMenu.h).
#include "frame/standIns/interimMenu.h"
#include <algorithm>
#include "engine/App.h"
#include "engine/Native.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "frame/standIns/standInButtons.h"
#include "services/audioManager.h"
#include "services/menuDebug.h"
#include "services/musicManager.h"

namespace standIns {
namespace {

// Button callbacks only store a wish in request_ or change a number; update is where a wish
// becomes an answer to the frame loop. While the debug page is open, touches and answers go
// through menuDebug instead.
class InterimMenu : public ScreenModule {
public:
    const char* name() const override { return "menu"; }

    void init(const ScreenArg&, const ScreenArg&) override {
        group_ = eng::display::newGroup();
        group_->name = "interimMenu";
        eng::display::newText(group_, "KIVEXE", 240, 18, global::FONT, 20);
        buttons_.clear();
        buttons_.add(*group_, "Tutorial", 120, 55, 200, 26, [this] { ask(ScreenRequest::level("modeTutorial")); });
        buttons_.add(*group_, "-", 40, 90, 30, 26, [this] { setLevel(storyLevel_ - 1); });
        buttons_.add(*group_, "", 120, 90, 120, 26, [this] { ask(ScreenRequest::level("modeStory", storyLevel_)); });
        // Index of the button just added: Tutorial is 0, "-" is 1, so this one is 2. Adding a
        // button earlier in the list shifts this and sceneButton_.
        levelButton_ = 2;
        buttons_.add(*group_, "+", 200, 90, 30, 26, [this] { setLevel(storyLevel_ + 1); });
        buttons_.add(*group_, "-", 40, 125, 30, 26, [this] { setScene(scene_ - 1); });
        buttons_.add(*group_, "", 120, 125, 120, 26, [this] { ask(ScreenRequest::cutscene(scene_)); });
        sceneButton_ = 5;
        buttons_.add(*group_, "+", 200, 125, 30, 26, [this] { setScene(scene_ + 1); });
        for (int i = 0; i < global::NUM_MODES; ++i) {
            // A copy of the name, captured by value, because the callback runs long after this
            // loop has ended.
            const std::string mode = global::MODES[i];
            buttons_.add(*group_, global::MODE_NAMES[i], 360, 55 + 35 * i, 200, 26,
                         [this, mode] { ask(ScreenRequest::level(mode)); });
        }
        // These two calls write the labels added as empty text above, so they must follow both add
        // calls and both index assignments. They also show the values kept from an earlier visit.
        setLevel(storyLevel_);
        setScene(scene_);
        // The debug page, reached by the "DEBUG" text only with DEBUG on.
        onDebugPage_ = false;
        menuDebug::init(group_);
        if (global::DEBUG) {
            auto debugText = eng::display::newText(group_, "DEBUG", global::SCREEN_WIDTH - 30,
                                                   global::SCREEN_HEIGHT - 15, global::DB_FONT, 15);
            debugText->name = "menu:DEBUG";
            debugText->addTouchListener([this](const eng::TouchEvent& e) {
                // Sets a flag only; update opens the page on the next frame, outside the touch
                // callback.
                if (e.phase == "ended" && !onDebugPage_) debugAsked_ = true;
                return true;
            });
        }
        musicManager::playTrack("menu");
        loadingScreen::doneLoading();
        audioManager::setVolume();
    }

    std::optional<ScreenRequest> update(double) override {
        // The page's "main" answer returns to the menu, while a request is passed straight on to
        // the frame loop. The early return keeps request_ from being read while the page is up.
        if (onDebugPage_) {
            auto answer = menuDebug::update();
            if (answer && answer->page == "main") {
                menuDebug::hide();
                onDebugPage_ = false;
            } else if (answer && answer->request) {
                return answer->request;
            }
            return std::nullopt;
        }
        if (debugAsked_) {
            debugAsked_ = false;
            menuDebug::show();
            // Raises the page above the buttons, which share the menu's group or were drawn before
            // it.
            if (auto g = menuDebug::pageGroup()) g->toFront();
            onDebugPage_ = true;
            return std::nullopt;
        }
        auto r = request_;
        request_.reset();
        return r;
    }

    void clean() override {
        musicManager::fadeOut(200);
        // menuDebug was given group_ in init, so it is cleaned while that group still exists.
        menuDebug::clean();
        onDebugPage_ = debugAsked_ = false;
        buttons_.clear();
        if (group_) group_->removeSelf();
        group_.reset();
        // Dropped so that a press made too late to be answered does not fire when the menu is next
        // built.
        request_.reset();
    }

    void touchHandler(const eng::TouchEvent& e) override {
        if (onDebugPage_) {
            menuDebug::anyTouched(e);
            return;
        }
        buttons_.touch(e);
    }

    // As on the title page: the back key ends the application.
    std::optional<bool> backHandler() override {
        eng::native::quit();
        eng::app::requestQuit();
        return true;
    }

private:
    void ask(ScreenRequest r) { request_ = std::move(r); }
    void setLevel(int n) {
        // At 0 the "-" button leaves the level at 0, and at 50 "+" leaves it at 50. label gives
        // null for an index outside the list, hence the test before setText.
        storyLevel_ = std::clamp(n, 0, 50);
        if (auto t = buttons_.label(levelButton_)) t->setText("Story level " + std::to_string(storyLevel_));
    }
    void setScene(int n) {
        scene_ = std::clamp(n, 1, 7);
        if (auto t = buttons_.label(sceneButton_)) t->setText("Cutscene " + std::to_string(scene_));
    }

    eng::GroupPtr group_;
    ButtonList buttons_;
    std::optional<ScreenRequest> request_;
    size_t levelButton_ = 0, sceneButton_ = 0;
    int storyLevel_ = 1;  // kept for the run, like the real menu's last page
    int scene_ = 1;
    bool onDebugPage_ = false;
    bool debugAsked_ = false;
};

}  // namespace

ScreenModule& menu() {
    // A single instance, which is why storyLevel_ and scene_ survive clean and the next init.
    static InterimMenu m;
    return m;
}

}  // namespace standIns
