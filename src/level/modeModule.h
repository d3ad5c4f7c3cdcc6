#pragma once
// The game-mode protocol. The dispatcher (levelManager) holds one mode module
// at a time; every module, once created, keeps its state for the run. The
// operations a mode may lack have the dispatcher's default here: a void
// operation does nothing, an optional answer of nothing means "take the
// default" (see levelManager.h).
#include <optional>
#include <string>

// The rule flags of a mode, all false when absent.
struct ModeProperties {
    bool oneLife = false;       // every death is a full restart; hidden objects freed at each part
    bool noCheckpoint = false;  // checkpoints neither drawn nor taken
    bool showResults = false;   // the results panel opens one second after a death
    bool showDistance = false;  // HUD counter in metres
    bool showCoins = false;     // HUD counter in coins (wins over showDistance)
    bool showStars = false;     // letters and orb built once the story level was completed
    bool showLevelText = false; // the level banner at each level start
};

// A background module by name, with its optional argument (the cityscape's
// intro strip flag).
struct BackgroundChoice {
    std::string name;
    std::optional<bool> arg;
    bool operator==(const BackgroundChoice&) const = default;
};

class ModeModule {
public:
    virtual ~ModeModule() = default;

    // Required. arg is the second value of the level request: the story level
    // in the story mode, ignored elsewhere.
    virtual void init(std::optional<int> arg) = 0;
    // The next level part (path with suffixes), or nothing once none is left.
    virtual std::optional<std::string> getNextPart() = 0;
    virtual void reset() = 0;

    // Optional; nothing makes the dispatcher use an empty record.
    virtual std::optional<ModeProperties> properties() const { return std::nullopt; }
    virtual void setCheckpoint() {}
    virtual void loadCheckpoint() {}
    // n is the level number after nextLevel, one above the level finished.
    virtual void levelComplete(int /*n*/) {}
    virtual void saveResults() {}
    virtual std::optional<double> getLevelOffset() const { return std::nullopt; }
    virtual std::optional<BackgroundChoice> getBackground(int /*levelNum*/) const { return std::nullopt; }
    virtual std::optional<std::string> getModeName() const { return std::nullopt; }
    virtual void setLevelNum(int /*n*/) {}
};
