#pragma once
// The crawler boss: four laser crawlers, two on the ceiling and two on the
// floor, that link their beams, sweep and cage the heroine, and leave the
// bombs she kicks at a point beyond the right edge. One crawler at a time is
// the target; each of the middle phases ends with the target exploding.
#include <array>

#include "bosses/bossCommon.h"

class Boss3 : public BossCommon {
public:
    Boss3();
    void reset(const MapRecord& spawnRecord) override;
    void setInitState(const std::string& state) override { setState(state); }
    void startPhase2() override;
    void startPhase3() override;
    void startPhase4() override;
    void startPhase5() override;
    void checkPoint() override;
    void restartLevel() override;
    void remove() override;
    void clean() override;
    std::optional<BombOffsets> getBombOffsets() const override;

    static const BossScripts& scripts();
    // The phase-2 link table: entry 1..4, colour "red" or "blue".
    static const std::string& sweepLinkIndex(int entry, const std::string& colour);
    // Which crawler is the target (1..4), and whether crawler n shows.
    int target() const;
    bool shows(int n) const;

protected:
    void enqueue(const std::string& name) override;
    bool loopPhase(int phase) override;
    bool shouldEndPhase(int phase) override;
    void flash() override;
    void unflash() override;
    void bossExplode() override;

private:
    eng::GroupPtr initBody(int id, double x, double y, double flip);
    void linkDraw(size_t count);
    // "one of" two patterns: r of 0.5 or more takes the first.
    void oneOf(const char* first, const char* second);
    void show(std::initializer_list<int> shown);
    eng::GroupPtr bossGroup;
    std::array<eng::GroupPtr, 4> crawlers;
    std::array<eng::DisplayObjectPtr, 4> bases, reds, blues;
    std::array<bool, 4> visible{true, true, true, true};
    eng::Group* lastBoss = nullptr;
};
