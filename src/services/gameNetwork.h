#pragma once
// The game network and analytics as the save data and the achievements use
// them. By default every call goes to the engine (eng::gamenet,
// eng::analytics); tests put a recording backend in its place.
#include <functional>
#include <optional>
#include <string>
#include "engine/GameNet.h"

namespace gameNetwork {

// The platform's answer to a progress report: completed flag and percentage.
using ProgressAnswer = std::function<void(bool completed, double percent)>;

class Backend {
public:
    virtual ~Backend() = default;
    // Login (provider "gamecenter"); on success the player's achievement list.
    virtual void login(std::function<void(const eng::gamenet::AchievementList&)> onList) = 0;
    // Progress of one achievement; nothing for a report without a percentage.
    virtual void progress(const std::string& id, std::optional<double> percent, ProgressAnswer onAnswer) = 0;
    virtual void resetAchievements() = 0;
    virtual void submitScore(const std::string& category, double value) = 0;
    virtual void startAnalytics() = 0;
    virtual void logEvent(const std::string& name) = 0;
};

Backend& backend();
// nullptr puts the engine's back.
void setBackend(Backend* b);

}  // namespace gameNetwork
