#pragma once
// A boss fight of a story level in the game's own level screen, headless:
// the level's arena parts only (read through a resource folder that lists
// just those for the level), played with touches as a player gives them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Harness.h"

namespace fight {

// A resource folder that is the game's own, except that the story level
// lists only its fight (its parts under boss*/). Removed with the object.
class ArenaResources {
public:
    ArenaResources(const std::string& resources, int level);
    ~ArenaResources();
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

enum class Act : char { Press = 'J', Release = 'R', Switch = 'S' };

// The level screen of the story level from its first frame.
class Game {
public:
    Game(const std::string& resources, int level, uint64_t seed = 1, bool render = false);
    bool capture(const std::string& png) { return h_->capture(png); }
    ~Game();
    // Delivers the acts before the next frame, then runs it.
    void step(const std::vector<Act>& acts);
    long frame() const;
    bool inLevel() const;
    bool dead() const;
    // The boss was destroyed and the boss results panel is open.
    bool won() const;
    std::string bossState() const;
    double bossHealth() const;
    // The input script (kivexe --input) of every act delivered so far.
    const std::vector<std::string>& script() const { return script_; }

private:
    std::unique_ptr<eng::test::Harness> h_;
    std::vector<std::string> script_;
    int level_;
    bool destroyed_ = false;
};

// The acts of an input script (kivexe --input touches), by the frame they come before.
class Script {
public:
    explicit Script(const std::string& text);
    std::vector<Act> actsBefore(long frame) const;

private:
    std::map<long, std::vector<Act>> acts_;
};

// Replays an input script; answers whether the fight was won, within maxFrames.
// With shots, the stage is drawn and captured into that folder a second into
// every boss state and every five seconds of a phase.
bool replay(const std::string& resources, int level, const std::string& script, long maxFrames,
            std::string* report = nullptr, const std::string& shots = "");

}  // namespace fight
