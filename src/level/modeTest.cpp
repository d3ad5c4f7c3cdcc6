// The test mode of the debug page: three fixed parts.
#include <array>
#include "level/modes.h"
#include "level/partCursor.h"

namespace {
const std::array<const char*, 3> kParts = {"maps/nextLevel.map", "maps/nextLevelLoop.map", "maps/end.map"};

class ModeTest : public ModeModule {
public:
    void init(std::optional<int>) override { restart(); }
    // The cursor keeps counting past the end; nothing is left then.
    std::optional<std::string> getNextPart() override {
        const int size = static_cast<int>(kParts.size());
        if (cursor_.cursor <= size) cursor_.cursor += 1;
        if (cursor_.cursor >= 1 && cursor_.cursor <= size)
            return std::string(kParts[cursor_.cursor - 1]);
        return std::nullopt;
    }
    // A restart plays the three parts again.
    void reset() override { restart(); }
    std::optional<ModeProperties> properties() const override {
        ModeProperties p;
        p.showStars = true;
        return p;
    }
    void setCheckpoint() override { cursor_.setCheckpoint(); }
    void loadCheckpoint() override { cursor_.loadCheckpoint(); }
    std::optional<BackgroundChoice> getBackground(int) const override {
        return BackgroundChoice{"bgAirport", std::nullopt};
    }

private:
    void restart() {
        cursor_.cursor = 0;
        cursor_.levelStart();
    }
    PartCursor cursor_;
};
}  // namespace

std::unique_ptr<ModeModule> makeModeTest() { return std::make_unique<ModeTest>(); }
