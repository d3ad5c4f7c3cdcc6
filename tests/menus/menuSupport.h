#pragma once
// The menu as the player meets it: the real start-up and frame loop on the
// in-process harness, with the save data given and the trace lines kept.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include "engine/Harness.h"
#include "engine/Native.h"
#include "engine/Trace.h"
#include "frame/global.h"
#include "frame/main.h"
#include "menus/menu.h"
#include "menus/menuMain.h"
#include "menus/menuStory.h"
#include "services/gameSettings.h"
#include "services/gameState.h"

namespace menuTest {

inline eng::Config config(bool debug = false, const std::string& platform = "Linux", int w = 960, int h = 640) {
    auto c = eng::test::Harness::defaultConfig();
    c.render = false;
    c.debug = debug;
    c.platform = platform;
    c.width = w;
    c.height = h;
    return c;
}

class MenuRun : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

    // Starts the game on the menu with this save file (none when empty).
    void start(const std::string& saveFile = "", eng::Config c = config()) {
        stop();
        h_ = std::make_unique<eng::test::Harness>(c);
        if (!saveFile.empty()) std::ofstream(h_->documents() + "/saveFile") << saveFile;
        lines_.clear();
        eng::trace::setSink([this](const nlohmann::json& l) { lines_.push_back(l); });
        appMain::start();
        h_->frame();
    }
    void startAt(int unlocked, eng::Config c = config()) {
        start(nlohmann::json{{"version", 3}, {"unlockedLevel", unlocked}, {"rateItShown", true}}.dump(), c);
    }
    void stop() {
        if (!h_) return;
        eng::trace::setSink({});
        appMain::stop();
        menu::resetModule();
        menuStory::resetModule();
        menuMain::resetModule();
        gameState::resetModule();
        gameSettings::resetModule();
        h_.reset();
        global::initFor(1.5);
    }
    // The menu built again (as after a level), with the run's state kept.
    void rebuild() {
        menu::clean();
        menu::init();
        h_->frame();
    }

    eng::test::Harness& h() { return *h_; }
    void frames(int n) { h_->frames(n); }
    // A touch that begins and ends in two frames, at one place.
    void tap(double x, double y) {
        h_->press(1, x, y);
        h_->frame();
        h_->release(1, x, y);
        h_->frame();
    }
    // Waits out a page slide (500 ms) and one more frame.
    void settle() { h_->frames(34); }
    std::optional<ScreenRequest> request() const { return appMain::pendingRequest(); }

    // Trace lines of one kind since the last take.
    std::vector<nlohmann::json> take(const std::string& ev) {
        std::vector<nlohmann::json> out, rest;
        for (auto& l : lines_) (l["ev"] == ev ? out : rest).push_back(l);
        lines_ = std::move(rest);
        return out;
    }
    // The one-shot sounds started since the last call, by file name.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& l : take("audio.play")) {
            const std::string path = l["path"].get<std::string>();
            if (l["channel"].get<int>() <= 0 || path.find("sounds/") == std::string::npos) continue;
            out.push_back(std::filesystem::path(path).stem().string());
        }
        return out;
    }

    std::unique_ptr<eng::test::Harness> h_;
    std::vector<nlohmann::json> lines_;
};

}  // namespace menuTest
