#pragma once
// Shared set-up for the display-list tests: a clean stage, a temporary
// resource folder with generated images, a fixed content scale.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>
#include <cerrno>
#include <string>
#include <vector>
#include "engine/Display.h"
#include "engine/Files.h"
#include "engine/Harness.h"
#include "engine/Log.h"

namespace displaytest {

struct Fill {
    int x, y, w, h;
    uint8_t r, g, b, a = 255;
};

// Writes a PNG of w x h pixels (transparent) with the given filled boxes.
inline bool writePng(const std::string& path, int w, int h, const std::vector<Fill>& fills) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    for (const auto& f : fills) {
        SDL_Rect r{f.x, f.y, f.w, f.h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, f.r, f.g, f.b, f.a));
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::display::clearStage();
        eng::textures::setContentScale(2);
        res_ = eng::test::makeTempDir("kivexe-display");
        ASSERT_FALSE(res_.empty());
        eng::files::setResourceRoot(res_);
        eng::log::startCapture();
    }
    void TearDown() override {
        eng::display::clearStage();
        eng::log::stopCapture();
        eng::textures::setContentScale(0);
        eng::test::removeTree(res_);
    }
    // A PNG under the resource folder (sub-folders made as needed).
    void png(const std::string& name, int w, int h, const std::vector<Fill>& fills = {}) {
        std::string full = res_ + "/" + name;
        for (size_t p = res_.size() + 1; (p = full.find('/', p)) != std::string::npos; ++p)
            ASSERT_TRUE(mkdirp(full.substr(0, p)));
        ASSERT_TRUE(writePng(full, w, h, fills)) << full;
    }
    static bool mkdirp(const std::string& dir) {
        return ::mkdir(dir.c_str(), 0755) == 0 || errno == EEXIST;
    }
    std::string res_;
};

}  // namespace displaytest
