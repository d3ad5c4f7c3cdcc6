#pragma once
// In-process test harness: the real engine, headless, on a virtual clock.
//   eng::test::Harness h;            // headless, no window, temp documents folder
//   h.frames(10); h.tap(360, 160); h.frames(1);
#include <string>
#include <vector>
#include "engine/App.h"

namespace eng::test {

class Harness {
public:
    // Starts the engine headless (software surface of config.width x height)
    // with a fresh temporary documents folder unless one is given.
    explicit Harness(Config config = defaultConfig());
    ~Harness();
    static Config defaultConfig();

    void frame();             // advance the clock by the frame step, then run one frame
    void frames(int n);
    void advance(double ms);  // move the clock without running a frame

    // Queued input, delivered at the start of the next frame.
    void touch(const std::string& phase, double x, double y, int id = 1);
    void press(int id, double x, double y) { touch("began", x, y, id); }
    void move(int id, double x, double y) { touch("moved", x, y, id); }
    void release(int id, double x, double y) { touch("ended", x, y, id); }
    void tap(double x, double y, int id = 1);  // began and ended, delivered in one frame
    // Delivered at once (between frames); answers the listeners' answer.
    std::optional<bool> key(const std::string& name, const std::string& phase);
    void system(const std::string& type);

    const std::string& documents() const { return documents_; }
    bool capture(const std::string& pngPath);
    DisplayObject* find(const std::string& name);
    std::string dump();

private:
    std::string documents_;
    bool ownDocuments_ = false;
};

// A fresh empty temporary folder (removed by the caller).
std::string makeTempDir(const std::string& prefix = "kivexe");
void removeTree(const std::string& dir);

}  // namespace eng::test
