#pragma once
// What the shooter benchmarks keep in the air: the bullet pool full and every
// pooled ship flying, topped up before each measured frame.
#include <string>

#include "level/mapRecord.h"
#include "objects/bulletManager.h"
#include "objects/enemyManager.h"

namespace shooterLoad {

// Tops the pool up to 300: slow bullets over the screen around her, y in
// [top, top + band), half in level units and half in screen units, all
// removed on solids. An empty colour mixes red and blue.
inline void fillPool(double heroX, double top, double band, const std::string& colour = "") {
    int i = bulletManager::liveCount();
    while (bulletManager::liveCount() < bulletManager::POOL_SIZE) {
        bulletManager::BulletOptions& o = bulletManager::GetDefaultOptions();
        o.collide = true;
        o.lifetime = 1000;
        o.noScroll = i % 2 == 1;
        const double x = (i * 37) % 480, y = top + (i * 53) % static_cast<int>(band);
        const std::string c = colour.empty() ? (i % 3 ? "red" : "blue") : colour;
        bulletManager::SpawnBullet(o.noScroll ? x : heroX - 100 + x, y, 90 + (i % 7), 3, c, o);
        ++i;
    }
}

// Every pooled ship in the air: a spawn for each one that came back.
inline void fillShips(const std::string& colour = "") {
    int i = 0;
    for (const char* t : {"A", "B", "C", "D", "E"})
        while (enemyManager::freeShips(t) > 0) {
            MapRecord r;
            r.set("xOffset", static_cast<double>((i * 13) % 40));
            r.set("yOffset", static_cast<double>((i * 7) % 30));
            r.set("polarity", colour.empty() ? std::string(i % 2 ? "red" : "blue") : colour);
            enemyManager::SpawnEnemy(t, r);
            ++i;
        }
}

}  // namespace shooterLoad
