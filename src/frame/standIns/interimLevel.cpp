// STAND-IN level screen (see interimLevel.h).
#include "frame/standIns/interimLevel.h"
#include "frame/global.h"
#include "frame/loadingScreen.h"
#include "services/spriteManager.h"

namespace standIns {
namespace {

// Modes in the global table win; the story and tutorial keys are handled after it, and an unknown
// mode shows its own key. "modeStory" with no number reads "STORY LEVEL 1".
std::string titleOf(const std::string& mode, std::optional<int> n) {
    for (int i = 0; i < global::NUM_MODES; ++i)
        if (global::MODES[i] == mode) return global::MODE_NAMES[i];
    if (mode == "modeStory") return "STORY LEVEL " + std::to_string(n.value_or(1));
    if (mode == "modeTutorial") return "TUTORIAL";
    return mode;
}

class InterimLevel : public ScreenModule {
public:
    const char* name() const override { return "level"; }

    void init(const ScreenArg& first, const ScreenArg& second) override {
        mode_ = argText(first);
        level_ = argNumber(second);
        // A missing level counts as 1 here, the same default titleOf uses.
        spriteManager::init(mode_, level_.value_or(1));
        group_ = eng::display::newGroup();
        group_->name = "interimLevel";
        auto t = eng::display::newText(group_, titleOf(mode_, level_), 240, 150, global::FONT, 24);
        t->name = "levelTitle";
        eng::display::newText(group_, "(back: menu)", 240, 185, global::FONT, 12);
        loadingScreen::doneLoading();
    }

    std::optional<ScreenRequest> update(double) override {
        // Copied out before the reset, so one back press is answered once.
        auto r = request_;
        request_.reset();
        return r;
    }

    void clean() override {
        if (group_) group_->removeSelf();
        group_.reset();
        // The instance is reused, so a request left unanswered here would end the next level on
        // its first update.
        request_.reset();
        spriteManager::clean();
    }

    void touchHandler(const eng::TouchEvent&) override {}

    std::optional<bool> backHandler() override {
        // Only records the wish; the frame loop gets it from the next update.
        request_ = ScreenRequest::menu();
        return true;
    }
    void menuButtonHandler() override {}

private:
    std::string mode_;
    std::optional<int> level_;
    eng::GroupPtr group_;
    std::optional<ScreenRequest> request_;
};

}  // namespace

ScreenModule& level() {
    // One instance lives for the whole run, so init and clean must leave no state behind from the
    // level before.
    static InterimLevel l;
    return l;
}

}  // namespace standIns
