// "Switch": masked parts, every third random part from the coin pool; scored
// in coins.
#include "level/endlessMode.h"
#include "level/modes.h"
#include "engine/Random.h"

namespace {
class ModeSwitch : public EndlessMode {
public:
    ModeSwitch(Config c, std::vector<std::string> mainPool, std::vector<std::string> coinPool)
        : EndlessMode(std::move(c), std::move(mainPool)), coin_(std::move(coinPool)) {}
    // The pointer refers to this object's own member, so it must not be used after the mode is
    // destroyed.
    const std::vector<std::string>* coinPool() const override { return &coin_; }

    std::optional<std::string> getNextPart() override {
        if (takeStartPart()) return config().startPart;
        int mask = eng::rng::content().random(0, 31);
        // The counter runs 1, 2, 0 and round again, and 2 selects the coin pool: after a restart
        // the random parts 2, 5, 8 and so on are coin parts. The start part returns earlier and
        // does not move the counter.
        const std::vector<std::string>& pool = coinCounter_ == 2 ? coin_ : pool_;
        const std::string& path = pool[static_cast<size_t>(eng::rng::content().random(static_cast<int>(pool.size()))) - 1];
        coinCounter_ += 1;
        if (coinCounter_ > 2) coinCounter_ = 0;
        // The loader reads the number after the colon as the part mask, so a mask of 17 ends the
        // name in ":17".
        return path + ":" + std::to_string(mask);
    }

protected:
    void restart() override {
        EndlessMode::restart();
        coinCounter_ = 1;
    }

private:
    std::vector<std::string> coin_;
    int coinCounter_ = 1;
};
}  // namespace

std::unique_ptr<ModeModule> makeModeSwitch() {
    EndlessMode::Config c;
    c.name = "modeSwitch";
    c.showDistance = true;
    // With both counters on, the HUD shows coins, which matches the score.
    c.showCoins = true;
    c.startPart = "maps/start.map";
    c.background = "bgForest";
    c.score = EndlessMode::Score::Coins;
    return std::make_unique<ModeSwitch>(c, expandPool({{"mode_switch", "1*4, 2*4, 3-6, b1-b10, c1-c6"}}),
                                        expandPool({{"mode_switch", "coin2*3, coin1, coin3, coin4"}}));
}
