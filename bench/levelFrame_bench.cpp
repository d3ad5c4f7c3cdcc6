// The busiest level frame: the real level screen's update (the test mode,
// running on its looped ground; nothing drawn) with all 300 bullets in
// flight, 20 lasers on screen, all 22 pooled ships flying and a particle
// burst every 20 frames: microseconds per frame and the fraction of the
// 16.67 ms budget, which must stay under 3%. Everything is of her colour, so
// she absorbs and burns but runs on; every test is still made.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/Harness.h"
#include "frame/main.h"
#include "frame/screenModule.h"
#include "level/Character.h"
#include "level/level.h"
#include "level/levelInternal.h"
#include "level/levelManager.h"
#include "level/namesManager.h"
#include "level/objectFactory.h"
#include "objects/Laser.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"
#include "services/particleManager.h"
#include "services/spriteManager.h"
#include "shooterLoad.h"

namespace {

constexpr double DT = 1.0 / 60;
constexpr double BUDGET_US = 16666.7;

// Twenty blue lasers ahead of her, fanned down and across, cut at the ground.
void addLasers(double heroX, std::vector<LevelObject*>& out) {
    auto& active = level::internal::data().active;
    for (int i = 0; i < 20; ++i) {
        MapRecord r;
        r.type = "Laser";
        r.x = heroX + 150 + i * 12;
        r.y = 60;
        r.width = r.height = 16;
        r.keys = {{"angle", (i % 2 ? 1.0 : -1.0) * (10 + i * 3)}, {"polarity", std::string("blue")},
                  {"collide", 1.0}, {"post", 0.0}};
        auto laser = std::make_unique<Laser>(r);
        laser->init();
        out.push_back(laser.get());
        active.push_back(std::move(laser));
    }
}

void removeLasers(std::vector<LevelObject*>& lasers) {
    auto& active = level::internal::data().active;
    for (LevelObject* l : lasers)
        for (auto it = active.begin(); it != active.end(); ++it)
            if (it->get() == l) {
                (*it)->clean();
                active.erase(it);
                break;
            }
    lasers.clear();
}

}  // namespace

int main() {
    auto config = eng::test::Harness::defaultConfig();
    config.render = false;
    eng::test::Harness h(config);
    levelManager::resetForTests();
    namesManager::reload();
    objectFactory::registerBuiltInTypes();
    appMain::start();
    appMain::setStartRequest(ScreenRequest::level("modeTest"));
    for (int i = 0; i < 3000 && level::getState() != "play"; ++i) h.frame();
    h.frames(120);  // onto the looped ground
    Character* hero = level::getPlayer();
    if (!hero || level::getState() != "play") {
        std::printf("{\"bench\":\"level_frame\",\"error\":\"the test mode did not start\"}\n");
        return 1;
    }
    const int rounds = 30, perRound = 60;
    double us = 0;
    int frames = 0, deaths = 0;
    std::vector<LevelObject*> lasers;
    for (int round = 0; round < rounds; ++round) {
        addLasers(hero->body.x, lasers);
        for (int f = 0; f < perRound; ++f) {
            shooterLoad::fillShips("blue");
            shooterLoad::fillPool(hero->body.x, 40, 100, "blue");
            if (f % 20 == 0) particleManager::explosion(hero->body.x + 80, 150, "blue");
            h.advance(1000.0 / 60);
            auto t0 = std::chrono::steady_clock::now();
            level::screen().update(DT);
            us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
            deaths += hero->isDead();
        }
        removeLasers(lasers);
    }
    const double perFrame = us / frames;
    std::printf("{\"bench\":\"level_frame\",\"figure\":\"busiest_level_update\",\"us_per_frame\":%.3f,"
                "\"budget_fraction\":%.5f,\"bullets\":300,\"lasers\":20,\"ships\":22,\"limit\":0.03,\"within\":%s,"
                "\"frames_dead\":%d}\n",
                perFrame, perFrame / BUDGET_US, perFrame / BUDGET_US < 0.03 ? "true" : "false", deaths);
    level::screen().clean();
    appMain::stop();
    spriteManager::clean();
    return 0;
}
