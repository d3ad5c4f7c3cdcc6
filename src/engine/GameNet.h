#pragma once
// The platform's game network (achievements and leaderboards). Replies arrive
// on the main thread between frames.
#include <functional>
#include <map>
#include <string>

namespace eng::gamenet {

// id -> last known percentage (0..100).
using AchievementList = std::map<std::string, double>;

void init(const std::string& provider);   // "gamecenter"
void login(std::function<void(bool ok)> onDone = {});
bool loggedIn();
void loadAchievements(std::function<void(const AchievementList&)> onLoaded);
void unlockAchievement(const std::string& id, double percent);
void resetAchievements();
void submitScore(const std::string& category, double value);
// "achievements" or "leaderboards"
void show(const std::string& view);

}  // namespace eng::gamenet

namespace eng::analytics {

void init(const std::string& applicationKey);
void logEvent(const std::string& name);

}  // namespace eng::analytics
