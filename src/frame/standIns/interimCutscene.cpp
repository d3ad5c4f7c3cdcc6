// STAND-IN cutscene screen (see interimCutscene.h).
#include "frame/standIns/interimCutscene.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "frame/standIns/standInButtons.h"
#include "level/levelManager.h"
#include "services/audioManager.h"
#include "services/musicManager.h"

namespace standIns {
namespace {

constexpr double SCENE_SECONDS = 3;  // how long the stand-in "plays" a scene

class InterimCutscene : public ScreenModule {
public:
    const char* name() const override { return "cutscene"; }

    void init(const ScreenArg& first, const ScreenArg&) override {
        levelManager::setGameMode("cutscene");
        scene_ = argNumber(first).value_or(0);
        // As the real screen: effects set up, the scene's music loaded.
        audioManager::init();
        musicManager::loadLevelMusic("cutscene", scene_);
        elapsed_ = 0;
        ended_ = false;
        group_ = eng::display::newGroup();
        group_->name = "interimCutscene";
        auto t = eng::display::newText(group_, "CUTSCENE " + std::to_string(scene_), 240, 160, global::FONT, 24);
        t->name = "cutsceneTitle";
        buttons_.clear();
        // The skip button acts when the touch begins.
        skipBox_ = {global::FAR_RIGHT - 70, 5, global::FAR_RIGHT - 5, 35};
        buttons_.add(*group_, "SKIP", skipBox_.centerX(), skipBox_.centerY(), skipBox_.width(), skipBox_.height(),
                     nullptr);
        loadingScreen::doneLoading();
    }

    std::optional<ScreenRequest> update(double dt) override {
        if (ended_) return ScreenRequest::menu();
        // The stand-in story player: the scene ends after a while and calls the
        // screen's storyFinished hook, as the real one does at its script's end.
        elapsed_ += dt;
        if (elapsed_ >= SCENE_SECONDS && global::CURRENT_SCREEN) global::CURRENT_SCREEN->storyFinished();
        return std::nullopt;
    }

    void clean() override {
        audioManager::stopAll();
        musicManager::unloadLevelMusic();
        buttons_.clear();
        if (group_) group_->removeSelf();
        group_.reset();
    }

    void touchHandler(const eng::TouchEvent& e) override {
        if (e.phase == "began" && skipBox_.contains(e.x, e.y)) ended_ = true;
    }

    // No back handler: a back release counts as handled and does nothing.
    void storyFinished() override { ended_ = true; }
    bool isPaused() override { return false; }

private:
    int scene_ = 0;
    double elapsed_ = 0;
    bool ended_ = false;
    eng::GroupPtr group_;
    ButtonList buttons_;
    eng::Bounds skipBox_;
};

}  // namespace

ScreenModule& cutscene() {
    static InterimCutscene c;
    return c;
}

}  // namespace standIns
