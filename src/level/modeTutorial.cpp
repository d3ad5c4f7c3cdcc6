// The tutorial mode: three fixed parts; the story player does the teaching.
#include <array>
#include "level/modes.h"
#include "level/partCursor.h"

namespace {
const std::array<const char*, 3> kParts = {"maps/startLevel.map", "maps/intro/tutorial1.map", "maps/nextLevelLoop.map"};

class ModeTutorial : public ModeModule {
public:
    void init(std::optional<int>) override { restart(); }
    std::optional<std::string> getNextPart() override {
        // From 0, the first call moves the cursor to 1 and hands out kParts[0]; the third moves it
        // to 3 and hands out kParts[2]. There it stays, and further calls answer nothing until a
        // restart or a checkpoint load moves it back.
        if (cursor_.cursor < static_cast<int>(kParts.size())) {
            cursor_.cursor += 1;
            return std::string(kParts[cursor_.cursor - 1]);
        }
        return std::nullopt;
    }
    void reset() override { restart(); }
    std::optional<ModeProperties> properties() const override { return ModeProperties{}; }
    void setCheckpoint() override { cursor_.setCheckpoint(); }
    void loadCheckpoint() override { cursor_.loadCheckpoint(); }
    void levelComplete(int) override {}
    void saveResults() override {}
    std::optional<BackgroundChoice> getBackground(int) const override { return BackgroundChoice{"bgIntro", std::nullopt}; }
    void setLevelNum(int) override {}

private:
    // The cursor must be 0 before levelStart runs, because levelStart copies it as the place that
    // loadCheckpoint returns to while no checkpoint is taken.
    void restart() {
        cursor_.cursor = 0;
        cursor_.levelStart();
    }
    PartCursor cursor_;
};
}  // namespace

std::unique_ptr<ModeModule> makeModeTutorial() { return std::make_unique<ModeTutorial>(); }
