#pragma once
// Shared set-up of the save, settings and achievement tests: a fresh documents
// folder per test, the modules back to a fresh run, and a recording game
// network in place of the engine's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/Files.h"
#include "engine/Harness.h"
#include "services/achievementManager.h"
#include "services/gameNetwork.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace savetest {

struct Progress {
    std::string id;
    std::optional<double> percent;
};

class RecordingNetwork : public gameNetwork::Backend {
public:
    std::vector<Progress> reports;
    std::vector<gameNetwork::ProgressAnswer> answers;  // in the order of progress
    std::vector<std::pair<std::string, double>> scores;
    std::vector<std::string> events;
    int logins = 0, resets = 0, analyticsStarts = 0;
    std::function<void(const eng::gamenet::AchievementList&)> onList;

    void login(std::function<void(const eng::gamenet::AchievementList&)> cb) override {
        ++logins;
        onList = std::move(cb);
    }
    void progress(const std::string& id, std::optional<double> pct, gameNetwork::ProgressAnswer a) override {
        reports.push_back({id, pct});
        answers.push_back(std::move(a));
    }
    void resetAchievements() override { ++resets; }
    void submitScore(const std::string& category, double value) override { scores.emplace_back(category, value); }
    void startAnalytics() override { ++analyticsStarts; }
    void logEvent(const std::string& name) override { events.push_back(name); }

    // The progress reports of one id, in order.
    std::vector<std::optional<double>> sent(const std::string& id) const {
        std::vector<std::optional<double>> out;
        for (const auto& p : reports) {
            if (p.id == id) out.push_back(p.percent);
        }
        return out;
    }
    void clear() {
        reports.clear();
        answers.clear();
        scores.clear();
        events.clear();
    }
};

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

inline std::string fixture(const std::string& name) {
    return readText(std::string(KIVEXE_TEST_FIXTURES) + "/save/" + name);
}

class SaveTest : public ::testing::Test {
protected:
    std::string docs;
    RecordingNetwork net;

    void SetUp() override {
        docs = eng::test::makeTempDir("kivexe-save");
        ASSERT_FALSE(docs.empty());
        eng::files::setDocumentsRoot(docs);
        gameNetwork::setBackend(&net);
        gameState::resetModule();
        gameSettings::resetModule();
        achievementManager::resetModule();
        gameStatsManager::init();
    }
    void TearDown() override {
        gameNetwork::setBackend(nullptr);
        gameState::resetModule();
        gameSettings::resetModule();
        achievementManager::resetModule();
        ::chmod(docs.c_str(), 0755);
        eng::test::removeTree(docs);
    }

    std::string path(const std::string& name) const { return docs + "/" + name; }
    void put(const std::string& name, const std::string& text) const {
        std::ofstream out(path(name), std::ios::binary);
        out << text;
    }
    std::string text(const std::string& name) const { return readText(path(name)); }
    nlohmann::json fileJson(const std::string& name) const { return nlohmann::json::parse(text(name)); }
};

// Makes a folder read-only for this thread, root included: the folder's write
// bits go and, for root, the capability that overrides them too.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& dir) : dir_(dir) {
        ::chmod(dir_.c_str(), 0555);
        if (::geteuid() == 0) {
            syscall(SYS_capget, &header_, saved_);
            __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
            dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            dropped_ = syscall(SYS_capset, &header_, dropped) == 0;
        }
    }
    ~ReadOnlyFolder() { restore(); }
    void restore() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
        dropped_ = false;
        ::chmod(dir_.c_str(), 0755);
    }
    // Whether a file can still be created there (then the test cannot run).
    bool stillWritable() const {
        std::string probe = dir_ + "/.probe";
        int fd = ::open(probe.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

private:
    std::string dir_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

}  // namespace savetest
