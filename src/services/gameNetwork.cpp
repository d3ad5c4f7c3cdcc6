/*
 * Sends network and analytics calls through one replaceable pointer, which starts at a static
 * backend that forwards to the engine. Callers fetch the backend for their calls, so a replacement
 * takes effect from the next fetch.
 */
#include "services/gameNetwork.h"

namespace gameNetwork {
namespace {

class EngineBackend : public Backend {
public:
    void login(std::function<void(const eng::gamenet::AchievementList&)> onList) override {
        eng::gamenet::init("gamecenter");
        // The lambda keeps its own copy of onList for a later answer; a failed login never calls
        // it.
        eng::gamenet::login([onList](bool ok) {
            if (ok) eng::gamenet::loadAchievements(onList);
        });
    }
    void progress(const std::string& id, std::optional<double> percent, ProgressAnswer) override {
        // The engine's network does not answer progress reports; a report
        // without a percentage completes the achievement.
        eng::gamenet::unlockAchievement(id, percent.value_or(100));
    }
    void resetAchievements() override { eng::gamenet::resetAchievements(); }
    void submitScore(const std::string& category, double value) override { eng::gamenet::submitScore(category, value); }
    void startAnalytics() override { eng::analytics::init(""); }
    void logEvent(const std::string& name) override { eng::analytics::logEvent(name); }
};

EngineBackend engineBackend;
Backend* current = &engineBackend;

}  // namespace

Backend& backend() { return *current; }
// Only the pointer is kept, so the caller's backend must outlive its use here.
void setBackend(Backend* b) { current = b ? b : &engineBackend; }

}  // namespace gameNetwork
