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
#include "engine/GameNet.h"
#include "services/gameSettings.h"
#include "services/gameState.h"
#include "services/gameStatsManager.h"

namespace savetest {

struct Progress {
    std::string id;
    std::optional<double> percent;
};

inline std::string readText(const std::string& path);

// What the game sent to the engine's fake game network and to analytics
// (whose events land in "analytics.log" in the documents folder).
class RecordingNetwork {
public:
    std::string docs;

    std::vector<Progress> reports() const {
        std::vector<Progress> out;
        for (const auto& r : eng::gamenet::fake::requests()) {
            if (r.kind == "progress") out.push_back({r.id, r.percent});
        }
        return out;
    }
    std::vector<std::pair<std::string, double>> scores() const {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& r : eng::gamenet::fake::requests()) {
            if (r.kind == "score") out.emplace_back(r.category, r.value);
        }
        return out;
    }
    int count(const std::string& kind) const {
        int n = 0;
        for (const auto& r : eng::gamenet::fake::requests()) n += r.kind == kind;
        return n;
    }
    // Analytics events by name, without the start.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        std::istringstream lines(readText(docs + "/analytics.log"));
        for (std::string line; std::getline(lines, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") != "init") out.push_back(j.value("event", ""));
        }
        return out;
    }
    int analyticsStarts() const {
        int n = 0;
        std::istringstream lines(readText(docs + "/analytics.log"));
        for (std::string line; std::getline(lines, line);) n += line.find("\"init\"") != std::string::npos;
        return n;
    }
    // The progress reports of one id, in order.
    std::vector<std::optional<double>> sent(const std::string& id) const {
        std::vector<std::optional<double>> out;
        for (const auto& p : reports()) {
            if (p.id == id) out.push_back(p.percent);
        }
        return out;
    }
    void clear() {
        eng::gamenet::fake::clear();
        ::unlink((docs + "/analytics.log").c_str());
    }
};

// What is on the disk: the writes the game queued are through first.
inline std::string readText(const std::string& path) {
    eng::files::waitWrites();
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline bool fileExists(const std::string& path) {
    eng::files::waitWrites();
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
        eng::gamenet::useBackend(eng::gamenet::Backend::Fake);
        net.docs = docs;
        gameState::resetModule();
        gameSettings::resetModule();
        achievementManager::resetModule();
        gameStatsManager::init();
    }
    void TearDown() override {
        eng::gamenet::useBackend(eng::gamenet::Backend::Local);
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
