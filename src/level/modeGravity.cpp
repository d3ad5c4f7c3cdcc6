// "Gravity Wave": parts as they are, scored in coins.
#include "level/endlessMode.h"
#include "level/modes.h"
#include "engine/Random.h"

namespace {
// Replaces only the choice of the next part; the pool and settings come from the factory below.
class ModeGravity : public EndlessMode {
public:
    ModeGravity(Config c, std::vector<std::string> pool) : EndlessMode(std::move(c), std::move(pool)) {}
    std::optional<std::string> getNextPart() override {
        if (takeStartPart()) return config().startPart;
        // The draw is used as a number from 1 to the pool size, so 1 comes off to make an index:
        // among the 18 parts named below, 18 gives index 17. The pool must not be empty.
        return pool_[static_cast<size_t>(eng::rng::content().random(static_cast<int>(pool_.size()))) - 1];
    }
};
}  // namespace

std::unique_ptr<ModeModule> makeModeGravity() {
    EndlessMode::Config c;
    c.name = "modeGravity";
    c.title = "GRAVITY WAVE";
    c.showCoins = true;
    c.startPart = "maps/mode_gravity/start.map";
    c.background = "bgCityscape";
    c.score = EndlessMode::Score::Coins;
    return std::make_unique<ModeGravity>(c, expandPool({{"mode_gravity", "1-9, b1-b9"}}));
}
