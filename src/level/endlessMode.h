#pragma once
// What the six endless modes share: one life, no checkpoints, a start part
// after every init and reset, a fixed background, a title and the score they
// save when the run ends.
#include <initializer_list>
#include <string>
#include <vector>
#include "level/modeModule.h"

// One folder's entries of a part pool: a comma list of names, ranges
// ("b1-b10" is b1, b2 ... b10) and repeats ("coin2*3" stands three times).
struct PoolGroup {
    const char* folder;
    const char* entries;
};
// The pool's paths "maps/<folder>/<entry>.map" in list order.
std::vector<std::string> expandPool(std::initializer_list<PoolGroup> groups);

class EndlessMode : public ModeModule {
public:
    enum class Score { Distance, Coins };
    struct Config {
        std::string name;                  // the mode's name in MODES
        std::optional<std::string> title;  // getModeName
        bool showDistance = false;
        bool showCoins = false;
        std::string startPart;
        std::string background;
        Score score = Score::Distance;
    };
    EndlessMode(Config config, std::vector<std::string> pool);

    void init(std::optional<int>) override { restart(); }
    void reset() override { restart(); }
    std::optional<ModeProperties> properties() const override { return props_; }
    std::optional<BackgroundChoice> getBackground(int) const override {
        return BackgroundChoice{config_.background, std::nullopt};
    }
    std::optional<std::string> getModeName() const override { return config_.title; }
    // The run's score into the mode's high-score table.
    void saveResults() override;

    const Config& config() const { return config_; }
    // The part pool (the main pool of "Switch") and a second pool, if any.
    const std::vector<std::string>& pool() const { return pool_; }
    virtual const std::vector<std::string>* coinPool() const { return nullptr; }

protected:
    virtual void restart() { startPart_ = true; }
    // The start part while the flag is set (clearing it).
    bool takeStartPart() {
        bool s = startPart_;
        startPart_ = false;
        return s;
    }

    std::vector<std::string> pool_;

private:
    Config config_;
    ModeProperties props_;
    bool startPart_ = true;
};

// The distance modes: a colour coin, a part mask and an index per part; the
// coin is dropped for gravity parts when gravityRule is on.
class RandomPartsMode : public EndlessMode {
public:
    RandomPartsMode(Config config, std::vector<std::string> pool, bool gravityRule);
    std::optional<std::string> getNextPart() override;

private:
    bool gravityRule_;
};
