#pragma once
// The platform's game network (achievements and leaderboards). Replies arrive
// on the main thread between frames; a request that fails gets no reply.
//
// Backends: Local (the default) keeps what it is sent in "gamenet.json" in
// the documents folder, answers in the next frame with data as the platform
// would, and shows the two views as an engine overlay list that a tap
// closes. Fake (tests) records every request and answers only what the test
// injects. Every call is traced ("net.login", "net.achievements",
// "net.progress", "net.score", "net.reset", "net.show").
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng::gamenet {

// id -> last known percentage (0..100).
using AchievementList = std::map<std::string, double>;

struct AchievementState {
    bool completed = false;
    double percent = 0;
};
using AchievementStates = std::map<std::string, AchievementState>;

void init(const std::string& provider);   // "gamecenter"
// onDone(true) when the login answer carries data.
void login(std::function<void(bool ok)> onDone = {});
bool loggedIn();
void loadAchievements(std::function<void(const AchievementList&)> onLoaded);
void loadAchievementStates(std::function<void(const AchievementStates&)> onLoaded);
// Progress of one achievement (percent absent: completed). onAnswer gets the
// platform's completed flag and percentage when its answer carries data.
void unlockAchievement(const std::string& id, std::optional<double> percent, bool showsCompletionBanner,
                       std::function<void(bool completed, double percent)> onAnswer);
void unlockAchievement(const std::string& id, double percent);
void resetAchievements();
void submitScore(const std::string& category, double value);
// "achievements" or "leaderboards"
void show(const std::string& view);
bool viewOpen();

enum class Backend { Local, Fake };
void useBackend(Backend b);
Backend backend();

// The fake's record and its replies (each delivered in the next frame).
struct Request {
    std::string kind;     // "login", "achievements", "progress", "reset", "score", "show"
    std::string id;       // progress
    std::optional<double> percent;
    std::string category; // score
    double value = 0;
    std::string view;     // show
};
namespace fake {
const std::vector<Request>& requests();
void clear();
void replyLogin(bool withData);
void replyAchievements(const AchievementStates& list);
// Answers the oldest unanswered progress request of this id.
void replyProgress(const std::string& id, AchievementState state);
}  // namespace fake

}  // namespace eng::gamenet

namespace eng::analytics {

// An empty key means the analytics key of the build settings.
void init(const std::string& applicationKey);
// Real backend: appends one line per event to "analytics.log" in the
// documents folder; nothing is sent anywhere.
void logEvent(const std::string& name);

}  // namespace eng::analytics
